// The probe vote of unit_search.h over blocks of 32 positions, with the widest vectors the
// processor has (vector_width.h).
#pragma once

#include <array>
#include <cstdint>

#include "dictionary/vector_width.h"

namespace qvdict::dictionary {

inline constexpr int kVoteProbes = 6;  // the vote code takes four or exactly six

// For a pattern that may differ from the text in one unit: six of its positions and their units,
// of which the vote takes the first `count` (4 or 6). A window with at most one difference agrees
// with all of them but at most one.
struct VoteProbes {
  int length = 0;  // of the pattern, 6 to 16
  int count = kVoteProbes;
  std::array<int, kVoteProbes> offset{};
  std::array<char16_t, kVoteProbes> unit{};
};

// The vote's rule for the window at `at`: it agrees with all probes taken but at most one.
inline bool passesVote(const char16_t* at, const VoteProbes& probes) {
  int agreeing = 0;
  for (int p = 0; p < probes.count; ++p) agreeing += at[probes.offset[p]] == probes.unit[p];
  return agreeing >= probes.count - 1;
}

// Sets bit i of masks[k] when the window at from + 32 * k + i passes the vote, for k < blocks
// (at most 64), and returns the blocks with a window that passes (bit k for masks[k] != 0).
// Reads the units from `from` up to 32 * blocks + 15 positions on.
using VoteBlocks = std::uint64_t (*)(const char16_t* from, int blocks, const VoteProbes& probes,
                                     std::uint32_t* masks);

// The vote on vectors of the given width, which the processor must have.
VoteBlocks voteBlocksOf(VectorWidth width);

// The vote on the widest vectors of this processor.
VoteBlocks voteBlocks();

}  // namespace qvdict::dictionary
