// Device-level calls (no Win32 counterpart): setting the device up, input injection, running
// messages from tests, screenshots and the program's start. The screen, the backend and the
// hooks below the window manager are in platform/machine/machine.h, included here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/machine/backend.h"
#include "platform/machine/machine.h"
#include "platform/win_types.h"

struct DeviceSetup {
  int width = 240;
  int height = 320;
  // Device pixels per logical pixel (1 or more): the screen and every bitmap hold their pixels at
  // it, text and shapes are drawn at it; the program's coordinates stay logical.
  double scale = 1.0;
};

// Sets the device up afresh: no windows, classes (but the device's own), messages or timers; a
// screen of the given size showing the desktop and the navigation bar; a headless backend with
// virtual time at 0 and no input source. Tests call it before each case.
void deviceSetUp(const DeviceSetup& setup = {});
// Runs the device on another backend (the desktop one) from now on.
void deviceUseBackend(std::unique_ptr<Backend> backend);

// Draws the screen at another scale from now on: the screen and every bitmap are remade at it and
// every window painted again (the desktop window follows its size this way).
void deviceSetScale(double scale);
// Draws the navigation bar again if the foreground window's title or the minute changed (forced:
// always). The device does this whenever the queue goes idle.
void deviceRefreshNavigationBar(bool force = false);
bool deviceSaveScreenshot(const std::string& path);
// The minute the navigation bar's clock shows: on virtual time 09:00 at the start plus the time
// passed (so headless runs draw the same clock every time), on the desktop the local time of day.
// Minutes since midnight; the bar shows them modulo a day.
long deviceClockMinute();

// Input, as the stylus and the keyboard deliver it (screen coordinates). It waits in the queue
// until the program takes it; GetCursorPos reports the position at once. Pen points farther than
// kPenMargin pixels off the screen are taken as on that margin's edge.
void devicePenDown(int x, int y);
void devicePenMove(int x, int y);
void devicePenUp(int x, int y);
void deviceRightDown(int x, int y);
void deviceRightUp(int x, int y);
// The desktop mouse's middle button (WM_MBUTTONDOWN/UP to the window under the point).
void deviceMiddleDown(int x, int y);
void deviceMiddleUp(int x, int y);
void deviceKeyDown(WPARAM virtualKey);
void deviceKeyUp(WPARAM virtualKey);
// The wheel turned by `delta` (WHEEL_DELTA a notch, positive away from the user) with the
// pointer at (x, y): WM_MOUSEWHEEL to the window there.
void deviceWheel(int x, int y, int delta);
// Each UTF-16 unit as WM_CHAR to the focus window, as an input method sends text.
void deviceTypeText(std::u16string_view text);
// The input method's composition (pre-edit) text and its cursor (UTF-16 units into it) changed:
// WM_IME_COMPOSITION to the focus window, which reads them with ImmGetCompositionStringW. An empty
// text ends composing; the committed text comes as deviceTypeText.
void deviceComposeText(std::u16string_view text, int cursor);

// Running messages as a program's loop would, for tests: dispatch everything waiting (posted
// messages, input, paints, due timers) with TranslateMessage; returns how many were dispatched.
// A WM_QUIT is taken and counted, not dispatched.
int deviceProcessMessages();
// Lets `ms` of virtual time pass (headless backend only), dispatching timers as they come due
// and every message in between.
void deviceWait(std::uint32_t ms);

// The device's own window classes ("edit", "SysListView32", "msctls_progress32"), registered
// with a null instance at every set-up. Each control module adds its registration call here.
void registerDeviceClasses();

// The program's main window: the first owner of the active window, else the topmost visible
// window without an owner; NULL when there is none.
HWND deviceProgramWindow();
// The desktop's close box (the window manager's close of the device's window): WM_CLOSE is
// posted to the program's main window, which ends the program as it ends itself. With no window
// to take it, the process ends with code 0.
void deviceCloseProgram();

// The program's icon, which the desktop shows for its window: `width` x `height` pixels
// 0xAARRGGBB, row after row (alpha 0 is transparent). Headless runs keep it and show nothing.
struct DeviceIcon {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};
void deviceSetProgramIcon(DeviceIcon icon);
const DeviceIcon& deviceProgramIcon();

// The program's instance handle, as passed to WinMain.
HINSTANCE deviceProgramInstance();

// The program's start: parses the device options (--headless, --script FILE|-, --screen WxH,
// --without-font NAME, --install-dir DIR, --scale N), sets the device up and runs WinMain; ends
// the process with WinMain's result. Bad options: a message and exit code 2.
int deviceMain(int argc, char** argv);
