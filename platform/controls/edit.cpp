// The "edit" window procedure: text and selection messages, change notifications.
#include <algorithm>

#include "platform/controls/edit_state.h"

namespace controls {

namespace {

// Any value outside 0..length, negative ones included, goes to the end of the text rather than to
// 0. For example, with "abc" (length 3), -5 gives 3, 7 gives 3 and 2 stays 2.
int clampPosition(const EditState& state, LPARAM value) {
  auto size = static_cast<int>(state.text.size());
  if (value < 0 || value > size) return size;
  return static_cast<int>(value);
}

// The background is not erased (FALSE) because paintEdit fills the whole client area with the
// ground brush itself.
void invalidate(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

// Cuts `insert` to the room the limit leaves once the selection is replaced, telling the parent
// EN_MAXTEXT when it had to cut.
void cutToLimit(HWND hwnd, const EditState& state, std::u16string_view& insert) {
  // The room is the limit minus the current length, plus the selected characters that the
  // replacement frees. For example, limit 10, text 8 and a 2-character selection give room 4, so a
  // 6-character insert is cut to 4. The room goes negative when the text is already longer than a
  // lowered limit; max(0, room) then empties the insert.
  int room = state.limit - static_cast<int>(state.text.size()) +
             (selectionEnd(state) - selectionStart(state));
  if (static_cast<int>(insert.size()) <= room) return;
  insert = insert.substr(0, std::max(0, room));
  commandParent(hwnd, EN_MAXTEXT);
}

// The change is made; the parent hears EN_UPDATE before it shows and EN_CHANGE after.
void announceChange(HWND hwnd, EditState& state) {
  state.modified = true;
  // The window manager's copy of the title follows the text.
  DefWindowProcW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(state.text.c_str()));
  measureText(state);
  scrollToCaret(hwnd, state);
  // The parent's EN_UPDATE handler may destroy the control, so nothing more is painted or sent
  // once the window is gone.
  commandParent(hwnd, EN_UPDATE);
  if (!IsWindow(hwnd)) return;
  invalidate(hwnd);
  // This paints at once, so the new text shows before the parent hears EN_CHANGE.
  UpdateWindow(hwnd);
  commandParent(hwnd, EN_CHANGE);
}

void replaceSelection(HWND hwnd, EditState& state, std::u16string_view insert) {
  int start = selectionStart(state);
  // With nothing to remove and nothing to insert, the parent gets no notifications. No limit or
  // read-only test is made here, so callers do that first.
  if (insert.empty() && start == selectionEnd(state)) return;
  state.text.replace(start, selectionEnd(state) - start, insert);
  // The selection collapses to just after the inserted text. For example, "hello" with 1..3
  // selected and "XY" inserted becomes "hXYlo" with the caret at 3.
  state.anchor = state.caret = start + static_cast<int>(insert.size());
  announceChange(hwnd, state);
}

// The caller's text replaces everything, with no length limit applied. The parent is notified even
// when the text is the same, and the modified flag is cleared after announceChange sets it, so
// setting text this way never counts as an edit.
LRESULT setText(HWND hwnd, EditState& state, LPCWSTR text) {
  state.text = text != nullptr ? std::u16string(text) : std::u16string();
  state.anchor = state.caret = 0;
  state.scrollX = 0;
  announceChange(hwnd, state);
  state.modified = false;
  return TRUE;
}

// The size counts WCHARs including the terminator, so at most size - 1 are copied. For example,
// size 4 with "hello" writes "hel" plus the terminator and returns 3. A null buffer or a size of 0
// writes nothing.
LRESULT getText(const EditState& state, WPARAM size, LPARAM buffer) {
  auto* out = reinterpret_cast<WCHAR*>(buffer);
  if (out == nullptr || size == 0) return 0;
  std::size_t count = std::min<std::size_t>(state.text.size(), size - 1);
  std::copy_n(state.text.data(), count, out);
  out[count] = 0;
  return static_cast<LRESULT>(count);
}

// Either output pointer may be null. The return packs the start in the low word and the end in the
// high word. When either value exceeds 0xFFFF the return is -1, while the pointers still get the
// full values.
LRESULT getSelection(const EditState& state, WPARAM startOut, LPARAM endOut) {
  auto start = static_cast<DWORD>(selectionStart(state));
  auto end = static_cast<DWORD>(selectionEnd(state));
  if (auto* p = reinterpret_cast<DWORD*>(startOut)) *p = start;
  if (auto* p = reinterpret_cast<DWORD*>(endOut)) *p = end;
  if (start > 0xFFFF || end > 0xFFFF) return -1;
  return static_cast<LRESULT>(MAKELONG(static_cast<int>(start), static_cast<int>(end)));
}

// EM_SETSEL: start -1 drops the selection (the caret stays); end -1 means the text's end.
void setSelection(HWND hwnd, EditState& state, WPARAM start, LPARAM end) {
  // The value goes through int, so a WPARAM of 0xFFFFFFFF compares equal to -1. EM_SETSEL(0, -1)
  // selects everything, because clampPosition sends -1 to the end. Start becomes the anchor and
  // end becomes the caret.
  auto signedStart = static_cast<LPARAM>(static_cast<int>(start));
  if (signedStart == -1) {
    moveCaret(hwnd, state, state.caret, false);
    return;
  }
  state.anchor = clampPosition(state, signedStart);
  moveCaret(hwnd, state, clampPosition(state, static_cast<int>(end)), true);
}

// The low word is the left margin and the high word the right; only the sides flagged in `which`
// change. With EC_USEFONTINFO, both sides become lineHeight / 6, at least 1: 16 gives 2, and 5
// gives 1.
void setMargins(HWND hwnd, EditState& state, WPARAM which, LPARAM margins) {
  int left = LOWORD(static_cast<std::uintptr_t>(margins));
  int right = HIWORD(static_cast<std::uintptr_t>(margins));
  if (which == EC_USEFONTINFO) {
    left = right = std::max(1, state.lineHeight / 6);
    which = EC_LEFTMARGIN | EC_RIGHTMARGIN;
  }
  if (which & EC_LEFTMARGIN) state.leftMargin = left;
  if (which & EC_RIGHTMARGIN) state.rightMargin = right;
  scrollToCaret(hwnd, state);
  invalidate(hwnd);
}

void setFont(HWND hwnd, EditState& state, WPARAM font, LPARAM redraw) {
  state.font = reinterpret_cast<HFONT>(font);
  // The offsets and lineHeight depend on the font, so they are measured again before scrolling.
  // The window repaints only when lParam is nonzero.
  measureText(state);
  scrollToCaret(hwnd, state);
  if (redraw) invalidate(hwnd);
}

EditState* makeEditState(const CREATESTRUCTW* create) {
  auto* state = new EditState();
  // Measuring here gives offsets its length + 1 entries before any message indexes them.
  if (create != nullptr && create->lpszName != nullptr) state->text = create->lpszName;
  measureText(*state);
  return state;
}

LRESULT CALLBACK editProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  auto* state = controlStateFor<EditState>(hwnd, message, wParam, lParam, makeEditState, &result);
  // When no state is returned, the message is answered with whatever controlStateFor stored in
  // result.
  if (state == nullptr) return result;
  switch (message) {
    case WM_PAINT: paintEdit(hwnd, *state); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: scrollToCaret(hwnd, *state); return 0;
    case WM_SETTEXT: return setText(hwnd, *state, reinterpret_cast<LPCWSTR>(lParam));
    case WM_GETTEXT: return getText(*state, wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(state->text.size());
    case WM_SETFONT: setFont(hwnd, *state, wParam, lParam); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state->font);
    case WM_SETFOCUS:
      invalidate(hwnd);
      commandParent(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      invalidate(hwnd);
      commandParent(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_KEYDOWN: editKeyDown(hwnd, *state, wParam); return 0;
    // Clearing the flag on key-up keeps it from swallowing an unrelated later character.
    case WM_KEYUP: state->swallowNextChar = false; return 0;
    case WM_CHAR: editChar(hwnd, *state, static_cast<WCHAR>(wParam)); return 0;
    case WM_IME_COMPOSITION: editComposition(hwnd, *state); return 0;
    case WM_LBUTTONDOWN:
      editPenDown(hwnd, *state, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_MOUSEMOVE: editPenMove(hwnd, *state, GET_X_LPARAM(lParam), wParam); return 0;
    case WM_LBUTTONUP: editPenUp(hwnd, *state); return 0;
    case WM_CAPTURECHANGED: state->dragging = false; return 0;
    case WM_CUT: editCut(hwnd, *state); return 0;
    case WM_COPY: editCopy(hwnd, *state); return 0;
    case WM_PASTE: editPaste(hwnd, *state); return 0;
    case WM_CLEAR: replaceSelectionByUser(hwnd, *state, u""); return 0;
    case EM_GETSEL: return getSelection(*state, wParam, lParam);
    case EM_SETSEL: setSelection(hwnd, *state, wParam, lParam); return 0;
    case EM_SCROLLCARET:
      scrollToCaret(hwnd, *state);
      invalidate(hwnd);
      return TRUE;
    // A null lParam counts as empty text. The limit applies, but ES_READONLY and the width test in
    // replaceSelectionByUser do not.
    case EM_REPLACESEL: {
      auto* text = reinterpret_cast<LPCWSTR>(lParam);
      std::u16string_view insert =
          text != nullptr ? std::u16string_view(text) : std::u16string_view();
      cutToLimit(hwnd, *state, insert);
      replaceSelection(hwnd, *state, insert);
      return 0;
    }
    case EM_LIMITTEXT:
      // Zero, or anything above kEditNoLimit, removes the limit. Lowering the limit does not
      // shorten the existing text.
      state->limit = (wParam == 0 || wParam > static_cast<WPARAM>(kEditNoLimit))
                         ? kEditNoLimit
                         : static_cast<int>(wParam);
      return 0;
    case EM_GETLIMITTEXT: return state->limit;
    case EM_SETMARGINS: setMargins(hwnd, *state, wParam, lParam); return 0;
    case EM_GETMARGINS:
      return static_cast<LRESULT>(MAKELONG(state->leftMargin, state->rightMargin));
    case EM_GETMODIFY: return state->modified ? TRUE : FALSE;
    case EM_SETMODIFY: state->modified = wParam != 0; return 0;
    case EM_SETREADONLY: {
      LONG_PTR style = GetWindowLongW(hwnd, GWL_STYLE);
      style = wParam ? (style | ES_READONLY) : (style & ~static_cast<LONG_PTR>(ES_READONLY));
      SetWindowLongW(hwnd, GWL_STYLE, style);
      invalidate(hwnd);
      return TRUE;
    }
    case EM_POSFROMCHAR: {
      // The index is clamped to 0..length so that offsets can be indexed. For example, area.left
      // 3, offsets[2] 14 and scrollX 5 give x 12; y is the top of the text area.
      int position = std::clamp(static_cast<int>(wParam), 0, static_cast<int>(state->text.size()));
      RECT area = textArea(hwnd, *state);
      int x = area.left + state->offsets[position] - state->scrollX;
      return MAKELRESULT(x, area.top);
    }
    case EM_CHARFROMPOS: return positionFromX(hwnd, *state, GET_X_LPARAM(lParam));
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace

bool replaceSelectionByUser(HWND hwnd, EditState& state, std::u16string_view insert) {
  if (hasStyle(hwnd, ES_READONLY)) return false;
  int removed = selectionEnd(state) - selectionStart(state);
  // The emptiness test runs a second time after cutToLimit, since a full text cuts the insert to
  // nothing. For example, at the limit with no selection the room is 0, so EN_MAXTEXT is sent and
  // false returned.
  if (insert.empty() && removed == 0) return false;
  cutToLimit(hwnd, state, insert);
  if (insert.empty() && removed == 0) return false;
  // Without ES_AUTOHSCROLL, a trial copy is measured, and text that would not fit the area is
  // refused with EN_MAXTEXT. Pure deletions skip this test.
  if (!hasStyle(hwnd, ES_AUTOHSCROLL) && !insert.empty()) {
    std::u16string candidate = state.text;
    candidate.replace(selectionStart(state), removed, insert);
    if (!fitsWithoutScrolling(hwnd, state, measureWidth(state, candidate))) {
      commandParent(hwnd, EN_MAXTEXT);
      return false;
    }
  }
  replaceSelection(hwnd, state, insert);
  return true;
}

void moveCaret(HWND hwnd, EditState& state, int position, bool extend) {
  // The clamp lets callers pass caret - 1 at 0 or caret + 1 at the end. When extend is false, the
  // anchor joins the caret and the selection collapses.
  state.caret = std::clamp(position, 0, static_cast<int>(state.text.size()));
  if (!extend) state.anchor = state.caret;
  scrollToCaret(hwnd, state);
  invalidate(hwnd);
}

WNDPROC editWindowProc() { return editProc; }

}  // namespace controls
