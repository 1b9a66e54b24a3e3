// device-gallery --png FILE: draws a page that exercises the device's drawing and text calls
// (pens, shapes, brushes, regions as clips, block transfers, every mapped face at the heights
// the program uses, Japanese text, two-colour against grey-scale text, wrapped text) and writes
// it as a PNG, for a person to look at.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/device/png_writer.h"
#include "platform/gdi/surface_dc.h"
#include "platform/winapi.h"

namespace {

// Draws a fixed sequence of sections onto a white 240 x 1200 surface through a device context from
// createSurfaceDC, then writes the result as a PNG. Each section function takes the y where it
// starts and returns the y below what it drew, so the sections stack without fixed positions. Each
// section creates its own pens, brushes, fonts, regions and bitmaps and must deselect and delete
// them, because main exits with 1 when deviceLiveGdiObjects is not zero. Text colour and
// background mode carry over from one section into the next.
constexpr int kWidth = 240;
constexpr int kHeight = 1200;

HFONT makeFont(std::u16string_view face, int height, bool bold, BYTE quality) {
  LOGFONTW description{};
  // A negative height requests a character height rather than a cell height, and a weight of 0
  // leaves the weight to the font mapper.
  description.lfHeight = -height;
  description.lfWeight = bold ? FW_BOLD : 0;
  description.lfQuality = quality;
  face.copy(description.lfFaceName, LF_FACESIZE - 1);
  return CreateFontIndirectW(&description);
}

void text(HDC dc, int x, int y, std::u16string_view s) {
  ExtTextOutW(dc, x, y, 0, nullptr, s.data(), static_cast<UINT>(s.size()), nullptr);
}

// Draws a line of text in a font made for it; returns the y below it.
int fontLine(HDC dc, int y, std::u16string_view face, int height, bool bold,
             std::u16string_view sample) {
  HFONT font = makeFont(face, height, bold, ANTIALIASED_QUALITY);
  HGDIOBJ previous = SelectObject(dc, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  // The label holds the face's first five letters, "b" when bold, and the height as two digits.
  // For example, bold Tahoma at 13 gives "Tahom b-13 ", and a height of 9 gives "-09"; a height of
  // 100 or more would not fit.
  std::u16string label = std::u16string(face.substr(0, 5)) + u" " +
                         std::u16string(bold ? u"b" : u"") + std::u16string(u"-") +
                         std::u16string(1, static_cast<char16_t>(u'0' + height / 10)) +
                         std::u16string(1, static_cast<char16_t>(u'0' + height % 10)) + u" ";
  text(dc, 4, y, label + std::u16string(sample));
  SelectObject(dc, previous);
  DeleteObject(font);
  return y + metrics.tmHeight;
}

int heading(HDC dc, int y, std::u16string_view title) {
  HFONT font = makeFont(u"Tahoma", 11, true, ANTIALIASED_QUALITY);
  HGDIOBJ previous = SelectObject(dc, font);
  SetTextColor(dc, RGB(255, 255, 255));
  SetBkColor(dc, RGB(0, 0, 128));
  SetBkMode(dc, OPAQUE);
  RECT bar{0, y, kWidth, y + 14};
  // ETO_OPAQUE fills the whole 14-pixel bar across the page width with the navy background colour,
  // not only the area behind the letters.
  ExtTextOutW(dc, 4, y, ETO_OPAQUE, &bar, title.data(), static_cast<UINT>(title.size()), nullptr);
  // Transparent mode and navy text stay set for the following section. The return value leaves a
  // 2-pixel gap below the bar.
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 128));
  SelectObject(dc, previous);
  DeleteObject(font);
  return y + 16;
}

