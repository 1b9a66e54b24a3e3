// The fast matcher against the literal one on a small random dictionary: a few lines at random
// entry numbers (the others empty), a random query and random options. Lines and query are made
// of a small alphabet, so that matches, near matches and every boundary rule come up often: ASCII
// letters of both cases and the neighbours of A-Z, blanks and punctuation, brackets and
// parentheses, U+0000, kana and kanji, the Japanese bound 12000 and the lenticular and tortoise
// shell brackets, katakana and the long-vowel mark. Any difference in the reports (progress,
// entries, scores, order, texts) is a crash. The same file read whole, as the full dictionary is
// (its folded copy reading kana either way), is held to the literal matcher too, and the full
// dictionary's order must keep every accepted entry once with its score.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "dictionary/entry_store.h"
#include "dictionary/full_ranking.h"
#include "dictionary/kana_fold.h"
#include "dictionary/matcher.h"
#include "fuzz_support.h"
#include "literal_matcher.h"

using namespace qvdict::dictionary;

namespace {

constexpr char16_t kAlphabet[34] = {
    u'a',   u'b',   u'c',   u'A',   u'B',  u'z',  u'Z',  u'@',   u'[',   u'`',   u'{',  u' ',
    u'/',   u'.',   u',',   u';',   u']',  u'(',  u')',  u'-',   u':',   u'\0',  u'\n', 0x3016,
    0x3014, 0x3015, 0x3042, 0x6C34, 11999, 12000, 12001, 0xFFFF, 0x30A2, 0x30FC,
};
constexpr int kMaxLines = 8;
constexpr int kMaxLineLength = 40;
constexpr int kMaxQueryUnits = 20;  // past the 15 that count

std::u16string alphabetText(FuzzedDataProvider& input, int maxLength) {
  std::u16string text(input.ConsumeIntegralInRange(0, maxLength), u'\0');
  for (char16_t& unit : text)
    unit = kAlphabet[input.ConsumeIntegral<std::uint8_t>() % std::size(kAlphabet)];
  return text;
}

using Report = std::tuple<std::int32_t, std::uint32_t, const char16_t*>;
std::vector<Report> gReports;
void record(std::int32_t code, std::uint32_t length, const char16_t* text) {
  gReports.emplace_back(code, length, text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const bool matchCase = input.ConsumeBool();
  const bool wholeWord = input.ConsumeBool();
  const std::u16string query = alphabetText(input, kMaxQueryUnits);

  std::u16string file = u"\ufeff";
  int written = 0;  // lines in the file so far
  for (int k = input.ConsumeIntegralInRange(1, kMaxLines); k > 0 && input.remaining_bytes() > 0;
       --k) {
    const int entry = written + input.ConsumeIntegralInRange(0, 2999);
    if (entry >= kEntryCount) break;
    file += emptyLines(entry - written);
    file += alphabetText(input, kMaxLineLength);
    file += u"\r\n";
    written = entry + 1;
  }
  file += emptyLines(kEntryCount - written);
  EntryTable table;
  fuzzCheck(splitEntries(std::vector<char16_t>(file.begin(), file.end()), table).empty(),
            "the dictionary loads");

  gReports.clear();
  searchDictionary(table, query, matchCase, wholeWord, record);
  const std::vector<Report> fast = gReports;
  gReports.clear();
  literalSearchDictionary(table, query, matchCase, wholeWord, record);
  fuzzCheck(fast == gReports, "the fast matcher reports what the literal one does");

  EntryTable whole;
  fuzzCheck(splitEntries(std::vector<char16_t>(file.begin(), file.end()), whole, LineCount::Whole)
                .empty(),
            "the dictionary loads whole");
  std::vector<RankedEntry> base = rankEntries(whole, query, matchCase, wholeWord, nullptr);
  const std::vector<RankedEntry> literal =
      literalRankEntries(whole, query, matchCase, wholeWord, nullptr);
  fuzzCheck(
      base.size() == literal.size() && std::equal(base.begin(), base.end(), literal.begin(),
                                                  [](const RankedEntry& a, const RankedEntry& b) {
                                                    return a.entry == b.entry && a.score == b.score;
                                                  }),
      "read whole, the fast matcher ranks as the literal one does");
  SearchBuffers buffers;
  std::vector<RankedEntry> full =
      rankFullEntries(whole, query, matchCase, wholeWord, nullptr, buffers);
  auto byEntry = [](const RankedEntry& a, const RankedEntry& b) { return a.entry < b.entry; };
  std::sort(full.begin(), full.end(), byEntry);
  fuzzCheck(std::adjacent_find(full.begin(), full.end(),
                               [](const RankedEntry& a, const RankedEntry& b) {
                                 return a.entry == b.entry;
                               }) == full.end(),
            "the full order holds each entry once");
  // The full order searches the query's kana folded as the text's are (without match case).
  base = rankEntries(whole, matchCase ? query : foldKana(query), matchCase, wholeWord, nullptr);
  for (const RankedEntry& result : base) {
    const auto found = std::lower_bound(full.begin(), full.end(), result, byEntry);
    fuzzCheck(found != full.end() && found->entry == result.entry && found->score == result.score,
              "the full order keeps every accepted entry with its score");
  }
  return 0;
}
