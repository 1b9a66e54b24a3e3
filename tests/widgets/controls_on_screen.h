// A fresh headless device per test with a white parent window, the installed art module
// ("ag.dll" of the install folder), the program's install folder set, and helpers that read
// bitmaps and the screen.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/utf8.h"
#include "module_bitmap.h"
#include "platform/winapi.h"
#include "tests/support/screen.h"
#include "widgets/widgets_state.h"
#include "window_fixture.h"

#ifndef QVDICT_INSTALL_DIR
#error "QVDICT_INSTALL_DIR must name the install folder"
#endif

class ControlTest : public WindowTest {
 public:
  // The parent's top-left corner on the screen.
  static constexpr int kParentLeft = 0;
  static constexpr int kParentTop = 26;
  // The install folder the program would report.
  static constexpr char16_t kInstallDirectory[] = u"\\opt\\qvdict\\";

 protected:
  HWND parent = nullptr;
  HMODULE art = nullptr;

  void SetUp() override {
    WindowTest::SetUp();
    parent = make(kParentLeft, kParentTop, 240, 294);
    paintWith(parent, RGB(255, 255, 255));
    const std::u16string path = fromUtf8(std::string(QVDICT_INSTALL_DIR) + "/ag.dll");
    art = LoadLibraryW(path.c_str());
    ASSERT_NE(art, nullptr) << QVDICT_INSTALL_DIR "/ag.dll";
    qvdict::widgets::widgetsState().installDirectory = kInstallDirectory;
    deviceProcessMessages();
  }

  // Whether the window shows the pixels of `source` at (sourceX, sourceY) over its whole area.
  static ::testing::AssertionResult screenShows(HWND window, HDC source, int sourceX, int sourceY) {
    RECT client{};
    GetClientRect(window, &client);
    for (int y = 0; y < client.bottom; ++y) {
      for (int x = 0; x < client.right; ++x) {
        const POINT at = onScreen(window, x, y);
        const COLORREF expected = GetPixel(source, sourceX + x, sourceY + y);
        if (screenAt(at.x, at.y) != expected) {
          return ::testing::AssertionFailure()
                 << "pixel (" << x << ", " << y << ") of the window is " << std::hex
                 << screenAt(at.x, at.y) << ", not " << expected;
        }
      }
    }
    return ::testing::AssertionSuccess();
  }
};
