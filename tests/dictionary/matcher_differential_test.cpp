// The fast matcher against the literal one: generated queries of every kind (real words, typos
// at every position, blanks and punctuation, kana, kanji, capitals, lengths 1 to 20) on the real
// dictionary, and every slice of the lines of a small damaged one, under all four option
// combinations must give the same entries, scores and order.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "common/utf8.h"
#include "dictionary/matcher.h"
#include "dictionary/window_scan.h"
#include "dictionary_fixture.h"
#include "literal_matcher.h"

using namespace qvdict::dictionary;

namespace {

using namespace std::string_literals;

constexpr int kShards = 10;
constexpr int kQueriesPerShard = 520;

const EntryTable& realTable() {
  static const EntryTable table = [] {
    EntryTable loaded;
    const std::string problem = loadDictionary(QVDICT_REAL_DICTIONARY, loaded);
    if (!problem.empty()) throw std::runtime_error(problem);
    return loaded;
  }();
  return table;
}

bool isAsciiLetter(char16_t unit) {
  return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z');
}

class QueryGenerator {
 public:
  explicit QueryGenerator(unsigned seed) : random_(seed) {}

  std::u16string next(int index) {
    switch (index % 8) {
      case 0: return glossWord();
      case 1: return withTypo(glossWord(), index);
      case 2: return lineSlice(1 + pick(20));
      case 3: return japanese();
      case 4: return withTypo(japanese(), index);
      case 5: return capitalised(glossPhrase());
      case 6: return withPunctuation(glossPhrase());
      default: return lineSlice(pick(3) == 0 ? 16 + pick(5) : 1 + pick(6));
    }
  }

 private:
  int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

  std::u16string_view randomLine() { return entryView(realTable(), pick(kEntryCount)); }

  // A run of letters from a line's glosses.
  std::u16string glossWord() {
    for (;;) {
      const std::u16string_view line = randomLine();
      const std::size_t from = line.find(u'/');
      const std::size_t at = from + 1 + pick(static_cast<int>(line.size() - from - 1));
      if (!isAsciiLetter(line[at])) continue;
      std::size_t begin = at, end = at;
      while (begin > 0 && isAsciiLetter(line[begin - 1])) --begin;
      while (end < line.size() && isAsciiLetter(line[end])) ++end;
      return std::u16string(line.substr(begin, end - begin));
    }
  }

  // Up to three consecutive words of a gloss, blanks and all.
  std::u16string glossPhrase() {
    std::u16string phrase = glossWord();
    const std::u16string_view line = randomLine();
    const std::size_t found = line.find(phrase);
    if (found == std::u16string_view::npos) return phrase;
    std::size_t end = found + phrase.size();
    for (int words = pick(3); words > 0 && end < line.size() && line[end] == u' '; --words) {
      ++end;
      while (end < line.size() && isAsciiLetter(line[end])) ++end;
    }
    return std::u16string(line.substr(found, end - found));
  }

  std::u16string lineSlice(int length) {
    const std::u16string_view line = randomLine();
    if (static_cast<int>(line.size()) <= length) return std::u16string(line);
    return std::u16string(line.substr(pick(static_cast<int>(line.size()) - length + 1), length));
  }

  // A headword or reading, whole or in part.
  std::u16string japanese() {
    const std::u16string_view line = randomLine();
    std::u16string_view text = line.substr(0, line.find(u' '));
    const std::size_t open = line.find(u'[');
    if (open != std::u16string_view::npos && pick(2) == 0)
      text = line.substr(open + 1, line.find(u']') - open - 1);
    if (text.size() > 2 && pick(3) == 0) text = text.substr(pick(2), text.size() - 1);
    return std::u16string(text);
  }

  // One unit changed, at every position in turn as the index grows.
  std::u16string withTypo(std::u16string word, int index) {
    static const std::u16string replacements = u"aeiostxz -/.,;(])A\u3042\u30a2\u6c34";
    if (word.empty()) return word;
    word[(index / 8) % word.size()] = replacements[pick(static_cast<int>(replacements.size()))];
    return word;
  }

