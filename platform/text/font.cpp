// Creating fonts and resolving them to sized FreeType fonts.
#include "platform/text/font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/objects.h"

namespace {

constexpr int kDefaultPixelsPerEm = 12;

// Stops at the first zero or after LF_FACESIZE characters, so a name that fills the whole array
// without a terminator stays bounded.
std::u16string_view faceName(const LOGFONTW& description) {
  std::size_t length = 0;
  while (length < LF_FACESIZE && description.lfFaceName[length] != 0) ++length;
  return std::u16string_view(description.lfFaceName, length);
}

// Any weight below FW_SEMIBOLD, including 0, is treated as regular.
bool wantsBold(const LOGFONTW& description) { return description.lfWeight >= FW_SEMIBOLD; }

// The face's sized font and the Japanese one at the same size; and, when the device draws at a
// scale, the same two at the scaled size.
struct ResolvedFaces : FontFaces {
  FaceFile file;
  std::optional<FaceFile> japanese;
  bool bold = false;
  bool monochrome = false;
  int pixelsPerEm = 0;
  const SizedFont* primary = nullptr;
  const SizedFont* fallback = nullptr;
  // The device pair is cached for the last scale asked for. It is refilled by the const
  // deviceGlyph, hence mutable. A scale of 0 means nothing is cached yet.
  mutable double deviceScale = 0;
  mutable const SizedFont* devicePrimary = nullptr;
  mutable const SizedFont* deviceFallback = nullptr;
};

// Resolves once per FontObject and keeps the result in font.faces; later calls return it. The cast
// relies on font.faces being filled only here.
const ResolvedFaces& resolve(const FontObject& font) {
  if (font.faces) return static_cast<const ResolvedFaces&>(*font.faces);
  const LOGFONTW& d = font.description;
  bool bold = wantsBold(d);
  bool monochrome = d.lfQuality != ANTIALIASED_QUALITY;
  FaceFile file = resolveFaceFile(faceName(d), bold);
  int pixelsPerEm = kDefaultPixelsPerEm;
  // A negative height is the em size, so -12 gives 12 pixels. A positive height is a cell height,
  // converted through the file's design ascent plus descent. A height of 0 keeps 12.
  if (d.lfHeight < 0) pixelsPerEm = -d.lfHeight;
  if (d.lfHeight > 0) pixelsPerEm = pixelsPerEmForCellHeight(file, d.lfHeight);
  auto faces = std::make_unique<ResolvedFaces>();
  faces->file = file;
  // Looked up with the same boldness, and found even when the Japanese face is hidden.
  faces->japanese = japaneseFaceFile(bold);
  faces->bold = bold;
  faces->monochrome = monochrome;
  faces->pixelsPerEm = pixelsPerEm;
  faces->primary = &sizedFont(file, pixelsPerEm, bold, monochrome);
  if (faces->japanese)
    faces->fallback = &sizedFont(*faces->japanese, pixelsPerEm, bold, monochrome);
  // The reference is taken before the unique_ptr moves. The object itself stays put, so the
  // reference remains valid.
  const ResolvedFaces& resolved = *faces;
  font.faces = std::move(faces);
  return resolved;
}

}  // namespace

const SizedFont& primaryFont(const FontObject& font) { return *resolve(font).primary; }

const Glyph& fontGlyph(const FontObject& font, char16_t c) {
  const ResolvedFaces& faces = resolve(font);
  const Glyph& glyph = faces.primary->glyph(c);
  // Characters below 0x20 never go to the fallback. When neither face has the character, the
  // primary's missing-glyph box is returned.
  if (glyph.present || c < 0x20 || !faces.fallback) return glyph;
  const Glyph& linked = faces.fallback->glyph(c);
  return linked.present ? linked : glyph;
}

// At a scale the faces are rendered at the scaled em size, always in grey-scale: two-colour
// rendering is the small screen's choice, and at device resolution it would only add stair steps.
const Glyph& deviceGlyph(const FontObject& font, char16_t c, double scale) {
  const ResolvedFaces& faces = resolve(font);
  // Only one scale is remembered. Alternating scales fetch the pair again from sizedFont's cache,
  // but glyphs already rendered are kept there.
  if (faces.deviceScale != scale) {
    // Rounds the scaled em size, so 12 pixels at scale 1.5 gives 18. The result is never below 1.
    int pixelsPerEm = std::max(1, static_cast<int>(std::lround(faces.pixelsPerEm * scale)));
    faces.devicePrimary = &sizedFont(faces.file, pixelsPerEm, faces.bold, false);
    faces.deviceFallback =
        faces.japanese ? &sizedFont(*faces.japanese, pixelsPerEm, faces.bold, false) : nullptr;
    faces.deviceScale = scale;
  }
  const Glyph& glyph = faces.devicePrimary->glyph(c);
  if (glyph.present || c < 0x20 || !faces.deviceFallback) return glyph;
  const Glyph& linked = faces.deviceFallback->glyph(c);
  return linked.present ? linked : glyph;
}

const FontObject& selectedFont(const DeviceContext& dc) {
  if (const FontData* data = findGdiData<FontData>(dc.font)) return *data->font;
  // An invalid selection falls back to the stock system font's FontData.
  return *findGdiData<FontData>(GetStockObject(SYSTEM_FONT))->font;
}

TEXTMETRICW textMetrics(const FontObject& font) {
  const SizedFont& sized = primaryFont(font);
  const SizedFontMetrics& m = sized.metrics;
  TEXTMETRICW tm{};
  tm.tmAscent = m.ascent;
  tm.tmDescent = m.descent;
  tm.tmHeight = m.ascent + m.descent;
  // Internal leading is the cell height above the em size. For example, ascent 11 and descent 3 at
  // 12 pixels per em gives 2.
  tm.tmInternalLeading = tm.tmHeight - sized.pixelsPerEm;
  tm.tmExternalLeading = m.externalLeading;
  tm.tmAveCharWidth = m.averageCharWidth;
  tm.tmMaxCharWidth = m.maxCharWidth;
  // A requested weight of 0 is reported as FW_NORMAL.
  tm.tmWeight = font.description.lfWeight ? font.description.lfWeight : FW_NORMAL;
  tm.tmDigitizedAspectX = 96;
  tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFFFC;
  tm.tmDefaultChar = 0x1F;
  tm.tmBreakChar = 0x20;
  tm.tmItalic = font.description.lfItalic;
  tm.tmUnderlined = font.description.lfUnderline;
  tm.tmStruckOut = font.description.lfStrikeOut;
  tm.tmCharSet = font.description.lfCharSet;
  return tm;
}

HFONT CreateFontIndirectW(const LOGFONTW* description) {
  if (!description) return nullptr;
  GdiObject object;
  // Only the description is stored here; choosing files and sizes waits until the font is first
  // used.
  object.data = FontData{createFontObject(*description)};
  return static_cast<HFONT>(registerGdiObject(std::move(object)));
}

BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* metrics) {
  const DeviceContext* dc = findDeviceContext(hdc);
  // Fails on an unknown DC or a null metrics pointer.
  if (!dc || !metrics) return FALSE;
  *metrics = textMetrics(selectedFont(*dc));
  return TRUE;
}
