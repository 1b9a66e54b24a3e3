// A white memory bitmap to draw on in tests, read back pixel by pixel.
#pragma once

#include <functional>
#include <string>

#include "platform/winapi.h"

struct Canvas {
  int width;
  int height;
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ previousBitmap;

  Canvas(int w, int h) : width(w), height(h) {
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateCompatibleBitmap(dc, w, h);
    previousBitmap = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, w, h, WHITENESS);
  }
  ~Canvas() {
    SelectObject(dc, previousBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  COLORREF at(int x, int y) const { return GetPixel(dc, x, y); }

  int count(const std::function<bool(COLORREF)>& predicate) const {
    int n = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) n += predicate(at(x, y)) ? 1 : 0;
    }
    return n;
  }
  int countNot(COLORREF color) const {
    return count([color](COLORREF c) { return c != color; });
  }

  // Rows as text, one character per pixel: '.' white, '#' black, '?' anything else.
  std::string picture() const {
    std::string s;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        COLORREF c = at(x, y);
        s += c == 0xFFFFFF ? '.' : (c == 0 ? '#' : '?');
      }
      s += '\n';
    }
    return s;
  }
};