int drawShapes(HDC dc, int y) {
  y = heading(dc, y, u"Pens, shapes, brushes");
  struct PenCase {
    int width;
    COLORREF color;
  };
  int x = 4;
  // Pens step 30 pixels from x = 4, and each draws a diagonal and a vertical line. The last
  // vertical line, at x = 118, ends before the rectangles that start at 124.
  for (PenCase c : {PenCase{1, RGB(0, 0, 0)}, PenCase{1, RGB(255, 0, 0)},
                    PenCase{2, RGB(0, 128, 0)}, PenCase{3, RGB(0, 0, 255)}}) {
    HPEN pen = CreatePen(PS_SOLID, c.width, c.color);
    HGDIOBJ previous = SelectObject(dc, pen);
    MoveToEx(dc, x, y, nullptr);
    LineTo(dc, x + 20, y + 30);
    MoveToEx(dc, x + 24, y, nullptr);
    LineTo(dc, x + 24, y + 30);
    SelectObject(dc, previous);
    DeleteObject(pen);
    x += 30;
  }
  // Rectangles with brushes; a NULL_BRUSH outline over a stripe shows the inside untouched.
  HBRUSH yellow = CreateSolidBrush(RGB(255, 230, 0));
  HGDIOBJ oldBrush = SelectObject(dc, yellow);
  Rectangle(dc, 124, y, 154, y + 30);
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  Rectangle(dc, 158, y, 178, y + 30);
  // The stripe spans 184 to 236, wider than the outline at 190 to 230, so yellow shows both inside
  // and outside the frame.
  RECT stripe{184, y + 10, 236, y + 20};
  FillRect(dc, &stripe, yellow);
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, 190, y, 230, y + 30);
  SelectObject(dc, oldBrush);
  DeleteObject(yellow);
  y += 36;

  // Rounded rectangles: the frame look (grey pen, white brush) and a coloured one.
  HPEN grey = CreatePen(PS_SOLID, 1, RGB(0xC2, 0xC2, 0xC2));
  HGDIOBJ oldPen = SelectObject(dc, grey);
  RoundRect(dc, 4, y, 114, y + 40, 20, 20);
  HBRUSH blue = CreateSolidBrush(RGB(180, 200, 255));
  SelectObject(dc, blue);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  RoundRect(dc, 120, y, 236, y + 40, 12, 12);
  // Selecting a stock brush moves blue out of the DC before it is deleted. The DC is left with the
  // white brush rather than the brush it had on entry.
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  SelectObject(dc, oldPen);
  DeleteObject(grey);
  DeleteObject(blue);
  return y + 46;
}

int drawRegionsAndBlits(HDC dc, int y) {
  y = heading(dc, y, u"XOR region clip, BitBlt, StretchBlt");
  // Two overlapping rectangles combined by XOR and used as clip: the overlap stays white.
  HRGN a = CreateRectRgn(4, y, 64, y + 40);
  HRGN b = CreateRectRgn(34, y + 20, 94, y + 60);
  // XOR keeps the parts of a and b outside their overlap, which spans x 34 to 64 and rows y+20 to
  // y+40. The fill over x 0 to 100 therefore paints only two L shapes and leaves the overlap and
  // the outer corners white.
  CombineRgn(a, a, b, RGN_XOR);
  SelectClipRgn(dc, a);
  HBRUSH green = CreateSolidBrush(RGB(0, 160, 80));
  RECT all{0, y, 100, y + 60};
  FillRect(dc, &all, green);
  SelectClipRgn(dc, nullptr);
  DeleteObject(green);
  DeleteObject(a);
  DeleteObject(b);

  // A 12 x 12 checker drawn in a memory DC, copied once and stretched four times.
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 12, 12);
  HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
  PatBlt(memory, 0, 0, 12, 12, WHITENESS);
  // Rows of 4 x 4 cells start black at x 0, then 4, then 0, giving black squares at the four
  // corners and the centre.
  for (int cy = 0; cy < 12; cy += 4) {
    for (int cx = (cy / 4) % 2 * 4; cx < 12; cx += 8) PatBlt(memory, cx, cy, 4, 4, BLACKNESS);
  }
  // The red pixel lies in the bottom-right black square, so each copy shows which corner is which.
  SetPixel(memory, 11, 11, RGB(255, 0, 0));
  BitBlt(dc, 104, y, 12, 12, memory, 0, 0, SRCCOPY);
  StretchBlt(dc, 124, y, 48, 48, memory, 0, 0, 12, 12, SRCCOPY);
  StretchBlt(dc, 180, y, 56, 12, memory, 0, 0, 12, 12, SRCCOPY);
  SelectObject(memory, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(memory);
  return y + 66;
}

int drawFaces(HDC dc, int y) {
  y = heading(dc, y, u"Faces at the program's heights");
  SetTextColor(dc, RGB(0, 0, 128));
  const int heights[] = {9, 11, 12, 13, 14, 16, 25};
  for (std::u16string_view face : {u"Tahoma", u"Arial", u"Verdana", u"Times New Roman"}) {
    for (int h : heights) {
      if (h == 25 && face != u"Arial") continue;
      y = fontLine(dc, y, face, h, false, u"Dictionary 0123");
    }
    y = fontLine(dc, y, face, 13, true, u"Bold Search");
  }
  // MS Gothic is drawn at every height, including 25, and is bold only at 14.
  for (int h : heights) y = fontLine(dc, y, u"MS Gothic", h, h == 14, u"日本語 かな");
  return y + 2;
}

