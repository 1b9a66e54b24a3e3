/*
 * Tests the full-dictionary ranking on top of the base matcher. `isWholeGlossMatch` decides
 * whether a query is an entire gloss once notes, tags and a leading "to " are dropped.
 * `rankFullEntries` puts those whole-gloss entries first, reports how many there are through its
 * last argument, and breaks ties between equal scores by the common-word mark and then by length.
 * The remaining tests check that it keeps exactly the base matcher's entries and scores, and that
 * progress still comes out as plain percentages on a table far past 50,000 entries.
 */
#include "dictionary/full_ranking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/utf8.h"
#include "dictionary_fixture.h"

namespace qvdict::dictionary {
namespace {

// One gloss check: a dictionary line, the query, the match-case option and whether the query
// should count as a whole gloss of that line.
struct GlossCase {
  std::u16string line;
  std::u16string query;
  bool matchCase;
  bool whole;
};

TEST(FullRankingTest, AWholeGlossIsTheQueryWithNotesTagsAndALeadingToDropped) {
  const GlossCase cases[] = {
      {u"水 [みず] /(n) (1) water (esp. cool, fresh water)/(n) (2) fluid/(P)/", u"water", false,
       true},
      {u"水 [みず] /(n) (1) water (esp. cool, fresh water)/(n) (2) fluid/(P)/", u"fluid", false,
       true},
      {u"食べる [たべる] /(v1,vt) (1) to eat/(v1,vt) (2) to live on/(P)/", u"eat", false, true},
      {u"食べる [たべる] /(v1,vt) (1) to eat/(v1,vt) (2) to live on/(P)/", u"to eat", false, true},
      {u"食べる [たべる] /(v1,vt) (1) to eat/(v1,vt) (2) to live on/(P)/", u"live on", false, true},
      {u"x /(n) Water/", u"water", false, true},
      {u"x /(n) Water/", u"water", true, false},        // match case keeps capitals apart
      {u"x /(n) cold water/", u"water", false, false},  // a word of a gloss is not the gloss
      {u"x /(n) water/", u"wate", false, false},
      {u"x /(n) to/", u"to", false, true},                // "to" alone is not a verb's "to "
      {u"x /(n) something/(P)/", u"p", false, false},     // the common mark is no gloss
      {u"x /(n) (uk)  water  /", u"water", false, true},  // blanks made one
  };
  // The line and query go into the failure message so a failing row can be identified among the
  // cases.
  for (const GlossCase& c : cases) {
    EXPECT_EQ(isWholeGlossMatch(c.line, c.query, c.matchCase), c.whole)
        << toUtf8(c.line) << " / " << toUtf8(c.query);
  }
}

// Turns ranked results into their headwords, the text before each line's first blank, so an
// expected order reads as words rather than entry numbers.
std::vector<std::string> headwordsOf(const EntryTable& table,
                                     const std::vector<RankedEntry>& ranked) {
  std::vector<std::string> headwords;
  for (const RankedEntry& result : ranked) {
    const std::u16string_view line = entryView(table, result.entry);
    headwords.push_back(toUtf8(line.substr(0, line.find(u' '))));
  }
  return headwords;
}

// The five whole-gloss entries lead; the three -6 entries follow with 湯 (common, shorter) before
// 飲み水 (common) before 冷水 (not common), and the -2 entry 水っぽい comes last.
TEST(FullRankingTest, WholeGlossMatchesLeadThenEqualScoresPutCommonAndShortWordsFirst) {
  const EntryTable table = fullTableOf({
      u"飲み水 [のみみず] /(n) drinking water/(P)/",           // -6: "water" ends a gloss
      u"ウォーター /(n) water/(P)/",                           // whole gloss, katakana
      u"お水 [おみず] /(n) (pol) water/(n) (2) night trade/",  // whole gloss, not common
      u"水 [すい] /(n) (1) Wednesday/(n) (2) water/",          // whole gloss, second sense
      u"水 [みず] /(n) (1) water (esp. cool, fresh water)/(n) (2) fluid/(P)/",  // the word
      u"冷水 [れいすい] /(n) cold water/",                                      // -6, not common
      u"湯 [ゆ] /(n) hot water/(P)/",             // -6, common, shorter
      u"水っぽい [みずっぽい] /(adj-i) watery/",  // -2: the front of a word
      u"ミズ /(n) (sl) water/(P)/",               // whole gloss, slang
  });
  SearchBuffers buffers;
  int leading = 0;
  const std::vector<RankedEntry>& ranked =
      rankFullEntries(table, u"water", false, false, nullptr, buffers, &leading);
  // `leading` counts only the whole-gloss entries placed at the front, here five.
  EXPECT_EQ(leading, 5);
  EXPECT_EQ(headwordsOf(table, ranked),
            (std::vector<std::string>{"水", "ウォーター", "お水", "水", "ミズ", "湯", "飲み水",
                                      "冷水", "水っぽい"}));
  // Two headwords are 水, so entry numbers tell apart the common みず entry and the すい entry.
  EXPECT_EQ(ranked[0].entry, 4);  // みず (common), not すい
  EXPECT_EQ(ranked[3].entry, 3);  // すい: not common, and water only its second sense
}

// Both result lists are sorted by entry number, so only the set of entries and their scores are
// compared, not the order the full ranking imposes.
TEST(FullRankingTest, KeepsTheMatchersEntriesAndScores) {
  const EntryTable table = fullTableOf({u"a /(n) cat/(P)/", u"b /(n) cats/", u"c /(n) a cat/",
                                        u"d [ねこ] /(n) cat (animal)/", u"e /catalogue/"});
  for (std::u16string query : {u"cat", u"ca", u"cet", u"ねこ", u"to cat"}) {
    std::vector<RankedEntry> base = rankEntries(table, query, false, false, nullptr);
    SearchBuffers buffers;
    std::vector<RankedEntry> full = rankFullEntries(table, query, false, false, nullptr, buffers);
    auto byEntry = [](const RankedEntry& a, const RankedEntry& b) { return a.entry < b.entry; };
    std::sort(base.begin(), base.end(), byEntry);
    std::sort(full.begin(), full.end(), byEntry);
    ASSERT_EQ(full.size(), base.size()) << toUtf8(query);
    for (std::size_t i = 0; i < full.size(); ++i) {
      EXPECT_EQ(full[i].entry, base[i].entry);
      EXPECT_EQ(full[i].score, base[i].score);
    }
  }
}

// The progress callback is a plain function pointer, so the reported percentages are gathered in a
// global that each test clears first.
std::vector<int> gPercents;
void recordPercent(int percent) { gPercents.push_back(percent); }

TEST(FullRankingTest, ProgressTravelsApartFromTheEntriesOfALargeTable) {
  // Past 50,000 entries a negated percentage could be taken for an entry number.
  std::vector<std::u16string> lines(120000, u"x /filler/");
  lines[0] = u"水 [みず] /(n) water/(P)/";
  lines[110000] = u"湯 [ゆ] /(n) hot water/";
  const EntryTable table = fullTableOf(lines);
  // The table must really hold 120,000 entries, or the percentages could never be confused with
  // entry numbers.
  ASSERT_EQ(table.entryCount, 120000);
  gPercents.clear();
  SearchBuffers buffers;
  const std::vector<RankedEntry>& ranked =
      rankFullEntries(table, u"water", false, false, recordPercent, buffers);
  ASSERT_EQ(ranked.size(), 2u);
  EXPECT_EQ(ranked[0].entry, 0);
  EXPECT_EQ(ranked[1].entry, 110000);
  // Reports come every 5 percent and stop before 100, giving 19 of them: 5, 10, ..., 95.
  ASSERT_EQ(gPercents.size(), 19u);
  for (std::size_t k = 0; k < gPercents.size(); ++k) EXPECT_EQ(gPercents[k], 5 * int(k + 1));
}

}  // namespace
}  // namespace qvdict::dictionary
