// The matcher's scores and order on small dictionaries, checked on the fast matcher and on the
// literal one alike.
#include "dictionary/matcher.h"

#include <gtest/gtest.h>

#include <optional>

#include "dictionary_fixture.h"
#include "literal_matcher.h"

using namespace qvdict::dictionary;

namespace {

using RankFunction = std::vector<RankedEntry> (*)(const EntryTable&, std::u16string_view, bool,
                                                  bool, ProgressCallback);

struct Matcher {
  const char* name;
  RankFunction rank;
};
const Matcher kMatchers[] = {{"fast", rankEntries}, {"literal", literalRankEntries}};

constexpr std::optional<int> kRejected = std::nullopt;

struct ScoreCase {
  std::u16string line;
  std::u16string query;
  std::optional<int> score;
  bool matchCase = false;
  bool wholeWord = false;
};

void expectScores(const std::vector<ScoreCase>& cases) {
  for (const ScoreCase& c : cases) {
    const EntryTable table = tableOf({c.line});
    for (const Matcher& matcher : kMatchers) {
      const std::vector<RankedEntry> results =
          matcher.rank(table, c.query, c.matchCase, c.wholeWord, nullptr);
      const std::optional<int> score =
          results.empty() ? kRejected : std::optional<int>(results[0].score);
      EXPECT_EQ(score, c.score) << matcher.name << ": \""
                                << std::string(c.line.begin(), c.line.end()) << "\" / \""
                                << std::string(c.query.begin(), c.query.end())
                                << "\" case=" << c.matchCase << " whole=" << c.wholeWord;
      EXPECT_LE(results.size(), 1u);
    }
  }
}

}  // namespace

TEST(Matcher, ScoresExactMatchesByTheirBoundaries) {
  expectScores({
      {u"x /water/", u"water", -6},          // a whole gloss
      {u"水 [みず] /water/", u"みず", -6},   // a whole reading
      {u"x /cold water/", u"water", -6},     // last word of a gloss
      {u"x /cold water/", u"cold", -5},      // first word of a gloss
      {u"x /a cold drink/", u"cold", -5},    // a word between blanks
      {u"水 [みず] /water/", u"水", -2},     // the headword at the line start
      {u"x /very hot, cold/", u"hot", -3},   // a word before a comma
      {u"x /waterfall/", u"water", -2},      // the front of a gloss word
      {u"x /saltwater/", u"water", -2},      // the end of a gloss word
      {u"x /underwaterline/", u"water", 0},  // inside a word
      {u"water", u"water", 0},               // the whole entry
      {u"x;water", u"water", -2},            // after ";", at the end of the entry
      {u"字\u3016x", u"字", -3},             // before a lenticular bracket, Japanese last unit
      {u"x 字\u3016", u"字", -4},            // the same after a blank
      {u"ab\u3016", u"ab", 0},               // the bracket counts only after Japanese
      {u"\u3014字 x", u"字", -3},            // after a tortoise-shell bracket, before a blank
      {u"x.water.x", u"water", -4},
  });
}

TEST(Matcher, AcceptsOneDifferenceNearTheEndOnly) {
  expectScores({
      {u"x /water/", u"wa", -2},      // a prefix matches exactly
      {u"x /wa/", u"wx", kRejected},  // one and two units: exact only
      {u"x /water/", u"watex", 125},  // 3-5 units: the last position only
      {u"x /water/", u"wxter", kRejected},
      {u"x /national/", u"nationax", 125},  // 6-15 units: among the last six
      {u"x /national/", u"natxonal", 225},
      {u"x /national/", u"naxional", 250},
      {u"x /national/", u"nxtional", kRejected},  // seventh from the end
      {u"x /national/", u"natixnax", kRejected},  // two differences
      {u"x /a-b cd/", u"a.b cd", kRejected},      // a differing blank or punctuation rejects
      {u"x /ab cde/", u"abxcde", kRejected},
      {u"x /abc-/", u"abcd", 125},  // ... unless at the last position
      {u"x /water/", u"water", -6, false, true},
      {u"x /waterfall/", u"water", -2, false, true},  // whole word: preceded by "/" is enough
      {u"x /saltwater/", u"water", -2, false, true},  // ... or followed by "/"
      {u"x /underwaterline/", u"water", kRejected, false, true},
      {u"x /a cold drink/", u"cold", -5, false, true},
      {u"x /water/", u"watex", kRejected, false, true},
      {u"水 [みず]", u"水", -2, false, true},
  });
}

TEST(Matcher, FoldsOnlyAsciiCapitalsAndOnlyWithoutMatchCase) {
  expectScores({
      {u"x /water/", u"WATER", -6},
      {u"x /WATER/", u"water", -6},
      {u"x /water/", u"WATER", kRejected, true},
      {u"x /Water/", u"Water", -6, true},
      {u"x /Water/", u"water", kRejected, true},
      {u"x /\uff37ater/", u"\uff57ater", kRejected},  // full-width letters are never folded
      {u"x /\u00c9t\u00e9/", u"\u00e9t\u00e9", kRejected},
  });
}

