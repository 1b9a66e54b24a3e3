// FreeType faces, sizes and the glyph cache.
#include "platform/text/sized_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

struct SizedFontData {
  FT_Face face = nullptr;
  FT_Size size = nullptr;
  // Mutable so that the const glyph() can fill it. References into an unordered_map survive
  // rehashing, so references already returned stay valid as the cache grows.
  mutable std::unordered_map<char16_t, Glyph> glyphs;
};

namespace {

// Initialised at first use and shared by every face.
FT_Library library() {
  static FT_Library instance = [] {
    FT_Library lib = nullptr;
    FT_Init_FreeType(&lib);
    return lib;
  }();
  return instance;
}

// One FT_Face per file, shared by all its sizes.
FT_Face openFace(const FaceFile& file) {
  // A failed open is cached as null too, so the file is not tried again. Every caller copes with a
  // null face.
  static std::map<std::pair<std::string, int>, FT_Face> faces;
  auto key = std::make_pair(file.path, file.index);
  auto found = faces.find(key);
  if (found != faces.end()) return found->second;
  FT_Face face = nullptr;
  if (FT_New_Face(library(), file.path.c_str(), file.index, &face) != 0) face = nullptr;
  faces.emplace(key, face);
  return face;
}

// These values are used when no face could be opened.
struct DesignMetrics {
  int unitsPerEm = 1000;
  int ascent = 800;
  int descent = 200;
  int lineGap = 0;
  int averageWidth = 500;
};

// Cell ascent and descent are the design's Windows metrics where the font has them.
DesignMetrics designMetrics(FT_Face face) {
  DesignMetrics m;
  if (!face) return m;
  m.unitsPerEm = face->units_per_EM ? face->units_per_EM : 1000;
  m.ascent = face->ascender;
  m.descent = -face->descender;
  // Half the widest advance is only an estimate. It is replaced by the OS/2 average when that
  // table is usable.
  m.averageWidth = face->max_advance_width / 2;
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  // The Windows ascent and descent are used only when the OS/2 table is valid (version not 0xFFFF)
  // and they sum to more than 0.
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    m.ascent = os2->usWinAscent;
    m.descent = os2->usWinDescent;
    if (os2->xAvgCharWidth > 0) m.averageWidth = os2->xAvgCharWidth;
  }
  if (hhea) {
    int hheaHeight = hhea->Ascender - hhea->Descender;
    // The hhea gap is reduced by the extra height the chosen cell already has over hhea's, never
    // below 0. For example, hhea 900 and -200 with gap 100, against Windows 950 plus 250, gives
    // 100 - (1200 - 1100) = 0.
    m.lineGap = std::max(0, hhea->Line_Gap - ((m.ascent + m.descent) - hheaHeight));
  }
  return m;
}

int scaled(int designUnits, int pixelsPerEm, int unitsPerEm) {
  // Rounds to the nearest pixel. For example, 1854 units at 12 pixels per em with 2048 units per
  // em is 10.86, which gives 11.
  return static_cast<int>(std::lround(static_cast<double>(designUnits) * pixelsPerEm / unitsPerEm));
}

Glyph render(const SizedFont& font, const SizedFontData& data, char16_t c) {
  Glyph glyph;
  // The default glyph is returned: not present, no advance and no bitmap.
  if (!data.face || c < 0x20) return glyph;  // control characters take no room
  FT_UInt index = FT_Get_Char_Index(data.face, c);
  // Index 0 is the missing-glyph box. It is still loaded and rendered, so the box gets drawn.
  glyph.present = index != 0;
  // The FT_Face is shared by every size, so this font's size must be made active before loading.
  FT_Activate_Size(data.size);
  // Outlines only: some faces carry bitmap strikes that disagree with their outlines (a bold
  // face whose 13-pixel strike is the regular design).
  // The advance always comes from the grey-scale hinting, so that a text takes the same room
  // whatever the quality; two-colour glyphs are then hinted for their own drawing.
  if (FT_Load_Glyph(data.face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL) != 0) return glyph;
  FT_GlyphSlot slot = data.face->glyph;
  if (font.emboldened) FT_GlyphSlot_Embolden(slot);
  // The advance is 26.6 fixed point, rounded to whole pixels. For example, 420 becomes (420 + 32)
  // >> 6 = 7.
  glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  if (font.monochrome) {
    // The glyph is loaded again with two-colour hinting for the bitmap only. The advance taken
    // above is kept.
    if (FT_Load_Glyph(data.face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) != 0) return glyph;
    if (font.emboldened) FT_GlyphSlot_Embolden(slot);
  }
  if (FT_Render_Glyph(slot, font.monochrome ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0)
    return glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  glyph.width = static_cast<int>(bitmap.width);
  glyph.rows = static_cast<int>(bitmap.rows);
  glyph.coverage.assign(static_cast<std::size_t>(glyph.width) * glyph.rows, 0);
  for (int y = 0; y < glyph.rows; ++y) {
    // Each row starts pitch bytes after the previous one.
    const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
    for (int x = 0; x < glyph.width; ++x) {
      std::uint8_t value = 0;
      if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        // Two-colour rows pack eight pixels per byte, with the most significant bit first.
        value = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
      } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        value = static_cast<std::uint8_t>(
            bitmap.num_grays == 256 ? row[x] : row[x] * 255 / (bitmap.num_grays - 1));
      }
      glyph.coverage[static_cast<std::size_t>(y) * glyph.width + x] = value;
    }
  }
  return glyph;
}

}  // namespace

