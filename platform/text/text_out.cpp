// Text colours and modes, ExtTextOutW and the extent calls.
#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/gdi/gdi.h"
#include "platform/gdi/raster.h"
#include "platform/text/text_render.h"

namespace {

// Mixes each of the low three bytes separately, moving the background channel toward the
// foreground by coverage/255 with rounding; the top byte of the result is always 0. For background
// 0, foreground 255 and coverage 128 a channel becomes 0 + (255*128 + 127)/255 = 128.
std::uint32_t blend(std::uint32_t background, std::uint32_t foreground, int coverage) {
  std::uint32_t result = 0;
  for (int shift : {0, 8, 16}) {
    int b = static_cast<int>((background >> shift) & 0xFF);
    int f = static_cast<int>((foreground >> shift) & 0xFF);
    result |= static_cast<std::uint32_t>(b + ((f - b) * coverage + 127) / 255) << shift;
  }
  return result;
}

// Draws a glyph with its pen position at (penX, baseline), in the target's device pixels.
void drawGlyphAt(DeviceContext& dc, const Glyph& glyph, int penX, int baseline,
                 std::uint32_t color) {
  // Glyphs with no coverage bitmap draw nothing.
  if (glyph.coverage.empty()) return;
  // The bitmap's top left is offset from the pen by the glyph's bearings; glyph.top counts upward
  // from the baseline.
  int left = penX + glyph.left;
  int top = baseline - glyph.top;
  Surface& target = *dc.target;
  // Only the parts of the glyph box inside the DC's clip are visited; coverage is indexed back
  // into the box through y - top and x - left, one byte per pixel in rows of glyph.width.
  forEachClippedRect(dc, RECT{left, top, left + glyph.width, top + glyph.rows},
                     [&](const RECT& part) {
                       for (int y = part.top; y < part.bottom; ++y) {
                         const std::uint8_t* row =
                             &glyph.coverage[static_cast<std::size_t>(y - top) * glyph.width];
                         for (int x = part.left; x < part.right; ++x) {
                           int coverage = row[x - left];
                           // Full coverage writes the colour directly, zero leaves the pixel, and
                           // partial coverage blends over what is already there.
                           if (coverage == 255) {
                             target.at(x, y) = color;
                           } else if (coverage > 0) {
                             target.at(x, y) = blend(target.at(x, y), color, coverage);
                           }
                         }
                       }
                     });
}

}  // namespace

int textWidth(const FontObject& font, std::u16string_view text) {
  int width = 0;
  for (char16_t c : text) width += fontGlyph(font, c).advance;
  return width;
}

void drawTextLine(DeviceContext& dc, int x, int y, std::u16string_view text, const RECT* clipRect,
                  const INT* advances) {
  const FontObject& font = selectedFont(dc);
  TEXTMETRICW metrics = textMetrics(font);
  // The clip is restored at the end, so clipRect narrows only this line's drawing.
  Region savedClip = dc.clip;
  if (clipRect) dc.clip = dc.clip.intersected(Region(toSurface(dc, *clipRect)));

  int width = 0;
  // advances, when given, must hold text.size() entries; the same widths drive the background
  // cell, the pen and the underline and strike-out lengths.
  for (std::size_t i = 0; i < text.size(); ++i)
    width += advances ? advances[i] : fontGlyph(font, text[i]).advance;
  // The opaque cell spans the line's width and tmHeight down from y.
  if (dc.backgroundMode == OPAQUE) {
    fillRect(dc, RECT{x, y, x + width, y + metrics.tmHeight}, pixelFromColor(dc.backgroundColor));
  }
  std::uint32_t color = pixelFromColor(dc.textColor);
  int baseline = y + metrics.tmAscent;
  int penX = x;
  const double scale = dc.target->scale;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Glyph& glyph = fontGlyph(font, text[i]);
    // Each glyph starts where the logical pen is, so text is laid out alike at every scale; at
    // a scale its shape is the one rendered at the scaled size.
    POINT pen = toDevicePoint(dc, penX, baseline);
    drawGlyphAt(dc, scale == 1.0 ? glyph : deviceGlyph(font, text[i], scale), pen.x, pen.y, color);
    penX += advances ? advances[i] : glyph.advance;
  }
  // Line thickness is the font's height without internal leading, divided by 14, and at least 1:
  // tmHeight 32 with leading 4 gives 28/14 = 2.
  int lineHeight = std::max(1, static_cast<int>(metrics.tmHeight - metrics.tmInternalLeading) / 14);
  if (font.description.lfUnderline) {
    // The underline starts one unit below the baseline.
    fillRect(dc, RECT{x, baseline + 1, x + width, baseline + 1 + lineHeight}, color);
  }
  if (font.description.lfStrikeOut) {
    // With tmAscent 12 the strike-out sits 4 units above the baseline.
    int middle = baseline - metrics.tmAscent / 3;
    fillRect(dc, RECT{x, middle, x + width, middle + lineHeight}, color);
  }
  dc.clip = std::move(savedClip);
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
  DeviceContext* dc = findDeviceContext(hdc);
  if (!dc) return CLR_INVALID;
  // Only the three colour bytes are stored; the previous colour is returned.
  return std::exchange(dc->textColor, color & 0xFFFFFF);
}