TEST(Matcher, NeverStartsAWindowInsideParentheses) {
  expectScores({
      {u"x /(n) water/", u"n)", kRejected},  // starts inside the group
      {u"x /(n) water/", u"(n", -2},         // starts on the "(" and runs into the group
      {u"x /(n) water/", u"water", -6},
      {u"x /(vs) (uk) go/", u"uk", kRejected},
      {u"x /(vs) (uk) go/", u"go", -6},
      {u"x /(abc water/", u"water", kRejected},  // an unclosed group runs to the end
      {u"x /((a) b/", u"b", -6},                 // groups do not nest: the first ")" closes
      {u"x /((a) b/", u"a)", kRejected},
  });
}

// One- and two-unit queries and whole words have many windows inside words; the best window of
// an entry may lie after many of them, and the first ones may lie in a group.
TEST(Matcher, FindsTheBestOfManyWindowsOfOneEntry) {
  expectScores({
      {u"x /(eee) keep deep seep sleep e/", u"e", -6},
      {u"x /(ab) cabbage crab cab ab/", u"ab", -6},
      {u"x /(e) the/", u"e", -2},
      {u"x /(e) kept/", u"e", 0},
      {u"x /(eeee) deeper, keel/", u"e", 0},
      {u"x /ahead of banana and a plan/", u"a", -5, false, true},
      {u"x /the head, banana ahab/", u"a", kRejected, false, true},
      {u"x /(a) banana ahab/", u"a", kRejected, false, true},
  });
}

TEST(Matcher, OnlyTheFirstFifteenUnitsCount) {
  expectScores({
      {u"x /abcdefghijklmno/", u"abcdefghijklmnoXYZ", -6},
      {u"x /abcdefghijklmnx/", u"abcdefghijklmnoXYZ", 125},
      {u"x /xbcdefghijklmno/", u"abcdefghijklmno", kRejected},
      {u"x /abcdefghijk/", u"", kRejected},
  });
}

TEST(Matcher, RanksByScoreThenEntryNumberWithEachEntryOnce) {
  const EntryTable table = tableOf({
      u"a /watex/",           // near: 125
      u"b /underwaterline/",  // inside a word: 0
      u"c /water/water/",     // twice, best -6
      u"d /cold water/",      // -6
      u"e /waterfall/",       // -2
  });
  for (const Matcher& matcher : kMatchers) {
    const std::vector<RankedEntry> results = matcher.rank(table, u"water", false, false, nullptr);
    std::vector<std::pair<int, int>> ranked;
    for (const RankedEntry& r : results) ranked.emplace_back(r.entry, r.score);
    EXPECT_EQ(ranked,
              (std::vector<std::pair<int, int>>{{2, -6}, {3, -6}, {4, -2}, {1, 0}, {0, 125}}))
        << matcher.name;
  }
}

TEST(Matcher, BuffersKeptBetweenSearchesGiveWhatFreshOnesGive) {
  const EntryTable table = tableOf({u"a /water/", u"b /cold water/", u"c /wet/", u"d /ant/"});
  SearchBuffers buffers;
  for (std::u16string_view query : {u"a", u"water", u"a", u"xyz", u"t", u"wet"}) {
    const std::vector<RankedEntry> fresh = rankEntries(table, query, false, false, nullptr);
    const std::vector<RankedEntry>& kept =
        rankEntries(table, query, false, false, nullptr, buffers);
    ASSERT_EQ(kept.size(), fresh.size()) << std::string(query.begin(), query.end());
    for (std::size_t i = 0; i < fresh.size(); ++i) {
      EXPECT_EQ(kept[i].entry, fresh[i].entry);
      EXPECT_EQ(kept[i].score, fresh[i].score);
    }
  }
}

namespace {

std::vector<std::int32_t> gReportCodes;
std::vector<std::u16string> gReportTexts;

void recordReport(std::int32_t code, std::uint32_t length, const char16_t* text) {
  gReportCodes.push_back(code);
  gReportTexts.push_back(text == nullptr ? u"<none>" : std::u16string(text, length));
}

}  // namespace

TEST(Matcher, ReportsProgressThenResultsThenTheEnd) {
  const EntryTable table = tableOf({u"x /cold water/", u"y /water/"});
  std::vector<std::int32_t> expected;
  for (int percent = 5; percent <= 95; percent += 5) expected.push_back(-percent);
  const std::vector<std::int32_t> expectedNone = [&] {
    auto codes = expected;
    codes.push_back(-1);
    return codes;
  }();
  expected.insert(expected.end(), {0, 1, -1});

  using SearchFunction =
      void (*)(const EntryTable&, std::u16string_view, bool, bool, SearchCallback);
  for (SearchFunction search :
       {SearchFunction(searchDictionary), SearchFunction(literalSearchDictionary)}) {
    gReportCodes.clear(), gReportTexts.clear();
    search(table, u"water", false, false, recordReport);
    EXPECT_EQ(gReportCodes, expected);
    EXPECT_EQ(gReportTexts[19], u"x /cold water/");  // results carry the entry's own text
    EXPECT_EQ(gReportTexts[20], u"y /water/");
    gReportCodes.clear();
    search(table, u"", false, false, recordReport);
    EXPECT_EQ(gReportCodes, expectedNone);
  }
}
