// The widths of vector that the batch tests of the scans (vote_blocks.h, probe_blocks.h) come in.
// Every x86-64 processor has the 128-bit ones (SSE2); the 256-bit ones (AVX2) and the 512-bit ones
// with mask registers (AVX-512BW) are taken where the processor has them, chosen once at run
// time. Other processors run the portable code at every width.
#pragma once

namespace qvdict::dictionary {

enum class VectorWidth { k128, k256, k512 };

// The widest this processor has.
VectorWidth widestVectors();

}  // namespace qvdict::dictionary
