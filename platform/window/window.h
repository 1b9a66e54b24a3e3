// The device's window manager: window classes, windows, z-order, the message queue, painting,
// focus, activation, capture, timers and time. Coordinates of top-level windows are screen
// coordinates; those of child windows are relative to the parent's client area. A window has
// no non-client area: its client area is the whole window.
#pragma once

#include "platform/win_types.h"
#include "platform/window/window_types.h"

// Classes. A class is found by (name, instance) first, then among the device's own classes
// (registered with a null instance), so a program class shadows a device class of its name.
// Names compare without regard to ASCII case. Registering an existing (name, instance) fails.
ATOM RegisterClassW(const WNDCLASSW* windowClass);
// Fails while a window of the class exists.
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);
// The arrow cursor only; the device shows no cursor.
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);

// Windows. WS_CHILD windows need a parent and take `menu` as their identifier; other windows
// are top-level, owned by `parent` when given. CW_USEDEFAULT for a top-level window's position
// or size gives the work area's. The title is set from `windowName` before WM_CREATE is sent
// (there is no WM_NCCREATE), then WM_SIZE and WM_MOVE; -1 from WM_CREATE destroys the window
// again and the call returns NULL.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param);
inline HWND CreateWindowW(LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                          int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                          LPVOID param) {
  return CreateWindowExW(0, className, windowName, style, x, y, width, height, parent, menu,
                         instance, param);
}
// Destroys the windows it owns, then sends WM_DESTROY to the window and its descendants (parents
// first) and WM_NCDESTROY (children first). Safe from inside the window's own handlers: the
// handle is dead afterwards and every call with it fails harmlessly.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
// WS_VISIBLE of the window and all its ancestors.
BOOL IsWindowVisible(HWND hwnd);
// WS_DISABLED of the window itself.
BOOL IsWindowEnabled(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
// The parent of a child window, the owner of a top-level one.
HWND GetParent(HWND hwnd);
HWND GetWindow(HWND hwnd, UINT relation);

BOOL ShowWindow(HWND hwnd, int command);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
// HWND_TOPMOST and HWND_NOTOPMOST set and clear WS_EX_TOPMOST of top-level windows; for child
// windows they act as HWND_TOP (the topmost band exists among top-level windows only).
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL GetWindowRect(HWND hwnd, LPRECT rect);
BOOL GetClientRect(HWND hwnd, LPRECT rect);
BOOL ScreenToClient(HWND hwnd, LPPOINT point);
BOOL ClientToScreen(HWND hwnd, LPPOINT point);
// The topmost visible, enabled window at a screen point (hidden and disabled windows are looked
// through); window regions count.
HWND WindowFromPoint(POINT point);

// Window data. Values are pointer-sized, so object addresses fit. Non-negative indexes address
// the class's extra window bytes (a pointer-sized value at that offset).
LONG_PTR GetWindowLongW(HWND hwnd, int index);
LONG_PTR SetWindowLongW(HWND hwnd, int index, LONG_PTR value);
inline LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) { return GetWindowLongW(hwnd, index); }
inline LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
  return SetWindowLongW(hwnd, index, value);
}
LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// WM_SETTEXT / WM_GETTEXT / WM_GETTEXTLENGTH sent to the window.
BOOL SetWindowTextW(HWND hwnd, LPCWSTR text);
int GetWindowTextW(HWND hwnd, LPWSTR buffer, int size);
int GetWindowTextLengthW(HWND hwnd);
// Top-level windows only; a null class or title matches any.
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName);

