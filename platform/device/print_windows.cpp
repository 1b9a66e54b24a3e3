// The window tree as text (print-windows).
#include <string>

#include "common/utf8.h"
#include "platform/device/script.h"
#include "platform/window/window_state.h"

namespace {

// Depth-first: a window's line comes before those of its children, each level indented two more
// blanks.
void describe(HWND hwnd, int depth, std::string& out) {
  Window* window = findWindow(hwnd);
  if (!window) return;
  // One unit more than the length leaves room for the terminator; the string is then cut to the
  // count actually copied.
  int length = GetWindowTextLengthW(hwnd);
  std::u16string text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, u'\0');
  int got = GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
  // Looked up again because GetWindowTextW sends WM_GETTEXT to the window's own procedure, which
  // may destroy the window.
  window = findWindow(hwnd);
  if (!window) return;
  RECT r = screenRectOf(*window);
  out += std::string(static_cast<std::size_t>(depth) * 2, ' ');
  out += "class=\"" + toUtf8(window->windowClass->name) + "\" text=\"" + toUtf8(text) +
         "\" rect=" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
         std::to_string(r.right) + "," + std::to_string(r.bottom) +
         " visible=" + (IsWindowVisible(hwnd) ? "1" : "0") +
         " enabled=" + (IsWindowEnabled(hwnd) ? "1" : "0") +
         " focus=" + (GetFocus() == hwnd ? "1" : "0") + "\n";
  // The child list is copied so that windows created or destroyed during the recursion do not
  // disturb this loop.
  std::vector<HWND> children = window->children;
  for (HWND child : children) describe(child, depth + 1, out);
}

}  // namespace

std::string describeWindows() {
  std::string out;
  // Copied for the same reason as the child list.
  std::vector<HWND> topLevel = windowManager().topLevel;
  for (HWND top : topLevel) describe(top, 0, out);
  return out;
}
