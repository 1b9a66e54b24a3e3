// The edit's keys, typed characters, pen and clipboard commands.
#include <algorithm>

#include "platform/controls/edit_state.h"
#include "platform/shell/shell.h"

namespace controls {

namespace {

// These are the characters WM_CHAR brings for Ctrl+letter. editChar acts on them only when the
// key-down did not already run the shortcut.
constexpr WCHAR kSelectAllChar = 0x01;  // Ctrl+A
constexpr WCHAR kCopyChar = 0x03;       // Ctrl+C
constexpr WCHAR kPasteChar = 0x16;      // Ctrl+V
constexpr WCHAR kCutChar = 0x18;        // Ctrl+X
constexpr WCHAR kBackspaceChar = 0x08;

bool hasSelection(const EditState& state) { return state.anchor != state.caret; }

// With no selection, a one-character selection toward `direction` is made and then removed through
// the user path, so read-only is respected. At either edge nothing happens: for example, Backspace
// at caret 0 gives -1 and returns.
void deleteBesideCaret(HWND hwnd, EditState& state, int direction) {
  if (!hasSelection(state)) {
    int other = state.caret + direction;
    if (other < 0 || other > static_cast<int>(state.text.size())) return;
    state.anchor = other;
  }
  replaceSelectionByUser(hwnd, state, u"");
}

std::u16string selectedText(const EditState& state) {
  return state.text.substr(selectionStart(state), selectionEnd(state) - selectionStart(state));
}

// Ctrl shortcuts, by their letter; true when the key was one.
bool runShortcut(HWND hwnd, EditState& state, WPARAM letter) {
  // Copy, paste and cut are sent as messages, so they take the same path through editProc as
  // WM_COPY, WM_PASTE and WM_CUT from outside.
  switch (letter) {
    case 'A':
      state.anchor = 0;
      moveCaret(hwnd, state, static_cast<int>(state.text.size()), true);
      return true;
    case 'C': SendMessageW(hwnd, WM_COPY, 0, 0); return true;
    case 'V': SendMessageW(hwnd, WM_PASTE, 0, 0); return true;
    case 'X': SendMessageW(hwnd, WM_CUT, 0, 0); return true;
    default: return false;
  }
}

}  // namespace

void editKeyDown(HWND hwnd, EditState& state, WPARAM key) {
  // Only a shortcut run by this key-down may swallow the character that follows.
  state.swallowNextChar = false;
  bool extend = shiftKeyDown();
  int lo = selectionStart(state);
  int hi = selectionEnd(state);
  switch (key) {
    case VK_LEFT:
      // Without Shift, an existing selection collapses to its left end instead of the caret moving
      // one step.
      if (!extend && hasSelection(state))
        moveCaret(hwnd, state, lo, false);
      else
        moveCaret(hwnd, state, state.caret - 1, extend);
      break;
    case VK_RIGHT:
      if (!extend && hasSelection(state))
        moveCaret(hwnd, state, hi, false);
      else
        moveCaret(hwnd, state, state.caret + 1, extend);
      break;
    case VK_HOME: moveCaret(hwnd, state, 0, extend); break;
    case VK_END: moveCaret(hwnd, state, static_cast<int>(state.text.size()), extend); break;
    case VK_DELETE:
      // Shift+Delete cuts.
      if (extend)
        SendMessageW(hwnd, WM_CUT, 0, 0);
      else
        deleteBesideCaret(hwnd, state, +1);
      break;
    default:
      // The shortcut runs now, and the same key's WM_CHAR (0x03 for Ctrl+C) would run it a second
      // time, so that character is swallowed.
      if (controlKeyDown() && runShortcut(hwnd, state, key)) state.swallowNextChar = true;
      break;
  }
}

void editChar(HWND hwnd, EditState& state, WCHAR ch) {
  if (state.swallowNextChar) {
    state.swallowNextChar = false;
    return;
  }
  switch (ch) {
    case kBackspaceChar: deleteBesideCaret(hwnd, state, -1); return;
    case kSelectAllChar: runShortcut(hwnd, state, 'A'); return;
    case kCopyChar: runShortcut(hwnd, state, 'C'); return;
    case kPasteChar: runShortcut(hwnd, state, 'V'); return;
    case kCutChar: runShortcut(hwnd, state, 'X'); return;
    default: break;
  }
  // Other control characters (Return, Tab, Escape, ...) type nothing; every other UTF-16 unit
  // is a character, kana and kanji from the input method included.
  if (ch < 0x20 || ch == 0x7F) return;
  // A printable character with Ctrl held types nothing.
  if (controlKeyDown()) return;
  replaceSelectionByUser(hwnd, state, std::u16string_view(&ch, 1));
}

void editPenDown(HWND hwnd, EditState& state, POINT point) {
  if (state.dragging) {
    // The pen-up of the last press went to another loop (a gesture's or a menu's): that drag is
    // over. A press outside belongs to the window under it, which gets it instead.
    state.dragging = false;
    if (GetCapture() == hwnd) ReleaseCapture();
    RECT client{};
    GetClientRect(hwnd, &client);
    if (point.x < client.left || point.x >= client.right || point.y < client.top ||
        point.y >= client.bottom) {
      POINT screen = point;
      ClientToScreen(hwnd, &screen);
      HWND under = WindowFromPoint(screen);
      if (under != nullptr && under != hwnd) {
        ScreenToClient(under, &screen);
        PostMessageW(under, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(screen.x, screen.y));
      }
      return;
    }
  }
  if (GetFocus() != hwnd) SetFocus(hwnd);
  // The caret goes to the nearest position, and Shift extends the selection. The capture keeps
  // mouse moves coming when the pen leaves the window.
  moveCaret(hwnd, state, positionFromX(hwnd, state, point.x), shiftKeyDown());
  state.dragging = true;
  SetCapture(hwnd);
}

void editPenMove(HWND hwnd, EditState& state, int x, WPARAM buttons) {
  if (!state.dragging) return;
  // The button is no longer down, so the missed release ends the drag.
  if ((buttons & MK_LBUTTON) == 0) {
    editPenUp(hwnd, state);
    return;
  }
  int position = positionFromX(hwnd, state, x);
  // The caret moves only when the position changes, so moves within one character cause no
  // repaint.
  if (position != state.caret) moveCaret(hwnd, state, position, true);
}

void editPenUp(HWND hwnd, EditState& state) {
  if (!state.dragging) return;
  state.dragging = false;
  if (GetCapture() == hwnd) ReleaseCapture();
}

void editCopy(HWND hwnd, EditState& state) {
  if (hasSelection(state)) writeClipboardText(hwnd, selectedText(state));
}

void editCut(HWND hwnd, EditState& state) {
  // Copy works in read-only mode, but cut refuses there, as well as when nothing is selected.
  if (!hasSelection(state) || hasStyle(hwnd, ES_READONLY)) return;
  writeClipboardText(hwnd, selectedText(state));
  replaceSelectionByUser(hwnd, state, u"");
}

void editPaste(HWND hwnd, EditState& state) {
  std::u16string text;
  if (!readClipboardText(hwnd, text)) return;
  // A single line: the text up to its first line break.
  text = text.substr(0, text.find_first_of(u"\r\n"));
  replaceSelectionByUser(hwnd, state, text);
}

void editComposition(HWND hwnd, EditState& state) {
  HIMC context = ImmGetContext(hwnd);
  // The first call returns the size in bytes and the second fills the buffer, so the length in
  // units is bytes / 2.
  LONG bytes = ImmGetCompositionStringW(context, GCS_COMPSTR, nullptr, 0);
  std::u16string text(bytes > 0 ? static_cast<std::size_t>(bytes) / sizeof(char16_t) : 0, u'\0');
  if (!text.empty()) ImmGetCompositionStringW(context, GCS_COMPSTR, text.data(), bytes);
  LONG cursor = ImmGetCompositionStringW(context, GCS_CURSORPOS, nullptr, 0);
  ImmReleaseContext(hwnd, context);
  state.composition = std::move(text);
  // The cursor is clamped into the composition so paintEdit can index with it. paintEdit draws the
  // composition in place of the selection.
  state.compositionCursor =
      std::clamp(static_cast<int>(cursor), 0, static_cast<int>(state.composition.size()));
  InvalidateRect(hwnd, nullptr, TRUE);
}

}  // namespace controls