// Default processing: WM_PAINT validates, WM_ERASEBKGND fills the class background,
// WM_SETTEXT / WM_GETTEXT / WM_GETTEXTLENGTH keep the title, WM_CLOSE destroys, WM_SETREDRAW
// turns the window's painting off and on (on does not repaint by itself), WM_ACTIVATE gives
// the focus to the window activated unless it is already inside it. Everything else: 0.
LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Messages. SendMessageW calls the window procedure at once (re-entrant). The queue hands out
// posted messages first, then the quit message, then input, then WM_PAINT (windows with a
// non-empty update region), then WM_TIMER (due timers). WM_COPYDATA to a window of another copy
// of the program (a handle FindWindowW found there) is carried to that copy, which answers TRUE
// once it took the data (FALSE when it did not answer).
LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Waits until a message is there; 0 for WM_QUIT.
BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// WM_KEYDOWN of a key that types a character posts WM_CHAR: letters (lower case), digits,
// space, Return, Backspace, Tab, Escape.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageW(const MSG* msg);
// The device has no accelerator tables: loading one gives NULL, translating does nothing.
HACCEL LoadAcceleratorsW(HINSTANCE instance, LPCWSTR name);
int TranslateAcceleratorW(HWND hwnd, HACCEL table, LPMSG msg);

// Activation, focus and capture. The foreground window is the active top-level window. A handle
// with its lowest bit set (the way a second copy of a program raises the first) brings the
// window to the front with the windows it owns and activates GetLastActivePopup of it.
BOOL SetForegroundWindow(HWND hwnd);
// Of the window and the windows it owns (directly or through other owned windows), the one active
// most recently that is visible and enabled; the window itself when there is none (or when it was
// active more recently than any of them). NULL for a dead handle.
HWND GetLastActivePopup(HWND hwnd);
HWND GetForegroundWindow();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
// Fails (NULL, focus unchanged) for a window that is disabled or has a disabled ancestor.
// Activates the window's top-level window when it is visible, enabled and not active.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
// Disabling a window takes the focus and the capture from it and its descendants.
BOOL EnableWindow(HWND hwnd, BOOL enable);
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
// High bit set while the key is down, as of the key messages the program has taken.
SHORT GetKeyState(int virtualKey);
// The input method's context of a window (the device has one, shared) and its composition:
// GCS_COMPSTR copies the text being composed into `buffer` (at most `bytes`; with no buffer,
// only its size) and returns its size in bytes; GCS_CURSORPOS returns the cursor (UTF-16 units).
HIMC ImmGetContext(HWND hwnd);
BOOL ImmReleaseContext(HWND hwnd, HIMC context);
LONG ImmGetCompositionStringW(HIMC context, DWORD index, LPVOID buffer, DWORD bytes);
// The last stylus position, screen coordinates.
BOOL GetCursorPos(LPPOINT point);

// Timers. A window timer is (window, identifier); setting it again restarts it. With a null
// window the identifier is chosen by the device. Periods below 10 ms count as 10 ms. WM_TIMER
// is generated when the queue is otherwise empty; with a TIMERPROC, DispatchMessageW calls it.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);
// Device milliseconds (virtual on the headless device).
DWORD GetTickCount();
// Lets `ms` pass. Input arriving meanwhile is queued; due timers fire when messages are next
// retrieved.
void Sleep(DWORD ms);

// Painting. The update region is in client coordinates; WM_PAINT comes while it is not empty.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
// Sends WM_PAINT now if the update region is not empty.
BOOL UpdateWindow(HWND hwnd);
// The DC draws into the window, clipped to the update region and the visible region;
// WM_ERASEBKGND is sent first when an erase is pending. The update region becomes empty.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
// GetDC(NULL) draws anywhere on the screen.
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
// Clips the window's painting and hit-testing to `region` (window coordinates; NULL removes the
// clip). The device takes the handle over: it is deleted here, the caller must not use it again.
int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw);

// The screen.
BOOL SystemParametersInfoW(UINT action, UINT param, LPVOID value, UINT winIni);
// SM_CXSCREEN, SM_CYSCREEN; SM_CXVSCROLL and SM_CYHSCROLL are 13 (the scroll bars of a
// 240 x 320 handheld).
int GetSystemMetrics(int index);

// The program's entry, defined by the program and called by the device once it is set up.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPWSTR commandLine,
                   int showCommand);