// Only the size is freed. The face is shared and stays in openFace's cache.
SizedFont::~SizedFont() {
  if (data && data->size) FT_Done_Size(data->size);
}

// The first call renders the glyph and stores it; later calls return the stored one.
const Glyph& SizedFont::glyph(char16_t c) const {
  auto found = data->glyphs.find(c);
  if (found != data->glyphs.end()) return found->second;
  return data->glyphs.emplace(c, render(*this, *data, c)).first->second;
}

const SizedFont& sizedFont(const FaceFile& file, int pixelsPerEm, bool bold, bool monochrome) {
  static std::map<std::tuple<std::string, int, int, bool, bool>, std::unique_ptr<SizedFont>> fonts;
  // Sizes are clamped to 1..1000 before keying, so 0 and 2000 share entries with 1 and 1000.
  pixelsPerEm = std::clamp(pixelsPerEm, 1, 1000);
  // A bold request on a file that is already a bold design is not emboldened. Because the key uses
  // emboldened rather than bold, that request shares its entry with the regular one.
  bool emboldened = bold && !file.bold;
  auto key = std::make_tuple(file.path, file.index, pixelsPerEm, emboldened, monochrome);
  auto found = fonts.find(key);
  if (found != fonts.end()) return *found->second;

  auto font = std::make_unique<SizedFont>();
  font->pixelsPerEm = pixelsPerEm;
  font->emboldened = emboldened;
  font->monochrome = monochrome;
  font->data = std::make_unique<SizedFontData>();
  FT_Face face = openFace(file);
  font->data->face = face;
  // If no size can be made, the metrics below are still computed from the design.
  if (face && FT_New_Size(face, &font->data->size) == 0) {
    FT_Activate_Size(font->data->size);
    FT_Set_Pixel_Sizes(face, 0, pixelsPerEm);
  }
  DesignMetrics design = designMetrics(face);
  SizedFontMetrics& m = font->metrics;
  m.ascent = scaled(design.ascent, pixelsPerEm, design.unitsPerEm);
  m.descent = scaled(design.descent, pixelsPerEm, design.unitsPerEm);
  m.externalLeading = scaled(design.lineGap, pixelsPerEm, design.unitsPerEm);
  m.averageCharWidth =
      scaled(design.averageWidth, pixelsPerEm, design.unitsPerEm) + (emboldened ? 1 : 0);
  m.maxCharWidth =
      face ? scaled(face->max_advance_width, pixelsPerEm, design.unitsPerEm) : pixelsPerEm;
  return *fonts.emplace(key, std::move(font)).first->second;
}

int pixelsPerEmForCellHeight(const FaceFile& file, int cellHeight) {
  DesignMetrics design = designMetrics(openFace(file));
  // The design height is at least 1, which prevents a division by zero. For example, a cell height
  // of 16 with 2048 units per em and ascent plus descent of 2400 gives 13.65, which rounds to 14.
  int designHeight = std::max(1, design.ascent + design.descent);
  return std::max(1, static_cast<int>(std::lround(static_cast<double>(cellHeight) *
                                                  design.unitsPerEm / designHeight)));
}
