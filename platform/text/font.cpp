// Creating fonts and resolving them to sized FreeType fonts.
#include "platform/text/font.h"

#include <cstring>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/objects.h"

namespace {

constexpr int kDefaultPixelsPerEm = 12;

std::u16string_view faceName(const LOGFONTW& description) {
  std::size_t length = 0;
  while (length < LF_FACESIZE && description.lfFaceName[length] != 0) ++length;
  return std::u16string_view(description.lfFaceName, length);
}

bool wantsBold(const LOGFONTW& description) { return description.lfWeight >= FW_SEMIBOLD; }

void resolve(const FontObject& font) {
  if (font.primary) return;
  const LOGFONTW& d = font.description;
  bool bold = wantsBold(d);
  bool monochrome = d.lfQuality != ANTIALIASED_QUALITY;
  FaceFile file = resolveFaceFile(faceName(d), bold);
  int pixelsPerEm = kDefaultPixelsPerEm;
  if (d.lfHeight < 0) pixelsPerEm = -d.lfHeight;
  if (d.lfHeight > 0) pixelsPerEm = pixelsPerEmForCellHeight(file, d.lfHeight);
  font.primary = &sizedFont(file, pixelsPerEm, bold, monochrome);
  if (auto japanese = japaneseFaceFile(bold)) font.fallback = &sizedFont(*japanese, pixelsPerEm, bold, monochrome);
}

}  // namespace

std::shared_ptr<const FontObject> createFontObject(const LOGFONTW& description) {
  auto font = std::make_shared<FontObject>();
  font->description = description;
  return font;
}

LOGFONTW systemFontDescription() {
  LOGFONTW description{};
  description.lfHeight = -12;
  description.lfWeight = FW_BOLD;
  std::u16string_view name = u"Tahoma";
  std::copy(name.begin(), name.end(), description.lfFaceName);
  return description;
}

const SizedFont& primaryFont(const FontObject& font) {
  resolve(font);
  return *font.primary;
}

const Glyph& fontGlyph(const FontObject& font, char16_t c) {
  resolve(font);
  const Glyph& glyph = font.primary->glyph(c);
  if (glyph.present || c < 0x20 || !font.fallback) return glyph;
  const Glyph& linked = font.fallback->glyph(c);
  return linked.present ? linked : glyph;
}

const FontObject& selectedFont(const DeviceContext& dc) {
  if (const FontData* data = findGdiData<FontData>(dc.font)) return *data->font;
  return *findGdiData<FontData>(GetStockObject(SYSTEM_FONT))->font;
}

TEXTMETRICW textMetrics(const FontObject& font) {
  const SizedFont& sized = primaryFont(font);
  const SizedFontMetrics& m = sized.metrics;
  TEXTMETRICW tm{};
  tm.tmAscent = m.ascent;
  tm.tmDescent = m.descent;
  tm.tmHeight = m.ascent + m.descent;
  tm.tmInternalLeading = tm.tmHeight - sized.pixelsPerEm;
  tm.tmExternalLeading = m.externalLeading;
  tm.tmAveCharWidth = m.averageCharWidth;
  tm.tmMaxCharWidth = m.maxCharWidth;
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
  object.data = FontData{createFontObject(*description)};
  return static_cast<HFONT>(registerGdiObject(std::move(object)));
}

BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* metrics) {
  const DeviceContext* dc = findDeviceContext(hdc);
  if (!dc || !metrics) return FALSE;
  *metrics = textMetrics(selectedFont(*dc));
  return TRUE;
}