COLORREF GetTextColor(HDC hdc) {
  DeviceContext* dc = findDeviceContext(hdc);
  return dc ? dc->textColor : CLR_INVALID;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
  DeviceContext* dc = findDeviceContext(hdc);
  if (!dc) return CLR_INVALID;
  return std::exchange(dc->backgroundColor, color & 0xFFFFFF);
}

COLORREF GetBkColor(HDC hdc) {
  DeviceContext* dc = findDeviceContext(hdc);
  return dc ? dc->backgroundColor : CLR_INVALID;
}

int SetBkMode(HDC hdc, int mode) {
  DeviceContext* dc = findDeviceContext(hdc);
  // Any mode other than TRANSPARENT or OPAQUE leaves the DC unchanged and returns 0, as an unknown
  // handle does.
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  return std::exchange(dc->backgroundMode, mode);
}

int GetBkMode(HDC hdc) {
  DeviceContext* dc = findDeviceContext(hdc);
  return dc ? dc->backgroundMode : 0;
}

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const INT* lpDx) {
  DeviceContext* dc = findDeviceContext(hdc);
  if (!dc) return FALSE;
  // The rectangle is filled before the text and even when there is no text; it clips the text only
  // with ETO_CLIPPED.
  if (rect && (options & ETO_OPAQUE)) fillRect(*dc, *rect, pixelFromColor(dc->backgroundColor));
  if (text && count > 0) {
    drawTextLine(*dc, x, y, std::u16string_view(text, count),
                 rect && (options & ETO_CLIPPED) ? rect : nullptr, lpDx);
  }
  // Success is reported even when nothing is drawn.
  return TRUE;
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, LPSIZE size) {
  // With fit and partialExtents null, the maxExtent of 0 affects nothing that is returned.
  return GetTextExtentExPointW(hdc, text, count, 0, nullptr, nullptr, size);
}

BOOL GetTextExtentExPointW(HDC hdc, LPCWSTR text, int count, int maxExtent, LPINT fit,
                           LPINT partialExtents, LPSIZE size) {
  const DeviceContext* dc = findDeviceContext(hdc);
  // A negative count or missing text fails; count 0 succeeds with a zero-width extent.
  if (!dc || count < 0 || (count > 0 && !text)) return FALSE;
  const FontObject& font = selectedFont(*dc);
  int extent = 0;
  int fitting = 0;
  // fitting counts the leading characters whose running extent stays within maxExtent; once one
  // overflows, fitting == i never holds again. With advances 5, 5, 5 and maxExtent 12 the extents
  // are 5, 10, 15 and fit becomes 2.
  for (int i = 0; i < count; ++i) {
    extent += fontGlyph(font, text[i]).advance;
    bool fits = extent <= maxExtent;
    if (fits && fitting == i) fitting = i + 1;
    // Without fit every partial extent is written; with fit only those of the fitting characters,
    // 5 and 10 in the example.
    if (partialExtents && (!fit || fitting == i + 1)) partialExtents[i] = extent;
  }
  if (fit) *fit = fitting;
  // The height is the font's tmHeight whatever the text.
  if (size) *size = SIZE{extent, textMetrics(font).tmHeight};
  return TRUE;
}
