// The widths of vector a test of the batch functions can run here, narrowest first.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "dictionary/vector_width.h"

// Always starts with k128 and adds k256 and k512 only when widestVectors() reaches them, so the
// comparisons depend on VectorWidth being ordered from narrow to wide. The log line is written
// whenever one or both wider widths are left out.
inline std::vector<qvdict::dictionary::VectorWidth> widthsHere() {
  using qvdict::dictionary::VectorWidth;
  std::vector<VectorWidth> widths = {VectorWidth::k128};
  if (qvdict::dictionary::widestVectors() >= VectorWidth::k256) widths.push_back(VectorWidth::k256);
  if (qvdict::dictionary::widestVectors() >= VectorWidth::k512) widths.push_back(VectorWidth::k512);
  if (widths.size() < 3) GTEST_LOG_(INFO) << "this processor lacks the wider vectors: not tested";
  return widths;
}

inline const char* widthName(qvdict::dictionary::VectorWidth width) {
  switch (width) {
    case qvdict::dictionary::VectorWidth::k128: return "128-bit";
    case qvdict::dictionary::VectorWidth::k256: return "256-bit";
    case qvdict::dictionary::VectorWidth::k512: return "512-bit";
  }
  // Reached only for a value outside the three enumerators, so a stray width still prints as
  // something.
  return "?";
}
