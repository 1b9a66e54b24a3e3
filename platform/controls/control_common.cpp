/*
 * The out-of-line helpers the controls share: telling the parent about events, testing style bits,
 * picking and measuring fonts, painting solid fills and frames, and reading modifier keys. The
 * identifier sent to the parent is read from GWL_ID on each call, so a changed identifier takes
 * effect at once. No helper keeps state between calls.
 */
#include "platform/controls/control_common.h"

namespace controls {

// The header is filled in before the parent check, so the caller's record holds handle, identifier
// and code even when there is no parent and 0 is returned.
LRESULT notifyParent(HWND hwnd, NMHDR& header, UINT code) {
  header.hwndFrom = hwnd;
  header.idFrom = static_cast<UINT_PTR>(GetWindowLongW(hwnd, GWL_ID));
  header.code = code;
  HWND parent = GetParent(hwnd);
  if (parent == nullptr) return 0;
  return SendMessageW(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

// Only the identifier's low word fits in wParam beside the code.
void commandParent(HWND hwnd, WORD code) {
  HWND parent = GetParent(hwnd);
  if (parent == nullptr) return;
  auto id = static_cast<std::uintptr_t>(GetWindowLongW(hwnd, GWL_ID));
  SendMessageW(parent, WM_COMMAND, MAKEWPARAM(LOWORD(id), code), reinterpret_cast<LPARAM>(hwnd));
}

bool hasStyle(HWND hwnd, DWORD style) {
  return (static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & style) == style;
}

HFONT fontOrSystem(HFONT font) {
  return font != nullptr ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

int fontHeight(HFONT font) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, fontOrSystem(font));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  // The previous object goes back into the DC before it is deleted, so the font is not left
  // selected in it.
  SelectObject(dc, old);
  DeleteDC(dc);
  // A failed GetTextMetricsW leaves the record zeroed, so this still gives 1, never 0.
  return metrics.tmHeight > 0 ? metrics.tmHeight : 1;
}

void fillSolid(HDC hdc, const RECT& rect, COLORREF color) {
  // An empty or inverted rectangle returns before a brush is made.
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(hdc, &rect, brush);
  DeleteObject(brush);
}

// The four edges overlap at the corners; for {0,0,10,5} the rows are y 0 and 4 and the columns x 0
// and 9.
void frameSolid(HDC hdc, const RECT& rect, COLORREF color) {
  fillSolid(hdc, {rect.left, rect.top, rect.right, rect.top + 1}, color);
  fillSolid(hdc, {rect.left, rect.bottom - 1, rect.right, rect.bottom}, color);
  fillSolid(hdc, {rect.left, rect.top, rect.left + 1, rect.bottom}, color);
  fillSolid(hdc, {rect.right - 1, rect.top, rect.right, rect.bottom}, color);
}

// The high bit of GetKeyState means held now; the low bit is only the toggle state.
bool shiftKeyDown() { return (GetKeyState(static_cast<int>(VK_SHIFT)) & 0x8000) != 0; }
bool controlKeyDown() { return (GetKeyState(static_cast<int>(VK_CONTROL)) & 0x8000) != 0; }

}  // namespace controls
