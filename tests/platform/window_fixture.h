// A fresh device per test, one window class whose procedure logs every message and runs
// per-window handlers, and helpers to read the screen.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/device/device.h"
#include "platform/gdi/region.h"
#include "platform/winapi.h"
#include "tests/support/input.h"
#include "tests/support/screen.h"

struct LoggedMessage {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

class WindowTest : public ::testing::Test {
 public:
  using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

  static inline std::vector<LoggedMessage> log;
  static inline std::map<HWND, Handler> handlers;

  static LRESULT CALLBACK loggingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    log.push_back(LoggedMessage{hwnd, message, wParam, lParam});
    auto it = handlers.find(hwnd);
    if (it != handlers.end()) {
      Handler handler = it->second;  // the handler may replace itself
      if (std::optional<LRESULT> result = handler(hwnd, message, wParam, lParam)) return *result;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }

 protected:
  void SetUp() override {
    deviceSetUp();
    log.clear();
    handlers.clear();
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = loggingProc;
    windowClass.hInstance = instance();
    windowClass.lpszClassName = u"Test";
    ASSERT_NE(RegisterClassW(&windowClass), 0);
  }
  void TearDown() override { handlers.clear(); }

  static HINSTANCE instance() {
    return reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x1000));
  }

  // A top-level pop-up (screen coordinates) or, with a parent, a child window.
  static HWND make(int x, int y, int w, int h, HWND parent = nullptr, DWORD style = WS_VISIBLE,
                   DWORD exStyle = 0, LPCWSTR title = u"") {
    DWORD kind = parent ? WS_CHILD : WS_POPUP;
    return CreateWindowExW(exStyle, u"Test", title, style | kind, x, y, w, h, parent, nullptr,
                           instance(), nullptr);
  }

  // WM_PAINT fills the whole client area with `color`.
  static void paintWith(HWND hwnd, COLORREF color) {
    handlers[hwnd] = [color](HWND h, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (message != WM_PAINT) return std::nullopt;
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(h, &paint);
      RECT client;
      GetClientRect(h, &client);
      HBRUSH brush = CreateSolidBrush(color);
      FillRect(dc, &client, brush);
      DeleteObject(brush);
      EndPaint(h, &paint);
      return 0;
    };
  }

  // The messages of `hwnd` (any window when null) among `kinds`, in order.
  static std::vector<UINT> messagesOf(HWND hwnd, std::initializer_list<UINT> kinds) {
    std::vector<UINT> out;
    for (const LoggedMessage& m : log) {
      if (hwnd && m.hwnd != hwnd) continue;
      for (UINT k : kinds) {
        if (m.message == k) out.push_back(m.message);
      }
    }
    return out;
  }
  static std::vector<LoggedMessage> logged(UINT message) {
    std::vector<LoggedMessage> out;
    for (const LoggedMessage& m : log) {
      if (m.message == message) out.push_back(m);
    }
    return out;
  }
};