  std::u16string capitalised(std::u16string text) {
    const int mode = pick(3);
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] >= u'a' && text[i] <= u'z' &&
          (mode == 0 || (mode == 1 && i == 0) || (mode == 2 && pick(2) == 0))) {
        text[i] -= 0x20;
      }
    }
    return text;
  }

  std::u16string withPunctuation(std::u16string text) {
    static const std::u16string marks[] = {u"/", u"(", u")", u" ", u", ", u"[",
                                           u"]", u";", u".", u"-", u"'",  u"!"};
    const std::u16string& mark = marks[pick(12)];
    const std::size_t at = pick(static_cast<int>(text.size()) + 1);
    return text.insert(at, mark);
  }

  std::mt19937 random_;
};

std::vector<std::int32_t> gProgress;
void recordProgress(int percent) { gProgress.push_back(percent); }

// Both matchers' reports for one query: the same progress codes, entries, scores and order.
::testing::AssertionResult rankSame(const EntryTable& table, const std::u16string& query,
                                    bool matchCase, bool wholeWord, std::size_t& totalResults) {
  gProgress.clear();
  const std::vector<RankedEntry> fast =
      rankEntries(table, query, matchCase, wholeWord, recordProgress);
  const std::vector<std::int32_t> fastProgress = gProgress;
  gProgress.clear();
  const std::vector<RankedEntry> literal =
      literalRankEntries(table, query, matchCase, wholeWord, recordProgress);
  const std::string asked = "query \"" + toUtf8(query) + "\" (" + std::to_string(query.size()) +
                            " units) case=" + std::to_string(matchCase) +
                            " whole=" + std::to_string(wholeWord);
  if (fastProgress != gProgress)
    return ::testing::AssertionFailure() << asked << ": progress reports differ";
  if (fast.size() != literal.size()) {
    return ::testing::AssertionFailure()
           << asked << ": fast " << fast.size() << " results, literal " << literal.size();
  }
  for (std::size_t r = 0; r < fast.size(); ++r) {
    if (fast[r].entry != literal[r].entry || fast[r].score != literal[r].score) {
      return ::testing::AssertionFailure()
             << asked << " row " << r << ": fast " << fast[r].entry << "/" << fast[r].score
             << ", literal " << literal[r].entry << "/" << literal[r].score;
    }
  }
  totalResults += fast.size();
  return ::testing::AssertionSuccess();
}

class MatcherDifferentialTest : public ::testing::TestWithParam<int> {};

TEST_P(MatcherDifferentialTest, FastMatcherAgreesWithTheLiteralOne) {
  const EntryTable& table = realTable();
  QueryGenerator generator(1000 + GetParam());
  std::size_t totalResults = 0;
  for (int i = 0; i < kQueriesPerShard; ++i) {
    const std::u16string query = generator.next(i);
    const bool matchCase = (i / 8) % 2 == 1;
    const bool wholeWord = (i / 16) % 2 == 1;
    ASSERT_TRUE(rankSame(table, query, matchCase, wholeWord, totalResults));
  }
  EXPECT_GT(totalResults,
            static_cast<std::size_t>(kQueriesPerShard));  // the queries do find things
}

