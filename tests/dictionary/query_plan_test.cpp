// The choice of the probes a prefix scan tests first: by the units' rarity, then by a sample of
// the text.
#include "dictionary/query_plan.h"

#include <gtest/gtest.h>

#include <string>

using namespace qvdict::dictionary;

namespace {

// `run` repeated to `units` units, with the 16 units of tail a scan may read past the end.
std::u16string repeated(std::u16string_view run, std::size_t units) {
  std::u16string text;
  while (text.size() < units) text += run;
  text.resize(units);
  return text + std::u16string(16, u'\0');
}

TEST(QueryPlan, PrefixProbesAreTheRarestUnitsUntilASampleShowsOtherwise) {
  constexpr std::uint32_t kUnits = 8192;
  QueryPlan plan = planQuery(u"(n) (", false, false);
  ASSERT_EQ(plan.exactPrefix, 4);
  const std::array<int, 2> byRarity = {2, 0};  // ")" and "("
  EXPECT_EQ(plan.prefixProbes, byRarity);

  // Where no pair hits, the rarest units stay.
  const std::u16string letters = repeated(u"abcdefghij ", kUnits);
  pickPrefixProbes(plan, letters.data(), 0, kUnits);
  EXPECT_EQ(plan.prefixProbes, byRarity);

  // "(" and ")" two apart in every sense number: the first pair that hits nothing wins.
  const std::u16string senses = repeated(u"(1) abc (2) de ", kUnits);
  QueryPlan sampled = plan;
  pickPrefixProbes(sampled, senses.data(), 0, kUnits);
  EXPECT_EQ(sampled.prefixProbes, (std::array<int, 2>{2, 1}));  // ")" and "n"

  // Too little text to sample, or a prefix with a single pair: nothing changes.
  QueryPlan shortText = plan;
  pickPrefixProbes(shortText, senses.data(), 0, 1000);
  EXPECT_EQ(shortText.prefixProbes, byRarity);
  QueryPlan twoUnits = planQuery(u"(n)", false, false);  // "(n" exact, the last unit may differ
  ASSERT_EQ(twoUnits.exactPrefix, 2);
  const std::array<int, 2> twoUnitProbes = twoUnits.prefixProbes;
  pickPrefixProbes(twoUnits, senses.data(), 0, kUnits);
  EXPECT_EQ(twoUnits.prefixProbes, twoUnitProbes);
}

}  // namespace
