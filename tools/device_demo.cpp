// A tiny program on the device, driven by scripts in the device's tests: a main window with a
// tap counter, a text box that echoes typed characters and a ticker. Escape in the text box
// closes the main window; the program then ends with code 3. Closing it from outside (WM_CLOSE,
// the desktop's close box) ends it with code 0.
#include <string>

#include "platform/winapi.h"

namespace {

// Runs a main window with three children, each a registered class with its own procedure: a
// counter that relabels and recolours itself on each click, a text box that appends typed
// characters, and a ticker advanced by a 100 ms timer. The tap and tick counts, the press time and
// the main window handle are file-level globals that the procedures share. Every class must be
// registered before the main window is created, because its WM_CREATE creates the children. The
// counter is filled with kEvenColor after an even number of taps, including none, and with
// kOddColor after an odd number.
constexpr COLORREF kEvenColor = RGB(0x20, 0x40, 0xC0);
constexpr COLORREF kOddColor = RGB(0xF0, 0x90, 0x10);

HWND mainWindow = nullptr;
int taps = 0;
int ticks = 0;
DWORD pressedAt = 0;

void setText(HWND hwnd, const std::u16string& text) { SetWindowTextW(hwnd, text.c_str()); }

std::u16string number(long value) {
  std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

// Fills the whole client area and then draws the window text centred over it in transparent mode.
// Because every pixel is painted here, the child classes need no background brush and callers can
// invalidate with FALSE. Only the first 63 characters are drawn.
void paintFilled(HWND hwnd, COLORREF fill) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd, &paint);
  RECT client;
  GetClientRect(hwnd, &client);
  HBRUSH brush = CreateSolidBrush(fill);
  FillRect(dc, &client, brush);
  DeleteObject(brush);
  WCHAR text[64];
  int length = GetWindowTextW(hwnd, text, 64);
  SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, text, length, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  EndPaint(hwnd, &paint);
}

LRESULT CALLBACK counterProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
      // Capture makes the matching WM_LBUTTONUP arrive here even when the pointer leaves the
      // counter before the release.
      SetCapture(hwnd);
      pressedAt = GetTickCount();
      return 0;
    case WM_LBUTTONUP: {
      ReleaseCapture();
      ++taps;
      DWORD held = GetTickCount() - pressedAt;
      // Every release counts as a tap, but a press held 500 ms or more shows its length instead.
      // For example, a 700 ms first press shows "held 700" while taps becomes 1, and a quick
      // second press then shows "taps 2".
      setText(hwnd, held >= 500 ? u"held " + number(held) : u"taps " + number(taps));
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    }
    case WM_PAINT: paintFilled(hwnd, taps % 2 ? kOddColor : kEvenColor); return 0;
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

LRESULT CALLBACK echoProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CHAR: {
      WCHAR text[128];
      // At most 126 characters are read, so the new character and its terminator always fit the
      // 128-unit buffer. Once the text holds 127 characters, the read stops at 126, so each
      // further character replaces the last one.
      int length = GetWindowTextW(hwnd, text, 127);
      text[length] = static_cast<WCHAR>(wParam);
      text[length + 1] = 0;
      SetWindowTextW(hwnd, text);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    }
    case WM_KEYDOWN:
      // Destroying the main window also destroys this child, and the main window's WM_DESTROY
      // posts quit code 3.
      if (wParam == VK_ESCAPE) DestroyWindow(mainWindow);
      return 0;
    case WM_LBUTTONDOWN: SetFocus(hwnd); return 0;
    case WM_PAINT: paintFilled(hwnd, RGB(0xFF, 0xFF, 0xFF)); return 0;
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

LRESULT CALLBACK tickerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      setText(hwnd, u"ticks " + number(++ticks));
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_PAINT: paintFilled(hwnd, RGB(0xD0, 0xF0, 0xD0)); return 0;
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

LRESULT CALLBACK mainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      HINSTANCE instance = reinterpret_cast<CREATESTRUCTW*>(lParam)->hInstance;
      CreateWindowExW(0, u"DemoCounter", u"taps 0", WS_CHILD | WS_VISIBLE, 10, 10, 100, 40, hwnd,
                      nullptr, instance, nullptr);
      HWND echo = CreateWindowExW(0, u"DemoEcho", u"", WS_CHILD | WS_VISIBLE, 10, 60, 220, 30, hwnd,
                                  nullptr, instance, nullptr);
      HWND ticker = CreateWindowExW(0, u"DemoTicker", u"ticks 0", WS_CHILD | WS_VISIBLE, 120, 10,
                                    110, 40, hwnd, nullptr, instance, nullptr);
      SetTimer(ticker, 1, 100, nullptr);
      SetFocus(echo);
      return 0;
    }
    // ExitProcess does not return, so no break is needed. WM_DESTROY and its code 3 never run, and
    // the process ends with 0.
    case WM_CLOSE: ExitProcess(0);
    case WM_DESTROY: PostQuitMessage(3); return 0;
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

void registerClass(HINSTANCE instance, LPCWSTR name, WNDPROC proc, HBRUSH background) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = proc;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = background;
  windowClass.lpszClassName = name;
  RegisterClassW(&windowClass);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int showCommand) {
  registerClass(instance, u"DemoMain", mainProc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  registerClass(instance, u"DemoCounter", counterProc, nullptr);
  registerClass(instance, u"DemoEcho", echoProc, nullptr);
  registerClass(instance, u"DemoTicker", tickerProc, nullptr);
  mainWindow =
      CreateWindowExW(0, u"DemoMain", u"Device demo", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
  if (!mainWindow) return 1;
  ShowWindow(mainWindow, showCommand);
  UpdateWindow(mainWindow);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  // After WM_QUIT, wParam holds the code passed to PostQuitMessage.
  return static_cast<int>(msg.wParam);
}
