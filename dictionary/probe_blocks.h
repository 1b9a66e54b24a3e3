// The hits of two probes over blocks of 64 positions, with the widest vectors the processor has
// (as the vote in vote_blocks.h): the first test of a prefix scan, made for a batch of blocks at
// once.
#pragma once

#include <array>
#include <cstdint>

#include "dictionary/vector_width.h"

namespace qvdict::dictionary {

// Two positions of a pattern and their units.
struct ProbePair {
  std::array<int, 2> offset{};
  std::array<char16_t, 2> unit{};
};

// Sets bit i of hits[k] when the window at from + 64 * k + i agrees with both probes, for
// k < blocks (at most 64), and returns the blocks with a hit (bit k for hits[k] != 0). Reads the
// units from `from` up to 64 * blocks + 15 positions on.
using ProbeBlocks = std::uint64_t (*)(const char16_t* from, int blocks, const ProbePair& probes,
                                      std::uint64_t* hits);

// The test on vectors of the given width, which the processor must have.
ProbeBlocks probeBlocksOf(VectorWidth width);

// The test on the widest vectors of this processor.
ProbeBlocks probeBlocks();

}  // namespace qvdict::dictionary
