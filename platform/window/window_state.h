// The window manager's records (internal to platform/): classes, windows, z-order, the message
// queue, timers, focus, capture and the device contexts handed out for windows. The device has
// one window manager; its whole state is the one WindowManager record.
//
// Windows are found by handle on every use: a window procedure may destroy any window, its own
// included, so no code keeps a Window pointer across a call into a window procedure.
#pragma once

#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/region.h"
#include "platform/window/window.h"

struct WindowClass {
  std::u16string name;
  HINSTANCE instance = nullptr;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int classExtra = 0;
  int windowExtra = 0;
  HICON icon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  ATOM atom = 0;
  int liveWindows = 0;
};

struct Window {
  HWND handle = nullptr;
  WindowClass* windowClass = nullptr;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;  // child windows
  HWND owner = nullptr;   // top-level windows
  HINSTANCE instance = nullptr;
  LONG_PTR id = 0;
  LONG_PTR userData = 0;
  std::vector<unsigned char> extraBytes;
  RECT rect{};  // in the parent's client coordinates; screen coordinates for top-level windows
  std::u16string text;
  std::vector<HWND> children;  // z-order, top first
  Region update;               // client coordinates
  bool erasePending = false;
  std::optional<Region> shape;  // SetWindowRgn, window coordinates
  bool redraw = true;           // WM_SETREDRAW
  bool destroying = false;
  std::uint64_t lastActivated = 0;  // activation count when it last became active; 0: never
};

struct WindowTimer {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  UINT period = 0;
  std::uint64_t due = 0;
  TIMERPROC proc = nullptr;
  std::uint64_t sequence = 0;
};

enum class InputKind {
  PenDown,
  PenMove,
  PenUp,
  RightDown,
  RightUp,
  KeyDown,
  KeyUp,
  Char,
  Wheel,
  Composition,
  MiddleDown,
  MiddleUp
};

// Input waits in the queue as it arrived; it is routed (hit-tested, or sent to the focus) when
// the program takes it, as capture and windows may have changed meanwhile.
struct InputEvent {
  InputKind kind = InputKind::PenMove;
  POINT point{0, 0};  // screen coordinates
  // Virtual key, character, the buttons held (MK_*) for pen events, or the wheel's distance
  // (WHEEL_DELTA a notch, positive away from the user) as a 16-bit two's complement.
  WPARAM code = 0;
  DWORD time = 0;
  // Composition: the input method's text being composed (empty when composing ended); `code` is
  // its cursor (UTF-16 units).
  std::u16string text;
};

struct WindowDC {
  HDC hdc = nullptr;
  HWND hwnd = nullptr;                // null: the screen
  std::optional<Region> paintRegion;  // BeginPaint: the update region taken, screen coordinates
};

struct WindowManager {
  std::list<WindowClass> classes;
  ATOM nextAtom = 0xC000;

  std::map<std::uintptr_t, std::unique_ptr<Window>> windows;
  std::uintptr_t nextHandle = 0x10000;
  std::vector<HWND> topLevel;  // z-order, top first: the topmost band, then the others

  HWND active = nullptr;
  HWND focus = nullptr;
  HWND capture = nullptr;
  bool activating = false;
  std::uint64_t activations = 0;  // windows activated so far (Window::lastActivated)

  POINT cursor{0, 0};
  WPARAM buttons = 0;       // MK_LBUTTON / MK_RBUTTON held, as injected
  bool keysDown[256] = {};  // as of the key messages taken
  // The input method's composition as of the WM_IME_COMPOSITION taken last, and its cursor.
  std::u16string composition;
  int compositionCursor = 0;

  std::deque<MSG> posted;
  std::deque<InputEvent> input;
  bool quitPosted = false;
  int quitCode = 0;

  std::vector<WindowTimer> timers;
  std::uint64_t timerSequence = 0;
  UINT_PTR nextThreadTimerId = 1;

