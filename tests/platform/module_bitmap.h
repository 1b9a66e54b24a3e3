// A bitmap of a resource module selected into a memory DC, to read its pixels in tests.
#pragma once

#include "platform/winapi.h"

struct ModuleBitmap {
  HBITMAP bitmap = nullptr;
  HDC dc = nullptr;
  HGDIOBJ previous = nullptr;
  int width = 0;
  int height = 0;

  // Empty (no bitmap, sizes 0) when the module has no such bitmap.
  ModuleBitmap(HMODULE module, int id) {
    bitmap = static_cast<HBITMAP>(
        LoadImageW(module, MAKEINTRESOURCEW(static_cast<WORD>(id)), IMAGE_BITMAP, 0, 0, 0));
    if (bitmap == nullptr) return;
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    width = info.bmWidth;
    height = info.bmHeight;
    dc = CreateCompatibleDC(nullptr);
    previous = SelectObject(dc, bitmap);
  }
  ~ModuleBitmap() {
    if (dc != nullptr) {
      SelectObject(dc, previous);
      DeleteDC(dc);
    }
    if (bitmap != nullptr) DeleteObject(bitmap);
  }
  ModuleBitmap(const ModuleBitmap&) = delete;
  ModuleBitmap& operator=(const ModuleBitmap&) = delete;

  COLORREF at(int x, int y) const { return GetPixel(dc, x, y); }
  // Whether columns a and b hold the same pixels from top to bottom (exclusive).
  bool sameColumn(int a, int b, int top, int bottom) const {
    for (int y = top; y < bottom; ++y) {
      if (at(a, y) != at(b, y)) return false;
    }
    return true;
  }
};
