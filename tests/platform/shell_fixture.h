// The shell tests' fixture: a fresh device in a private install folder, the program's menu bar
// resources (menu 102, RCDATA 102 and the label strings, as the program registers them), script
// steps run to their end under virtual time, and screen helpers.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/device.h"
#include "platform/device/device_state.h"
#include "platform/device/headless_backend.h"
#include "platform/device/script.h"
#include "platform/device/script_runner.h"
#include "platform/winapi.h"
#include "tests/support/input.h"
#include "tests/support/screen.h"
#include "tests/support/script.h"

void registerBuiltInScriptCommands();

// The menu bar description as 16-bit words: menu 102, 3 buttons, then per button image -2,
// command, TBSTATE_ENABLED, TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE, label string, 0, sub-menu.
inline std::vector<BYTE> bytesOfWords(const std::vector<int>& words) {
  std::vector<BYTE> bytes;
  for (int word : words) {
    bytes.push_back(static_cast<BYTE>(word & 0xFF));
    bytes.push_back(static_cast<BYTE>((word >> 8) & 0xFF));
  }
  return bytes;
}
inline const std::vector<int> kMenuBarWords = {
    102, 3,                        //
    -2,  40001, 4, 24, 104, 0, 0,  // Tasks
    -2,  40002, 4, 24, 111, 0, 1,  // Options
    -2,  40004, 4, 24, 110, 0, 2,  // About
};

inline void registerProgramMenuResources() {
  deviceRegisterStringTable({{104, u"Tasks"}, {111, u"Options"}, {110, u"About"}});
  deviceRegisterMenu(102, {
                              {u"Tasks",
                               0,
                               MF_POPUP,
                               {{u"Copy Word", 40013},
                                {u"Copy Pronunciation", 40014},
                                {u"", 0, MF_SEPARATOR},
                                {u"Exit", 50006}}},
                              {u"Options",
                               0,
                               MF_POPUP,
                               {{u"Search: Match Whole Word", 40011},
                                {u"Search: Match Case", 40010},
                                {u"Search: Romaji Pronunciation", 40012},
                                {u"", 0, MF_SEPARATOR},
                                {u"Show Romaji Pronuncation", 40009}}},
                              {u"About", 0, MF_POPUP, {{u"About..", 41001}, {u"Help..", 41003}}},
                          });
  deviceRegisterResource(RT_RCDATA, 102, bytesOfWords(kMenuBarWords));
}

class ShellTest : public ::testing::Test {
 public:
  // Messages the main window got: WM_COMMAND identifiers and pen messages.
  static inline std::vector<UINT> commands;
  static inline std::vector<UINT> penMessages;

  static LRESULT CALLBACK mainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) commands.push_back(LOWORD(wParam));
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP) penMessages.push_back(message);
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }

 protected:
  void SetUp() override {
    deviceSetUp();
    registerBuiltInScriptCommands();
    registerShellScriptCommands();
    // A folder of its own, so no other test process shares the single-instance namespace.
    std::string pattern = (std::filesystem::temp_directory_path() / "qv_shell_XXXXXX").string();
    installFolder = mkdtemp(pattern.data());
    deviceSetInstallDirectory(installFolder);
    deviceTakeShellEvents();
    commands.clear();
    penMessages.clear();
    WNDCLASSW mainClass{};
    mainClass.lpfnWndProc = mainProc;
    mainClass.hInstance = GetModuleHandleW(nullptr);
    mainClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    mainClass.lpszClassName = u"ShellTestMain";
    ASSERT_NE(RegisterClassW(&mainClass), 0);
  }
  void TearDown() override {
    deviceUnpublishInstanceWindows();
    std::error_code ignored;
    std::filesystem::remove_all(installFolder, ignored);
  }

  static HWND makeMainWindow() {
    return CreateWindowExW(0, u"ShellTestMain", u"Japanese Dictionary", WS_VISIBLE, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
  }

  static int brightness(COLORREF c) { return std::min({GetRValue(c), GetGValue(c), GetBValue(c)}); }
  // The darkest channel value in a screen rectangle (255: all white).
  static int darkest(const RECT& r) {
    int result = 255;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) result = std::min(result, brightness(screenAt(x, y)));
    }
    return result;
  }
  static int countPixels(const RECT& r, COLORREF color) {
    int count = 0;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) count += screenAt(x, y) == color;
    }
    return count;
  }
  // The open pop-up menu's screen rectangle; empty when none is open.
  static RECT openPopupRect() {
    RECT rect{0, 0, 0, 0};
    HWND popup = FindWindowW(u"PopupMenu", nullptr);
    if (popup && IsWindowVisible(popup)) GetWindowRect(popup, &rect);
    return rect;
  }

  std::string installFolder;
};
