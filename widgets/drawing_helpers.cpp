#include "widgets/drawing_helpers.h"

#include <algorithm>

#include "widgets/program_files.h"

namespace qvdict::widgets {

namespace {

struct TextStyle {
  LPCWSTR face;  // null: the platform's face
  bool bold;
};

constexpr TextStyle kTextStyles[] = {
    {u"Verdana", false}, {u"Times New Roman", false},
    {u"Tahoma", true},   {u"Tahoma", false},
    {u"Tahoma", true},   {nullptr, false},
    {nullptr, false},    {nullptr, false},
    {nullptr, false},    {u"Arial", false},
    {u"Verdana", true},  {u"Times New Roman", true},
};
constexpr int kShadowedStyle = 2;
constexpr int kSilverStyle = 9;
constexpr int kFallbackStyle = 5;

int textLength(LPCWSTR text) {
  int length = 0;
  while (text[length] != 0) ++length;
  return length;
}

}  // namespace

SIZE textExtent(HDC dc, LPCWSTR text, int count) {
  SIZE size{};
  GetTextExtentExPointW(dc, text, count, 0, nullptr, nullptr, &size);
  return size;
}

int textWidth(HDC dc, LPCWSTR text, int count) { return textExtent(dc, text, count).cx; }

HFONT createLibraryFont(LPCWSTR face, int pixelHeight, bool bold, BYTE quality, BYTE charSet) {
  LOGFONTW description{};
  description.lfHeight = -pixelHeight;
  if (bold) description.lfWeight = FW_BOLD;
  description.lfQuality = quality;
  description.lfCharSet = charSet;
  if (face != nullptr) {
    for (int i = 0; i < LF_FACESIZE - 1 && face[i] != 0; ++i) description.lfFaceName[i] = face[i];
  }
  return CreateFontIndirectW(&description);
}

void fillLinedBackground(HDC dc, int x, int y, int width, int height, bool dark) {
  PatBlt(dc, x, y, width, height, WHITENESS);
  HPEN pen = CreatePen(PS_SOLID, 1, dark ? kDarkLineGrey : kPaleLineGrey);
  SelectObject(dc, pen);
  for (int row = y; row <= y + height; row += 2) {
    MoveToEx(dc, x, row, nullptr);
    LineTo(dc, x + width, row);
  }
  SelectObject(dc, GetStockObject(BLACK_PEN));
  DeleteObject(pen);
}

void drawStyledText(HDC dc, int x, int y, LPCWSTR text, int height, int style, bool enabled) {
  if (style < 0 || style > 11) style = kFallbackStyle;
  const TextStyle& textStyle = kTextStyles[style];
  SetBkMode(dc, TRANSPARENT);
  HFONT font = createLibraryFont(textStyle.face, height, textStyle.bold, ANTIALIASED_QUALITY);
  SelectObject(dc, font);
  const int length = textLength(text);
  if (style == kShadowedStyle && enabled) {
    SetTextColor(dc, kSilver);
    ExtTextOutW(dc, x + 4, y + 2, 0, nullptr, text, length, nullptr);
  }
  SetTextColor(dc, enabled ? kNavy : kDarkLineGrey);
  if (style == kSilverStyle) SetTextColor(dc, kSilver);
  // The text is drawn twice at the same place on purpose. DrawTextW lays it out line by line (a
  // line break starts a new line); ExtTextOutW then draws it once more on one line. With a
  // transparent background the second pass lays the anti-aliased edge pixels over the first, so
  // a one-line text comes out heavier and darker than a single pass would draw it.
  RECT area{x + 2, y, 1000, 1000};
  DrawTextW(dc, text, length, &area, DT_LEFT | DT_TOP);
  ExtTextOutW(dc, x + 2, y, 0, nullptr, text, length, nullptr);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

int fitTextWithDots(HDC dc, int maxWidth, LPWSTR text) {
  const int length = textLength(text);
  if (textWidth(dc, text, length) <= maxWidth) return 0;
  const int dotsWidth = textWidth(dc, u"..", 2);
  for (int n = 5; n < length; ++n) {
    if (textWidth(dc, text, n) + dotsWidth <= maxWidth) continue;
    text[n - 1] = u'.';
    text[n] = u'.';
    text[n + 1] = 0;
    return 1;
  }
  return 0;
}

void playSound(int soundNumber) {
  WCHAR relativeName[kPathSize];
  wsprintfW(relativeName, u"res/%d.wav", soundNumber);
  // The directory and the name together are cut to the buffer, never written past it.
  WCHAR path[kPathSize];
  programFilePath(relativeName, path);
  sndPlaySoundW(path, SND_ASYNC);
}

}  // namespace qvdict::widgets
