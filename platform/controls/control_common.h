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