int drawQualities(HDC dc, int y) {
  y = heading(dc, y, u"Two-colour | grey-scale (x3 below)");
  HFONT mono = makeFont(u"Arial", 13, false, NONANTIALIASED_QUALITY);
  HFONT grey = makeFont(u"Arial", 13, false, ANTIALIASED_QUALITY);
  HGDIOBJ previous = SelectObject(dc, mono);
  SetTextColor(dc, RGB(0, 0, 0));
  text(dc, 4, y, u"Aa wy かな");
  SelectObject(dc, grey);
  text(dc, 124, y, u"Aa wy かな");
  SelectObject(dc, previous);
  DeleteObject(mono);
  DeleteObject(grey);
  // Each call copies the first 38 x 15 pixels of its sample three times larger, 18 pixels below.
  // The source and destination rows do not overlap, and the fonts are no longer needed because the
  // text is already on the page.
  StretchBlt(dc, 4, y + 18, 114, 45, dc, 4, y, 38, 15, SRCCOPY);
  StretchBlt(dc, 124, y + 18, 114, 45, dc, 124, y, 38, 15, SRCCOPY);
  return y + 68;
}

int drawWrapped(HDC dc, int y) {
  y = heading(dc, y, u"DrawTextW: wrapping, centring");
  HFONT font = makeFont(u"Arial", 12, false, ANTIALIASED_QUALITY);
  HGDIOBJ previous = SelectObject(dc, font);
  const char16_t* paragraph =
      u"Type search string in the text box and then press the 'Search' button.\r\n"
      u"Anextraordinarilylongwordthatcannotfit breaks. 日本語のテキストも折り返します。";
  // The zero-height box only measures: DT_CALCRECT keeps the 142-pixel width, sets bottom to the
  // wrapped text's height and draws nothing.
  RECT box{8, y + 2, 150, y + 2};
  DrawTextW(dc, paragraph, -1, &box, DT_CALCRECT | DT_WORDBREAK);
  SetTextColor(dc, RGB(192, 0, 0));
  RECT frame{box.left - 2, box.top - 2, 152, box.bottom + 2};
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, frame.left, frame.top, frame.right, frame.bottom);
  RECT draw{8, y + 2, 150, box.bottom};
  DrawTextW(dc, paragraph, -1, &draw, DT_WORDBREAK);
  RECT centred{158, y + 2, 236, y + 42};
  Rectangle(dc, centred.left, centred.top, centred.right, centred.bottom);
  SetTextColor(dc, RGB(0, 0, 128));
  // Without DT_NOPREFIX the ampersand is not drawn, and the t after it is underlined.
  DrawTextW(dc, u"Cen&tred", -1, &centred, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  SelectObject(dc, previous);
  DeleteObject(font);
  return frame.bottom + 4;
}

int CALLBACK listFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM lParam) {
  auto* names = reinterpret_cast<std::u16string*>(lParam);
  *names += font->lfFaceName;
  *names += u", ";
  // A non-zero return continues the enumeration, so the list ends with a trailing comma and space.
  return 1;
}

int drawFaceList(HDC dc, int y) {
  y = heading(dc, y, u"EnumFontFamiliesW");
  std::u16string names;
  EnumFontFamiliesW(dc, nullptr, listFace, reinterpret_cast<LPARAM>(&names));
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  RECT box{4, y, 236, y + 40};
  return y + DrawTextW(dc, names.c_str(), -1, &box, DT_WORDBREAK) + 4;
}

}  // namespace

int main(int argc, char** argv) {
  std::string png;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc) png = argv[++i];
  }
  if (png.empty()) {
    std::fprintf(stderr, "usage: device-gallery --png FILE\n");
    return 2;
  }
  Surface page(kWidth, kHeight, 0xFFFFFF);
  HDC dc = createSurfaceDC(page, POINT{0, 0}, Region::fromRect(0, 0, kWidth, kHeight));
  SetBkMode(dc, TRANSPARENT);
  int y = 0;
  y = drawShapes(dc, y);
  y = drawRegionsAndBlits(dc, y);
  y = drawFaces(dc, y);
  y = drawQualities(dc, y);
  y = drawWrapped(dc, y);
  y = drawFaceList(dc, y);
  releaseSurfaceDC(dc);
  // Only the rows down to the last section are written, clamped to the page's 1200 rows if the
  // sections run past it.
  y = std::min(y, kHeight);
  if (!writePng(png, kWidth, y, page.pixels.data(), kWidth)) {
    std::fprintf(stderr, "device-gallery: cannot write %s\n", png.c_str());
    return 1;
  }
  std::printf("%d x %d page written; GDI objects still alive: %d\n", kWidth, y,
              deviceLiveGdiObjects());
  // A leftover GDI object fails the run even though the page has already been written.
  return deviceLiveGdiObjects() == 0 ? 0 : 1;
}
