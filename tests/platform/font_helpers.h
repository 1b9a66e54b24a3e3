// Fonts and text measuring for the text tests.
#pragma once

#include <string>
#include <string_view>

#include "platform/winapi.h"

inline HFONT makeFont(std::u16string_view face, LONG height, LONG weight = 0,
                      BYTE quality = ANTIALIASED_QUALITY) {
  LOGFONTW description{};
  description.lfHeight = height;
  description.lfWeight = weight;
  description.lfQuality = quality;
  face.copy(description.lfFaceName, LF_FACESIZE - 1);
  return CreateFontIndirectW(&description);
}

// Selects a font into a DC for the scope and deletes it afterwards.
struct SelectedFont {
  HDC dc;
  HFONT font;
  HGDIOBJ previous;
  SelectedFont(HDC d, HFONT f) : dc(d), font(f), previous(SelectObject(d, f)) {}
  ~SelectedFont() {
    SelectObject(dc, previous);
    DeleteObject(font);
  }
  SelectedFont(const SelectedFont&) = delete;
  SelectedFont& operator=(const SelectedFont&) = delete;
};

inline int extent(HDC dc, std::u16string_view text) {
  SIZE size{};
  GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
  return size.cx;
}

inline TEXTMETRICW metrics(HDC dc) {
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  return tm;
}
