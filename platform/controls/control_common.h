// Pieces the three controls share: where a control keeps its state, how it talks to its
// parent, the handheld's colours, and small drawing helpers.
#pragma once

#include "platform/controls/controls.h"
#include "platform/gdi/gdi.h"
#include "platform/text/text.h"
#include "platform/window/window.h"

namespace controls {

// The controls' look: white ground, grey borders, navy highlight with white text.
inline constexpr COLORREF kWindowColor = RGB(255, 255, 255);
inline constexpr COLORREF kWindowTextColor = RGB(0, 0, 0);
inline constexpr COLORREF kBorderColor = RGB(128, 128, 128);
inline constexpr COLORREF kHighlightColor = RGB(0, 0, 128);
inline constexpr COLORREF kHighlightTextColor = RGB(255, 255, 255);
inline constexpr COLORREF kFaceColor = RGB(192, 192, 192);
inline constexpr COLORREF kTrackColor = RGB(232, 232, 232);

// A control's state lives behind the pointer in its first extra window bytes, so the program is
// free to use GWL_USERDATA and to subclass the control.
inline constexpr int kStateIndex = 0;
inline constexpr int kExtraBytes = sizeof(void*);

template <typename State>
State* stateOf(HWND hwnd) {
  return reinterpret_cast<State*>(GetWindowLongW(hwnd, kStateIndex));
}
inline void setStateOf(HWND hwnd, void* state) {
  SetWindowLongW(hwnd, kStateIndex, reinterpret_cast<LONG_PTR>(state));
}

// The life of a control's state: `make(createStruct)` builds it on the first of WM_NCCREATE and
// WM_CREATE (the window manager may send only WM_CREATE), and WM_NCDESTROY frees it. Returns the
// state for the control's own handling, or null when the message was dealt with here; the
// window procedure then returns `*result`.
template <typename State, typename Make>
State* controlStateFor(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, Make make,
                       LRESULT* result) {
  State* state = stateOf<State>(hwnd);
  if (state == nullptr && (message == WM_NCCREATE || message == WM_CREATE)) {
    setStateOf(hwnd, make(reinterpret_cast<const CREATESTRUCTW*>(lParam)));
  } else if (state != nullptr && message == WM_NCDESTROY) {
    setStateOf(hwnd, nullptr);
    delete state;
  } else if (state != nullptr) {
    return state;
  }
  *result = DefWindowProcW(hwnd, message, wParam, lParam);
  return nullptr;
}

// WM_NOTIFY to the parent, the header filled in from the control.
LRESULT notifyParent(HWND hwnd, NMHDR& header, UINT code);
// WM_COMMAND to the parent: MAKEWPARAM(identifier, code), lParam the control.
void commandParent(HWND hwnd, WORD code);

bool hasStyle(HWND hwnd, DWORD style);

// The font to draw with: the control's, or the system font when it has none.
HFONT fontOrSystem(HFONT font);
// tmHeight of a font (the system font for null), measured on a scratch DC.
int fontHeight(HFONT font);

void fillSolid(HDC hdc, const RECT& rect, COLORREF color);
// A one-pixel frame just inside the rectangle.
void frameSolid(HDC hdc, const RECT& rect, COLORREF color);

// The controls' window procedures (registered by registration.cpp).
WNDPROC editWindowProc();
WNDPROC listViewWindowProc();
WNDPROC progressWindowProc();

// Modifier keys held now.
bool shiftKeyDown();
bool controlKeyDown();

}  // namespace controls
