// One font file rendered at one pixel size, bold or not, grey-scale or two-colour, with its
// metrics and a cache of rendered glyphs (internal to platform/).
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/text/face_table.h"

struct Glyph {
  bool present = false;  // the face has the character (otherwise this is its missing-glyph box)
  int advance = 0;       // hinted advance width in pixels
  int left = 0;          // bitmap's left edge relative to the pen position
  int top = 0;           // bitmap's top edge above the baseline
  int width = 0;
  int rows = 0;
  std::vector<std::uint8_t> coverage;  // width * rows, 0 (none) to 255 (full)
};

struct SizedFontMetrics {
  int ascent = 0;
  int descent = 0;
  int externalLeading = 0;
  int averageCharWidth = 0;
  int maxCharWidth = 0;
};

struct SizedFontData;

struct SizedFont {
  int pixelsPerEm = 0;
  bool emboldened = false;  // bold made from the regular design
  bool monochrome = false;
  SizedFontMetrics metrics;
  std::unique_ptr<SizedFontData> data;  // FreeType state and the glyph cache

  ~SizedFont();
  // The glyph for a character, rendered at first use and kept.
  const Glyph& glyph(char16_t c) const;
};

// The shared sized font for (file, size, bold, grey-scale or not); made at first use, never freed.
const SizedFont& sizedFont(const FaceFile& file, int pixelsPerEm, bool bold, bool monochrome);

// Pixels per em that make ascent + descent of the file's design equal to cellHeight.
int pixelsPerEmForCellHeight(const FaceFile& file, int cellHeight);
