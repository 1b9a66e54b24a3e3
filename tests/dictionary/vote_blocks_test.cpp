// The probe vote with every width of vectors and either number of probes against its rule, on
// text made of a few units so that every count of agreeing probes occurs.
#include "dictionary/vote_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "vector_widths.h"

using namespace qvdict::dictionary;

namespace {

std::vector<std::uint32_t> votesByRule(const char16_t* from, int blocks, const VoteProbes& probes) {
  std::vector<std::uint32_t> masks(blocks);
  for (int k = 0; k < blocks; ++k) {
    for (int i = 0; i < 32; ++i) {
      int agreeing = 0;
      for (int p = 0; p < probes.count; ++p)
        agreeing += from[32 * k + i + probes.offset[p]] == probes.unit[p];
      if (agreeing >= probes.count - 1) masks[k] |= std::uint32_t{1} << i;
    }
  }
  return masks;
}

TEST(VoteBlocks, EveryWidthFollowsTheRule) {
  constexpr int kBlocks = 64;  // the most a call takes
  const std::vector<char16_t> alphabet = {u'a', u'b', u'(', u' ', 0x6C34, 0xFFFF};
  std::mt19937 random(7);
  auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
  const std::vector<VectorWidth> widths = widthsHere();
  for (int trial = 0; trial < 200; ++trial) {
    VoteProbes probes;
    probes.length = kVoteProbes + pick(17 - kVoteProbes);
    probes.count = trial % 4 < 2 ? 4 : kVoteProbes;
    std::vector<int> offsets(probes.length);
    for (int i = 0; i < probes.length; ++i) offsets[i] = i;
    std::shuffle(offsets.begin(), offsets.end(), random);
    for (int p = 0; p < kVoteProbes; ++p) {
      probes.offset[p] = offsets[p];
      probes.unit[p] = alphabet[pick(3)];  // the first three units are the common ones
    }
    std::vector<char16_t> text(32 * kBlocks + 16);
    for (char16_t& unit : text) unit = alphabet[pick(trial % 2 == 0 ? 3 : 6)];

    const std::vector<std::uint32_t> expected = votesByRule(text.data(), kBlocks, probes);
    std::uint64_t expectedBlocks = 0;
    for (int k = 0; k < kBlocks; ++k) expectedBlocks |= std::uint64_t{expected[k] != 0} << k;
    for (const VectorWidth width : widths) {
      std::vector<std::uint32_t> masks(kBlocks);
      EXPECT_EQ(voteBlocksOf(width)(text.data(), kBlocks, probes, masks.data()), expectedBlocks)
          << widthName(width) << ", trial " << trial;
      EXPECT_EQ(masks, expected) << widthName(width) << ", trial " << trial;
    }
  }
}

}  // namespace
