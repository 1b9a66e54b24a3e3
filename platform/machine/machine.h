// The device's low part (no Win32 counterpart): its screen, the backend it runs on and the
// hooks the shell gives the window manager. The window manager stands on it; setting the device
// up, input injection and the program's start are above (platform/device/device.h).
#pragma once

#include "platform/gdi/surface.h"
#include "platform/machine/backend.h"
#include "platform/win_types.h"

// The top rows of the screen belong to the navigation bar (the foreground window's title and a
// clock); windows never show there and taps there go nowhere.
inline constexpr int kNavigationBarHeight = 26;

Surface& deviceScreen();
// The screen below the navigation bar (SPI_GETWORKAREA).
RECT deviceWorkArea();
// What shows where no window is.
inline constexpr COLORREF kDesktopColor = RGB(0xE4, 0xE8, 0xF0);

// Pen points farther than kPenMargin pixels off the screen are taken as on that margin's edge.
inline constexpr int kPenMargin = 1024;

// Hooks for the shell's single-instance rule, which sees the windows of another copy of the
// program: FindWindowW asks `find` when no window here matches; SetForegroundWindow hands a
// handle that is no window here to `raise`, which returns true when the handle was one of its
// own (its answer in *result). Either may be null.
using FindForeignWindowHook = HWND (*)(LPCWSTR className, LPCWSTR windowName);
using RaiseForeignWindowHook = bool (*)(HWND hwnd, BOOL* result);
void deviceSetForeignWindowHooks(FindForeignWindowHook find, RaiseForeignWindowHook raise);
// SendMessageW with WM_COPYDATA to a handle that is no window here goes to `send`, which returns
// true when the handle was one of its own (the receiver's answer in *result). May be null.
struct COPYDATASTRUCT;
using SendForeignDataHook = bool (*)(HWND hwnd, const COPYDATASTRUCT* data, LRESULT* result);
void deviceSetForeignDataHook(SendForeignDataHook send);
// The shell's menu bar opened from the keyboard (DefWindowProcW's WM_SYSCOMMAND SC_KEYMENU):
// `letter` is the lower-case letter typed with Alt, 0 for F10 (the first menu). Returns whether a
// menu of `topLevel` took it. May be null.
using KeyMenuHook = bool (*)(HWND topLevel, WCHAR letter);
void deviceSetKeyMenuHook(KeyMenuHook hook);
// Runs whenever the queue goes idle, before the screen is presented. Hooks outlive deviceSetUp.
void deviceAddIdleHook(void (*hook)());
// True while the device runs on virtual time (the headless backend), false on the desktop.
bool deviceKeepsVirtualTime();

// Ends the run: releases the backend, flushes the output and ends the process with `code`.
[[noreturn]] void deviceEndRun(int code);
// The scale the screen is drawn at (device pixels per logical pixel).
double deviceScale();
