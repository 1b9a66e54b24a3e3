#include "dictionary/query_plan.h"

#include <algorithm>
#include <bit>

#include "common/ascii.h"
#include "dictionary/probe_blocks.h"

namespace qvdict::dictionary {

namespace {

// The scoring rules tell these classes apart in front of a window and after it.
enum NextClass {
  kNextNone,
  kNextSlash,
  kNextCloseBracket,
  kNextOtherPunctuation,
  kNextBlank,
  kNextLenticular,
  kNextOther,
};
enum BeforeClass {
  kBeforeNone,
  kBeforeBlank,
  kBeforeSlash,
  kBeforeOpenBracket,
  kBeforeOtherPunctuation,
  kBeforeOther,
};

constexpr int baseScore(int next, bool hasBefore) {
  switch (next) {
    case kNextSlash:
    case kNextCloseBracket:
    case kNextOtherPunctuation: return hasBefore ? -2 : -4;
    case kNextBlank: return hasBefore ? -1 : -2;
    case kNextLenticular: return -3;
    default: return 0;
  }
}

constexpr int boundaryScore(int before, int next) {
  const int base = baseScore(next, before != kBeforeNone);
  if (before == kBeforeNone) return base;
  const bool closingNext = next == kNextBlank || next == kNextSlash || next == kNextCloseBracket;
  const bool openingBefore =
      before == kBeforeBlank || before == kBeforeSlash || before == kBeforeOpenBracket;
  if (closingNext && openingBefore) return base - 4;  // a whole gloss, reading or word
  if (before == kBeforeSlash || before == kBeforeOtherPunctuation) return base - 2;
  if (before == kBeforeBlank) return base - 1;
  return base;
}

constexpr int beforeClass(int code) {
  switch (code) {
    case kCodeBlank: return kBeforeBlank;
    case kCodeSlash: return kBeforeSlash;
    case kCodeOpenSquare: return kBeforeOpenBracket;
    case kCodePunctuation:
    case kCodeTortoise: return kBeforeOtherPunctuation;
    case kCodeEntryStart: return kBeforeNone;
    default: return kBeforeOther;
  }
}

// U+3016 after a window counts only after a Japanese unit.
constexpr int nextClass(int code, bool japaneseLast) {
  switch (code) {
    case kCodeBlank: return kNextBlank;
    case kCodeSlash: return kNextSlash;
    case kCodeCloseSquare: return kNextCloseBracket;
    case kCodeOpenSquare:
    case kCodePunctuation: return kNextOtherPunctuation;
    case kCodeLenticular: return japaneseLast ? kNextLenticular : kNextOther;
    default: return kNextOther;
  }
}

// The plan's table of exact scores by the codes in front of and after a window.
void fillExactScores(QueryPlan& plan) {
  const bool japaneseLast = plan.n > 0 && plan.query[plan.n - 1] > kJapaneseFrom;
  for (int before = 0; before < kCodes; ++before) {
    for (int next = 0; next < kCodes; ++next) {
      const int score = boundaryScore(beforeClass(before), nextClass(next, japaneseLast));
      plan.exactScores[scoreSlot(before, next)] = static_cast<std::int16_t>(
          plan.wholeWord && score > kWholeWordThreshold ? kRejected : score);
    }
  }
}

}  // namespace

QueryPlan planQuery(std::u16string_view query, bool matchCase, bool matchWholeWord) {
  QueryPlan plan;
  query = query.substr(0, query.find(u'\0'));  // a query ends at its terminator
  plan.n = static_cast<int>(std::min<std::size_t>(query.size(), kMaxQueryLength));
  for (int i = 0; i < plan.n; ++i) plan.query[i] = matchCase ? query[i] : asciiLower(query[i]);
  plan.wholeWord = matchWholeWord;
  const int n = plan.n;
  if (!matchWholeWord && n >= 3) {
    // The smallest weight, 125, is the last position's; the threshold admits one difference in
    // the last position (3 to 5 units) or in the last six (6 to 15 units).
    plan.firstNearPosition = n <= 5 ? n - 1 : n - 6;
  }
  const int exactPrefix = std::min(plan.firstNearPosition, n);
  plan.exactPrefix = exactPrefix >= (n + 1) / 2 ? exactPrefix : 0;
  if (plan.exactPrefix > 0) {
    const std::array<int, kMaxNeedleLength> order =
        positionsByRarity({plan.query.data(), static_cast<std::size_t>(plan.exactPrefix)});
    plan.prefixProbes = {order[0], plan.exactPrefix > 1 ? order[1] : order[0]};
  }
  fillExactScores(plan);
  return plan;
}

void pickPrefixProbes(QueryPlan& plan, const char16_t* text, std::uint32_t begin,
                      std::uint32_t end) {
  // Eight runs of eight blocks, spread over the text: enough to tell a pair in most blocks from
  // one in half of them, for a few microseconds.
  constexpr int kRuns = 8;
  constexpr int kRunBlocks = 8;
  constexpr std::uint32_t kRunUnits = 64 * kRunBlocks;
  const int length = plan.nearByEntry ? plan.n : plan.exactPrefix;
  if (length < 3 || end - begin < kRuns * kRunUnits) return;
  const std::array<int, kMaxNeedleLength> order =
      positionsByRarity({plan.query.data(), static_cast<std::size_t>(length)});
  const int candidates = std::min(length, 4);
  // The last run ends at `end`; the probes read no further than the text's tail allows.
  const std::uint32_t stride = (end - begin - kRunUnits) / (kRuns - 1);
  const ProbeBlocks probe = probeBlocks();
  std::array<std::uint64_t, kRunBlocks> hits;
  int fewest = kRuns * kRunBlocks + 1;
  // Pairs in order of their units' rarity, so that a tie keeps the rarer pair.
  for (int second = 1; second < candidates; ++second) {
    for (int first = 0; first < second; ++first) {
      const ProbePair pair = {{order[first], order[second]},
                              {plan.query[order[first]], plan.query[order[second]]}};
      int blocks = 0;
      for (int run = 0; run < kRuns; ++run)
        blocks += std::popcount(probe(text + begin + run * stride, kRunBlocks, pair, hits.data()));
      if (blocks < fewest) {
        fewest = blocks;
        plan.prefixProbes = pair.offset;
      }
    }
  }
}

}  // namespace qvdict::dictionary
