// Creating and destroying windows; window data, titles and look-up.
#include <algorithm>
#include <cstring>

#include "platform/machine/machine.h"
#include "platform/machine/machine_state.h"
#include "platform/window/window_classes.h"
#include "platform/window/window_state.h"

// Returns null if the class isn't found, the given parent isn't a live window, or WS_CHILD is set
// with no parent. Otherwise it registers the record, puts it at the top of its sibling band, then
// sends WM_CREATE, WM_SIZE and WM_MOVE, and finally shows it if asked.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
  WindowManager& wm = windowManager();
  WindowClass* windowClass = findWindowClass(className, instance);
  if (!windowClass) return nullptr;
  if (parent && !findWindow(parent)) return nullptr;
  bool child = (style & WS_CHILD) != 0;
  if (child && !parent) return nullptr;

  auto window = std::make_unique<Window>();
  // Handles come from a counter that steps by 4: if nextHandle is 0x1000, this window gets 0x1000
  // and the next one 0x1004.
  HWND handle = reinterpret_cast<HWND>(wm.nextHandle);
  wm.nextHandle += 4;
  window->handle = handle;
  window->windowClass = windowClass;
  window->proc = windowClass->proc;
  // The window stays hidden through WM_CREATE; WS_VISIBLE is applied at the end through
  // ShowWindow.
  window->style = style & ~WS_VISIBLE;
  window->exStyle = exStyle;
  window->instance = instance;
  window->extraBytes.assign(static_cast<std::size_t>(windowClass->windowExtra), 0);
  if (child) {
    window->parent = parent;
    // For a child, the menu argument carries its control id, which GWL_ID reads back.
    window->id = reinterpret_cast<LONG_PTR>(menu);
  } else {
    window->owner = topLevelOf(parent);
  }
  // A default position takes the work area's top-left, and a default size takes its size; a child
  // gets zeros. y follows x, and height follows width. For example, a work area of {0, 26, 240,
  // 320} gives x 0, y 26, width 240 and height 294.
  if (x == CW_USEDEFAULT || width == CW_USEDEFAULT) {
    RECT work = child ? RECT{0, 0, 0, 0} : deviceWorkArea();
    if (x == CW_USEDEFAULT) {
      x = work.left;
      y = work.top;
    }
    if (width == CW_USEDEFAULT) {
      width = work.right - work.left;
      height = work.bottom - work.top;
    }
  }
  // Negative sizes clamp to 0, so the rectangle is never inverted: width -5 at x 10 gives right
  // 10.
  window->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
  if (windowName) window->text = windowName;

  // The reference is taken before the unique_ptr moves into the map; the record stays where it is
  // on the heap.
  Window& record = *window;
  wm.windows.emplace(reinterpret_cast<std::uintptr_t>(handle), std::move(window));
  ++windowClass->liveWindows;
  // The window goes into the z-order before WM_CREATE, so its procedure can already find it among
  // its siblings.
  placeInZOrder(record, HWND_TOP);

  CREATESTRUCTW create{
      param,      instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
      windowName, className, exStyle};
  LRESULT created = SendMessageW(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create));
  // The WM_CREATE handler may destroy the window itself. A return of -1 refuses creation, and then
  // the window is destroyed here.
  if (!IsWindow(handle)) return nullptr;
  if (created == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  // Size and position travel as two 16-bit halves, with the size already clamped as in the
  // rectangle.
  SendMessageW(handle, WM_SIZE, 0, MAKELPARAM(std::max(width, 0), std::max(height, 0)));
  SendMessageW(handle, WM_MOVE, 0, MAKELPARAM(x, y));
  if (style & WS_VISIBLE) ShowWindow(handle, SW_SHOW);
  // ShowWindow or the handlers above may have destroyed the window, so it is looked up once more.
  return IsWindow(handle) ? handle : nullptr;
}

namespace {

// WM_NCDESTROY to the children first, then the window; then the records go.
void freeWindowTree(HWND hwnd) {
  WindowManager& wm = windowManager();
  Window* window = findWindow(hwnd);
  if (!window) return;
  // A copy is needed because freeing each child removes it from this very list (siblingsOf returns
  // the parent's children).
  std::vector<HWND> children = window->children;
  for (HWND child : children) freeWindowTree(child);
  SendMessageW(hwnd, WM_NCDESTROY, 0, 0);
  // The WM_NCDESTROY handler may already have freed this window, so it is looked up again.
  window = findWindow(hwnd);
  if (!window) return;
  children = window->children;  // created while being destroyed
  for (HWND child : children) freeWindowTree(child);
  killWindowTimers(hwnd);
  releaseWindowDCs(hwnd);
  purgePostedMessages(hwnd);
  removeFromZOrder(*window);
  // Focus, capture and active are cleared so none of them keeps a handle that is about to go.
  if (wm.focus == hwnd) wm.focus = nullptr;
  if (wm.capture == hwnd) wm.capture = nullptr;
  if (wm.active == hwnd) wm.active = nullptr;
  --window->windowClass->liveWindows;
  // Erasing frees the record, so window is not used after this.
  wm.windows.erase(reinterpret_cast<std::uintptr_t>(hwnd));
}

}  // namespace

