// The probe hits of 64-position blocks with every width of vectors against a plain compare, on
// text made of a few units so that every combination of agreeing probes occurs.
#include "dictionary/probe_blocks.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "vector_widths.h"

using namespace qvdict::dictionary;

namespace {

TEST(ProbeBlocks, EveryWidthFindsWhereBothProbesAgree) {
  constexpr int kBlocks = 20;
  const std::vector<char16_t> alphabet = {u'a', u'(', u' ', 0x6C34, 0xFFFF};
  std::mt19937 random(11);
  auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
  const std::vector<VectorWidth> widths = widthsHere();
  for (int trial = 0; trial < 100; ++trial) {
    ProbePair probes;
    for (int p = 0; p < 2; ++p) {
      probes.offset[p] = pick(16);
      probes.unit[p] = alphabet[pick(3)];  // the first three units are the common ones
    }
    std::vector<char16_t> text(64 * kBlocks + 16);
    for (char16_t& unit : text) unit = alphabet[pick(trial % 2 == 0 ? 3 : 5)];

    std::vector<std::uint64_t> expected(kBlocks);
    for (int i = 0; i < 64 * kBlocks; ++i) {
      if (text[i + probes.offset[0]] == probes.unit[0] &&
          text[i + probes.offset[1]] == probes.unit[1])
        expected[i / 64] |= std::uint64_t{1} << (i % 64);
    }
    std::uint64_t expectedBlocks = 0;
    for (int k = 0; k < kBlocks; ++k) expectedBlocks |= std::uint64_t{expected[k] != 0} << k;
    for (const VectorWidth width : widths) {
      std::vector<std::uint64_t> hits(kBlocks);
      EXPECT_EQ(probeBlocksOf(width)(text.data(), kBlocks, probes, hits.data()), expectedBlocks)
          << widthName(width) << ", trial " << trial;
      EXPECT_EQ(hits, expected) << widthName(width) << ", trial " << trial;
    }
  }
}

}  // namespace