// The queries that take the scan's busiest paths on the real dictionary: single units in nearly
// every block, short prefixes in most entries, and patterns whose probes are in a frequent run of
// words (the vote then moves on to more probes).
TEST(MatcherDifferential, AgreesOnTheBusiestQueries) {
  const EntryTable& table = realTable();
  const std::u16string queries[] = {u"e",        u"(",       u"a",       u"ing",   u"(n)",
                                    u"/(n)",     u"(n) to",  u"(n) (1)", u"/(n",   u"/(v",
                                    u"(n) (uk)", u"(P) (n)", u"(n) (",   u"/(n) ("};
  std::size_t totalResults = 0;
  for (const std::u16string& query : queries) {
    for (int options = 0; options < 4; ++options) {
      ASSERT_TRUE(rankSame(table, query, options & 1, options & 2, totalResults));
    }
  }
  EXPECT_GT(totalResults, 100'000u);  // they find most of the dictionary
}

// A prefix in every entry (as "/(" starts every gloss) has its near windows looked for entry by
// entry, after the exact ones. Around them: exact and near windows inside groups, a prefix at the
// very end of an entry (its window would take in the terminator), and entries with both kinds.
TEST(MatcherDifferential, AgreesWhereEveryEntryHoldsThePrefix) {
  std::vector<std::u16string> lines = {
      u"a /(v) exact/", u"b (c /(v d) /(n) near/", u"c (only /(v in a group)",
      u"d ends in /(",  u"e ends in /(v",          u"f ends in /(n",
      u"g /( x/",       u"h (/(n) in a group)",    u"i /(v)(/(n)/",
  };
  lines.resize(kEntryCount, u"z /(x) q/");
  const EntryTable table = tableOf(lines);
  for (const char16_t* query : {u"/(v", u"/(x"}) {
    QueryPlan plan = planQuery(query, false, false);
    chooseNearScan(plan, table, table.foldedText.data());
    EXPECT_TRUE(plan.nearByEntry) << "the entry-by-entry scan is what this test is for";
  }
  std::size_t totalResults = 0;
  for (const std::u16string query : {u"/(v", u"/(n", u"/(x", u"/(q", u"/(x)", u"/(v)", u"/("}) {
    for (int options = 0; options < 4; ++options) {
      ASSERT_TRUE(rankSame(table, query, options & 1, options & 2, totalResults));
    }
  }
  EXPECT_GT(totalResults, std::size_t{kEntryCount});
}

// A damaged file can hold U+0000 units. A line's text is all of its stored length, so such a
// unit is text like any other: it neither ends the line nor a parenthesised group, and it can
// stand before or after a match. (A query ends at its first U+0000.)
TEST(MatcherDifferential, AgreesOnLinesHoldingZeroUnits) {
  const std::vector<std::u16string> lines = {
      u"\0水 [みず] /(n) water/"s,      // before the headword
      u"水\0 [み\0ず] /cold\0water/"s,  // in the headword, the reading and a gloss
      u"abc /(n\0x) cold/"s,            // inside a group
      u"def /(a\0b cold/"s,             // inside a group no ")" closes
      u"gh /(\0) ice/\0/wet\0 /"s,      // around glosses
      u"ij /Water\0Ice/ x\0/"s,
  };
  const EntryTable table = tableOf(lines);
  std::set<std::u16string> queries;  // every slice of every line, zero units and all
  for (const std::u16string& line : lines) {
    for (std::size_t from = 0; from < line.size(); ++from) {
      for (std::size_t length = 1; length <= 7 && from + length <= line.size(); ++length) {
        queries.insert(line.substr(from, length));
      }
    }
  }
  std::size_t totalResults = 0;
  for (const std::u16string& query : queries) {
    for (int options = 0; options < 4; ++options) {
      ASSERT_TRUE(rankSame(table, query, options & 1, options & 2, totalResults));
    }
  }
  EXPECT_GT(totalResults, queries.size());  // the queries do find things
}

// The full dictionary's base scores: a sample of every 16th line of the full file (other lines,
// longer ones, the common-word mark) against the literal matcher, with queries taken from it.
TEST(MatcherDifferential, AgreesOnASampleOfTheFullDictionary) {
  static EntryTable full;
  ASSERT_EQ(loadDictionary(QVDICT_REAL_FULL_DICTIONARY, full, LineCount::Whole), "");
  std::vector<std::u16string> lines;
  for (int entry = 0; entry < full.entryCount; entry += 16)
    lines.emplace_back(entryView(full, entry));
  const EntryTable table = fullTableOf(lines);
  QueryGenerator generator(77);
  std::size_t totalResults = 0;
  for (const std::u16string query : {u"water", u"(P)", u"/(P)/", u"eat", u"e", u"to ea"})
    ASSERT_TRUE(rankSame(table, query, false, false, totalResults));
  for (int i = 0; i < 64; ++i) {
    ASSERT_TRUE(
        rankSame(table, generator.next(i), (i / 8) % 2 == 1, (i / 16) % 2 == 1, totalResults));
  }
  EXPECT_GT(totalResults, lines.size());
}

INSTANTIATE_TEST_SUITE_P(Shards, MatcherDifferentialTest, ::testing::Range(0, kShards));

}  // namespace