BOOL DestroyWindow(HWND hwnd) {
  WindowManager& wm = windowManager();
  Window* window = findWindow(hwnd);
  // The destroying flag makes a second or nested call for the same window return FALSE.
  if (!window || window->destroying) return FALSE;
  std::vector<HWND> subtree = subtreeOf(hwnd);
  // The whole subtree is marked first, so nested calls made from WM_DESTROY handlers are refused
  // and FindWindowW skips these windows.
  for (HWND h : subtree) findWindow(h)->destroying = true;

  std::vector<HWND> owned;
  // Owned top-level windows are collected first, then destroyed, because destroying them edits
  // topLevel.
  for (HWND top : wm.topLevel) {
    if (Window* w = findWindow(top); w && w->owner == hwnd) owned.push_back(top);
  }
  for (HWND o : owned) DestroyWindow(o);

  window = findWindow(hwnd);
  // A visible window is hidden with a before-and-after snapshot, so whatever it uncovers gets
  // repainted.
  if (window && (window->style & WS_VISIBLE)) {
    LayoutSnapshot before = takeLayoutSnapshot();
    window->style &= ~WS_VISIBLE;
    exposeChanges(before);
  }
  dropInputFrom(hwnd);
  activateAnotherWindow(hwnd);

  // WM_DESTROY follows subtreeOf's order, skipping any window some handler has already freed.
  for (HWND h : subtree) {
    if (IsWindow(h)) SendMessageW(h, WM_DESTROY, 0, 0);
  }
  freeWindowTree(hwnd);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return findWindow(hwnd) ? TRUE : FALSE; }

BOOL IsWindowVisible(HWND hwnd) {
  Window* window = findWindow(hwnd);
  return window && effectivelyVisible(*window) ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* window = findWindow(hwnd);
  return window && !(window->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL IsChild(HWND parent, HWND hwnd) {
  // A window is not its own child, and an unknown parent gives FALSE.
  return hwnd != parent && findWindow(parent) && isSameOrDescendant(hwnd, parent) ? TRUE : FALSE;
}

HWND GetParent(HWND hwnd) {
  Window* window = findWindow(hwnd);
  if (!window) return nullptr;
  // A child reports its parent and a top-level window its owner, the same as GWL_HWNDPARENT.
  return window->parent ? window->parent : window->owner;
}

HWND GetWindow(HWND hwnd, UINT relation) {
  Window* window = findWindow(hwnd);
  if (!window) return nullptr;
  if (relation == GW_CHILD) return window->children.empty() ? nullptr : window->children.front();
  if (relation == GW_OWNER) return window->owner;
  const std::vector<HWND>& list = siblingsOf(*window);
  auto it = std::find(list.begin(), list.end(), hwnd);
  switch (relation) {
    case GW_HWNDFIRST: return list.front();
    case GW_HWNDLAST: return list.back();
    // The front of the list is the top of the z-order, so GW_HWNDNEXT gives the window just below,
    // and nothing comes after the last one.
    case GW_HWNDNEXT: return (it == list.end() || it + 1 == list.end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV: return (it == list.end() || it == list.begin()) ? nullptr : *(it - 1);
    default: return nullptr;
  }
}

LONG_PTR GetWindowLongW(HWND hwnd, int index) {
  Window* window = findWindow(hwnd);
  if (!window) return 0;
  switch (index) {
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(window->proc);
    case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(window->instance);
    case GWL_HWNDPARENT:
      return reinterpret_cast<LONG_PTR>(window->parent ? window->parent : window->owner);
    case GWL_ID: return window->id;
    // The style is cast to LONG, so a style with WS_POPUP set reads back as a negative number.
    case GWL_STYLE: return static_cast<LONG>(window->style);
    case GWL_EXSTYLE: return static_cast<LONG>(window->exStyle);
    case GWL_USERDATA: return window->userData;
    default: break;
  }
  // A non-negative index is a byte offset into the extra bytes, and the whole LONG_PTR must fit.
  // With 8 extra bytes and an 8-byte LONG_PTR, only index 0 is valid. memcpy reads at any
  // alignment.
  if (index < 0 || static_cast<std::size_t>(index) + sizeof(LONG_PTR) > window->extraBytes.size())
    return 0;
  LONG_PTR value = 0;
  std::memcpy(&value, window->extraBytes.data() + index, sizeof value);
  return value;
}

LONG_PTR SetWindowLongW(HWND hwnd, int index, LONG_PTR value) {
  Window* window = findWindow(hwnd);
  if (!window) return 0;
  // The old value is read first, so every branch can return it.
  LONG_PTR previous = GetWindowLongW(hwnd, index);
  switch (index) {
    case GWL_WNDPROC:
      // A null procedure is ignored, but the old one is still returned.
      if (value) window->proc = reinterpret_cast<WNDPROC>(value);
      return previous;
    case GWL_ID: window->id = value; return previous;
    case GWL_STYLE: window->style = static_cast<DWORD>(value); return previous;
    case GWL_EXSTYLE: window->exStyle = static_cast<DWORD>(value); return previous;
    case GWL_USERDATA: window->userData = value; return previous;
    case GWL_HINSTANCE: window->instance = reinterpret_cast<HINSTANCE>(value); return previous;
    default: break;
  }
  // An index out of range writes nothing and returns 0.
  if (index < 0 || static_cast<std::size_t>(index) + sizeof(LONG_PTR) > window->extraBytes.size())
    return 0;
  std::memcpy(window->extraBytes.data() + index, &value, sizeof value);
  return previous;
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
  return SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // The buffer is emptied first, so a handler that writes nothing leaves an empty string.
  buffer[0] = 0;
  return static_cast<int>(
      SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND hwnd) {
  return static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
  // Top-level windows are searched from the top of the z-order down, skipping those being
  // destroyed; a null argument matches any value. If none match, the machine's foreign-window hook
  // is tried when one is set.
  for (HWND top : windowManager().topLevel) {
    Window* window = findWindow(top);
    if (!window || window->destroying) continue;
    if (className && !classNameMatches(*window->windowClass, className)) continue;
    if (windowName && window->text != windowName) continue;
    return top;
  }
  FindForeignWindowHook foreign = machine().findForeignWindow;
  return foreign ? foreign(className, windowName) : nullptr;
}
