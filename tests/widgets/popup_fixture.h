// A fresh headless device per test with the installed art loaded, the pop-up frame's images and
// the titled frame's class set up, and an owner window (also the main window) that logs the stylus
// and key messages it gets; helpers to drive the stylus and to compare the screen with cells of the
// art.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/device/device.h"
#include "platform/winapi.h"
#include "tests/support/input.h"
#include "tests/support/screen.h"
#include "widgets/popup_frame.h"
#include "widgets/titled_frame.h"

class PopupTest : public ::testing::Test {
 public:
  static inline std::vector<UINT> ownerInput;  // stylus and key messages the owner received
  static inline void (*ownerHook)(UINT message, WPARAM wParam) = nullptr;  // sees every message

  static LRESULT CALLBACK ownerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (ownerHook != nullptr) ownerHook(message, wParam);
    switch (message) {
      case WM_LBUTTONDOWN:
      case WM_LBUTTONUP:
      case WM_KEYDOWN: ownerInput.push_back(message); return 0;
      case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        PatBlt(dc, 0, 0, 1000, 1000, BLACKNESS);
        EndPaint(window, &paint);
        return 0;
      }
      default: return DefWindowProcW(window, message, wParam, lParam);
    }
  }

 protected:
  HMODULE agModule = nullptr;
  HMODULE picmainModule = nullptr;
  HWND owner = nullptr;

  void SetUp() override {
    deviceSetUp();
    ownerInput.clear();
    ownerHook = nullptr;
    agModule = LoadLibraryW(u"" QVDICT_INSTALL_DIR "/ag.dll");
    picmainModule = LoadLibraryW(u"" QVDICT_INSTALL_DIR "/picmain.dll");
    ASSERT_NE(agModule, nullptr);
    ASSERT_NE(picmainModule, nullptr);
    WNDCLASSW ownerClass{};
    ownerClass.lpfnWndProc = ownerProcedure;
    ownerClass.hInstance = instance();
    ownerClass.lpszClassName = u"Owner";
    ASSERT_NE(RegisterClassW(&ownerClass), 0);
    // The main window's size once the menu bar is below it: 240 x 268 under the navigation bar.
    owner = CreateWindowExW(0, u"Owner", u"Owner", WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr,
                            instance(), nullptr);
    ASSERT_NE(owner, nullptr);
    qvdict::widgets::registerTitledFrameClass(instance(), owner, agModule);
    qvdict::widgets::loadPopupFrameImages(owner, agModule);
    deviceProcessMessages();
  }

  static HINSTANCE instance() { return GetModuleHandleW(nullptr); }

  static LPARAM positionWord(int x, int y) { return MAKELPARAM(x, y); }

  // True when the w x h block of the screen at (x, y) of the window equals the block at
  // (sourceX, sourceY) of the bitmap.
  static bool screenShows(HWND window, int x, int y, int w, int h, HBITMAP bitmap, int sourceX,
                          int sourceY) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    bool same = true;
    for (int row = 0; row < h && same; ++row) {
      for (int column = 0; column < w && same; ++column) {
        const POINT at = onScreen(window, x + column, y + row);
        same = screenAt(at.x, at.y) == GetPixel(dc, sourceX + column, sourceY + row);
      }
    }
    SelectObject(dc, previous);
    DeleteDC(dc);
    return same;
  }

  HBITMAP artBitmap(HMODULE module, int id) const {
    return static_cast<HBITMAP>(LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, 0));
  }
};
