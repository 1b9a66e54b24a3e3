#include "dictionary/vector_width.h"

namespace qvdict::dictionary {

VectorWidth widestVectors() {
#if defined(__x86_64__) || defined(__i386__)
  // The checks include the system's support for the wider registers.
  if (__builtin_cpu_supports("avx512bw")) return VectorWidth::k512;
  if (__builtin_cpu_supports("avx2")) return VectorWidth::k256;
#endif
  return VectorWidth::k128;
}

}  // namespace qvdict::dictionary
