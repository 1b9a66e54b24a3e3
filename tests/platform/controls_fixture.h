// A host window for the controls on the headless device: it records what the controls tell
// their parent and answers their questions as a program would; input goes in as the stylus and
// the keyboard deliver it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/device/device.h"
#include "platform/gdi/surface.h"
#include "platform/winapi.h"
#include "tests/support/input.h"
#include "tests/support/screen.h"

// The state shared between hostProc, which writes it through GWL_USERDATA, and the tests, which
// read it and set the answers it gives.
struct HostRecord {
  // WM_COMMAND from children: notification code and the child's text at that moment.
  struct Command {
    WORD code;
    // Copied when the command arrives, so later edits to the child do not change what was
    // recorded.
    std::u16string text;
  };
  std::vector<Command> commands;

  // WM_CTLCOLOREDIT answers: colours set on the DC (CLR_INVALID: leave it) and the brush.
  COLORREF editTextColor = CLR_INVALID;
  COLORREF editBackgroundColor = CLR_INVALID;
  HBRUSH editBrush = nullptr;

  // WM_NOTIFY.
  std::vector<UINT> notifications;
  // Counts LVN_GETDISPINFOW requests, each of which is answered with generated text.
  int displayInfoRequests = 0;
  std::vector<int> clickedItems;
  // When empty, NM_CUSTOMDRAW falls through and the procedure returns 0.
  std::function<LRESULT(NMLVCUSTOMDRAW&)> customDraw;

  int count(WORD code) const {
    int n = 0;
    for (const Command& c : commands) n += c.code == code ? 1 : 0;
    return n;
  }
  int countNotifications(UINT code) const {
    int n = 0;
    for (UINT c : notifications) n += c == code ? 1 : 0;
    return n;
  }
};

inline LRESULT CALLBACK hostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null until SetUp stores &host after CreateWindowExW returns, so messages sent during creation
  // go to DefWindowProcW.
  auto* host = reinterpret_cast<HostRecord*>(GetWindowLongW(hwnd, GWL_USERDATA));
  if (host == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_COMMAND: {
      auto child = reinterpret_cast<HWND>(lParam);
      // One unit more than the length leaves room for the terminator; resizing to the count
      // GetWindowTextW returns drops it again. For "abc" the buffer holds 4 units and ends at 3.
      std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(child)) + 1, u'\0');
      text.resize(static_cast<std::size_t>(
          GetWindowTextW(child, text.data(), static_cast<int>(text.size()))));
      host->commands.push_back({HIWORD(wParam), text});
      return 0;
    }
    case WM_CTLCOLOREDIT: {
      auto dc = reinterpret_cast<HDC>(wParam);
      if (host->editTextColor != CLR_INVALID) SetTextColor(dc, host->editTextColor);
      if (host->editBackgroundColor != CLR_INVALID) SetBkColor(dc, host->editBackgroundColor);
      return reinterpret_cast<LRESULT>(host->editBrush);
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      host->notifications.push_back(header->code);
      if (header->code == LVN_GETDISPINFOW) {
        auto* info = reinterpret_cast<NMLVDISPINFOW*>(lParam);
        ++host->displayInfoRequests;
        // Column 0 answers "Row N" and any other column "Gloss N". The digits of the item index
        // are widened one char at a time, and lstrcpynW cuts the text to cchTextMax.
        std::u16string text = (info->item.iSubItem == 0 ? u"Row " : u"Gloss ");
        for (char c : std::to_string(info->item.iItem)) text += static_cast<char16_t>(c);
        lstrcpynW(info->item.pszText, text.c_str(), info->item.cchTextMax);
      } else if (header->code == NM_CUSTOMDRAW && host->customDraw) {
        return host->customDraw(*reinterpret_cast<NMLVCUSTOMDRAW*>(lParam));
      } else if (header->code == NM_CLICK) {
        host->clickedItems.push_back(reinterpret_cast<NMITEMACTIVATE*>(lParam)->iItem);
      }
      return 0;
    }
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