  std::vector<WindowDC> dcs;
};

WindowManager& windowManager();
// Drops every window, class, message, timer and device context without sending anything.
void resetWindowManager();

Window* findWindow(HWND hwnd);
// The top-level window a window belongs to (itself when top-level); null for a dead handle.
HWND topLevelOf(HWND hwnd);
// `hwnd` is `ancestor` or lies inside it.
bool isSameOrDescendant(HWND hwnd, HWND ancestor);
// The window and its descendants, parents first.
std::vector<HWND> subtreeOf(HWND hwnd);
bool hasDisabledAncestorOrSelf(const Window& window);

// Geometry and z-order (zorder.cpp).
RECT screenRectOf(const Window& window);
POINT clientOriginOf(const Window& window);
std::vector<HWND>& siblingsOf(const Window& window);
// Puts the window into its sibling list: at the top of its band (HWND_TOP, HWND_TOPMOST), at
// the bottom (HWND_BOTTOM) or right below `insertAfter`.
void placeInZOrder(Window& window, HWND insertAfter);
void removeFromZOrder(Window& window);
// Raises a top-level window to the top of its band, the windows it owns above it.
void raiseTopLevel(HWND hwnd);
bool effectivelyVisible(const Window& window);
// Where the window shows on the screen: its rectangle within every ancestor, minus the visible
// siblings above it and above each ancestor, minus the navigation bar, within its window region
// and its ancestors'. Without its own children when `withoutChildren`. Screen coordinates.
Region visibleRegionOf(const Window& window, bool withoutChildren);
// The window that pen input at a screen point goes to (without capture): hidden and disabled
// child windows are looked through; a disabled top-level window swallows the point (null).
HWND windowAtPoint(POINT screenPoint);

// What is on screen before a change of windows; after the change, exposeChanges invalidates the
// windows that became visible (moved or resized windows as a whole) and fills uncovered screen
// with the desktop colour. With `invalidate` false only the device contexts are brought up to date.
struct LayoutSnapshot {
  std::map<HWND, std::pair<RECT, Region>> windows;
  Region desktop;
};
LayoutSnapshot takeLayoutSnapshot();
void exposeChanges(const LayoutSnapshot& before, bool invalidate = true);

// Painting (painting.cpp).
void invalidateClientRegion(Window& window, const Region& clientRegion, bool erase);
bool paintingEnabled(const Window& window);
// The first window (z-order from the top, parents before children) with a non-empty update
// region that can paint.
HWND windowNeedingPaint(HWND filter);
// Recomputes the visible regions of the window DCs handed out.
void refreshWindowDCs();
void releaseWindowDCs(HWND hwnd);

// Activation and focus (focus.cpp).
void activateWindow(HWND hwnd, WORD how, bool raise);
// The active window is going away (hidden or destroyed): activate its owner or the topmost
// other window that can be active.
void activateAnotherWindow(HWND leaving);
// A window and its descendants leave: the focus and the capture inside them are dropped.
void dropInputFrom(HWND hwnd);

// Messages (messages.cpp).
bool anythingWaiting();
// Takes the next message for GetMessageW / PeekMessageW.
bool takeMessage(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool remove);
bool messageMatches(HWND hwnd, UINT message, HWND filter, UINT filterMin, UINT filterMax);
void purgePostedMessages(HWND hwnd);

// Timers (timers.cpp).
std::optional<std::uint64_t> nextTimerDue(HWND filter);
bool takeDueTimer(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool remove);
void killWindowTimers(HWND hwnd);

// Input (input.cpp).
void queueInput(InputKind kind, POINT point, WPARAM code);
// The input method's composition changed: WM_IME_COMPOSITION to the focus window when taken.
void queueComposition(std::u16string_view text, int cursor);
// Turns the input at the front into a message; false when it goes nowhere (it is dropped).
bool routeInput(const InputEvent& event, MSG* msg, bool remove);