class ControlsTest : public ::testing::Test {
 protected:
  // The device must be set up before the control classes are registered and the host window is
  // created. The host spans 240 pixels across, from the bottom of the navigation bar down to y
  // 320.
  void SetUp() override {
    deviceSetUp();
    registerDeviceControlClasses();
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = hostProc;
    windowClass.hInstance = deviceProgramInstance();
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = u"ControlHost";
    RegisterClassW(&windowClass);
    hostWindow = CreateWindowExW(0, u"ControlHost", u"Host", WS_POPUP | WS_VISIBLE, 0,
                                 kNavigationBarHeight, 240, 320 - kNavigationBarHeight, nullptr,
                                 nullptr, deviceProgramInstance(), nullptr);
    SetWindowLongW(hostWindow, GWL_USERDATA, reinterpret_cast<LONG_PTR>(&host));
    SetForegroundWindow(hostWindow);
    // Delivers the messages queued by showing the window and bringing it to the foreground, so
    // each test starts with an empty queue.
    deviceProcessMessages();
  }
  void TearDown() override {
    DestroyWindow(hostWindow);
    // Fonts and brushes are deleted only after the window and its children are destroyed.
    for (HGDIOBJ object : objects) DeleteObject(object);
  }

  // The default id is 7. EXPECT_NE records a failed creation but still returns the null handle.
  HWND child(LPCWSTR className, DWORD style, int x, int y, int width, int height, int id = 7) {
    HWND hwnd = CreateWindowExW(
        0, className, u"", WS_CHILD | WS_VISIBLE | style, x, y, width, height, hostWindow,
        reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), deviceProgramInstance(), nullptr);
    EXPECT_NE(hwnd, nullptr);
    return hwnd;
  }

  HBRUSH brush(COLORREF color) {
    HBRUSH b = CreateSolidBrush(color);
    objects.push_back(b);
    return b;
  }
  HFONT font(LPCWSTR face, int height, LONG weight = FW_NORMAL) {
    LOGFONTW description{};
    // A negative lfHeight asks GDI for the character height rather than the cell height.
    description.lfHeight = -height;
    description.lfWeight = weight;
    description.lfQuality = NONANTIALIASED_QUALITY;
    // Copies at most LF_FACESIZE - 1 units; the zero-initialised struct supplies the terminator.
    for (int i = 0; face[i] != 0 && i < LF_FACESIZE - 1; ++i) description.lfFaceName[i] = face[i];
    HFONT f = CreateFontIndirectW(&description);
    objects.push_back(f);
    return f;
  }

  // These take client coordinates of hwnd and convert them to screen coordinates with onScreen,
  // because the device takes pen input in screen coordinates.
  static void penDown(HWND hwnd, int x, int y) {
    POINT p = onScreen(hwnd, x, y);
    devicePenDown(p.x, p.y);
  }
  static void penMove(HWND hwnd, int x, int y) {
    POINT p = onScreen(hwnd, x, y);
    devicePenMove(p.x, p.y);
  }
  static void penUp(HWND hwnd, int x, int y) {
    POINT p = onScreen(hwnd, x, y);
    devicePenUp(p.x, p.y);
  }
  // A tap at (x, y) of a window's client area, and the messages it causes.
  static void tap(HWND hwnd, int x, int y) {
    ::tap(onScreen(hwnd, x, y));
    deviceProcessMessages();
  }
  // Paints everything pending now.
  static void repaint(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
  }

  // A pixel of a window's client area, read from the screen.
  static COLORREF pixel(HWND hwnd, int x, int y) { return screenAt(onScreen(hwnd, x, y)); }
  // The rightmost column in the rectangle holding the colour, -1 when none.
  static int rightmostPixel(HWND hwnd, RECT rect, COLORREF color) {
    // Columns are scanned from right to left and each column from top to bottom, so the first hit
    // is the rightmost column. right and bottom are exclusive.
    for (int x = rect.right - 1; x >= rect.left; --x) {
      for (int y = rect.top; y < rect.bottom; ++y) {
        if (pixel(hwnd, x, y) == color) return x;
      }
    }
    return -1;
  }

  // Its address is stored in the host window, and it outlives that window because TearDown
  // destroys the window first.
  HostRecord host;
  HWND hostWindow = nullptr;
  std::vector<HGDIOBJ> objects;
};
