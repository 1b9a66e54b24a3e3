// Painting the edit: the parent chooses the colours (WM_CTLCOLOREDIT), then ground, border,
// text, selection and caret.
#include <algorithm>

#include "platform/controls/edit_state.h"

namespace controls {

namespace {

struct EditColors {
  COLORREF text;
  COLORREF background;
  int backgroundMode;
};

// Asks the parent: it may set the DC's text colour, background colour and mode, and return the
// brush for the ground. Without an answer: black on white.
HBRUSH askParentForColors(HWND hwnd, HDC dc, EditColors& colors) {
  SetTextColor(dc, kWindowTextColor);
  SetBkColor(dc, kWindowColor);
  SetBkMode(dc, OPAQUE);
  HBRUSH brush = nullptr;
  if (HWND parent = GetParent(hwnd)) {
    brush = reinterpret_cast<HBRUSH>(SendMessageW(
        parent, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
  }
  colors = {GetTextColor(dc), GetBkColor(dc), GetBkMode(dc)};
  return brush != nullptr ? brush : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
}

// Narrows [from, to) to the characters that fall inside the area, so a long text draws only
// what shows.
void clampToShown(const EditState& state, const RECT& area, int& from, int& to) {
  auto begin = state.offsets.begin();
  int firstShown =
      static_cast<int>(std::upper_bound(begin, state.offsets.end(), state.scrollX) - begin) - 1;
  int lastShown = static_cast<int>(
      std::lower_bound(begin, state.offsets.end(), state.scrollX + (area.right - area.left)) -
      begin);
  from = std::max(from, firstShown);
  to = std::min(to, lastShown);
}

void drawRun(HDC dc, const EditState& state, const RECT& area, int from, int to, const RECT& clip) {
  clampToShown(state, area, from, to);
  if (to <= from) return;
  int x = area.left + state.offsets[from] - state.scrollX;
  ExtTextOutW(dc, x, area.top, ETO_CLIPPED, &clip, state.text.data() + from,
              static_cast<UINT>(to - from), nullptr);
}

void drawSelection(HDC dc, const EditState& state, const RECT& area, int from, int to) {
  if (to <= from) return;
  RECT band{area.left + state.offsets[from] - state.scrollX, area.top,
            area.left + state.offsets[to] - state.scrollX,
            std::min<LONG>(area.bottom, area.top + state.lineHeight)};
  band.left = std::max(band.left, area.left);
  band.right = std::min(band.right, area.right);
  SetTextColor(dc, kHighlightTextColor);
  SetBkColor(dc, kHighlightColor);
  SetBkMode(dc, OPAQUE);
  fillSolid(dc, band, kHighlightColor);
  drawRun(dc, state, area, from, to, band);
}

// The text as it shows while composing: the composition in place of the selection, measured
// and scrolled so that the composition's cursor shows; nothing selected.
EditState composingView(HWND hwnd, const EditState& state, int& compositionStart) {
  EditState view = state;
  compositionStart = selectionStart(state);
  view.text.replace(static_cast<std::size_t>(compositionStart),
                    static_cast<std::size_t>(selectionEnd(state) - compositionStart),
                    state.composition);
  measureText(view);
  view.anchor = view.caret = compositionStart + state.compositionCursor;
  scrollToCaret(hwnd, view);
  return view;
}

}  // namespace

void paintEdit(HWND hwnd, EditState& stored) {
  int compositionStart = 0;
  EditState composing;
  if (!stored.composition.empty()) composing = composingView(hwnd, stored, compositionStart);
  EditState& state = stored.composition.empty() ? stored : composing;
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(hwnd, &paint);
  if (dc == nullptr) return;
  RECT client{};
  GetClientRect(hwnd, &client);
  HGDIOBJ oldFont = SelectObject(dc, fontOrSystem(state.font));

  EditColors colors{};
  HBRUSH ground = askParentForColors(hwnd, dc, colors);
  FillRect(dc, &client, ground);
  if (hasStyle(hwnd, WS_BORDER)) frameSolid(dc, client, kBorderColor);

  RECT area = textArea(hwnd, state);
  bool focused = GetFocus() == hwnd;
  bool showSelection = (focused || hasStyle(hwnd, ES_NOHIDESEL)) && stored.composition.empty();
  int lo = showSelection ? selectionStart(state) : 0;
  int hi = showSelection ? selectionEnd(state) : 0;
  auto end = static_cast<int>(state.text.size());
  drawRun(dc, state, area, 0, lo, area);
  drawRun(dc, state, area, hi, end, area);
  drawSelection(dc, state, area, lo, hi);
  if (!stored.composition.empty()) {
    // The composition is underlined, as input methods show text not yet committed.
    int from = compositionStart;
    int to = compositionStart + static_cast<int>(stored.composition.size());
    RECT line{area.left + state.offsets[from] - state.scrollX,
              std::min<LONG>(area.bottom, area.top + state.lineHeight) - 1,
              area.left + state.offsets[to] - state.scrollX,
              std::min<LONG>(area.bottom, area.top + state.lineHeight)};
    line.left = std::max(line.left, area.left);
    line.right = std::min(line.right, area.right);
    if (line.left < line.right) fillSolid(dc, line, colors.text);
  }

  if (focused) {
    int x = area.left + state.offsets[state.caret] - state.scrollX;
    RECT caret{x, area.top, x + 1, std::min<LONG>(area.bottom, area.top + state.lineHeight)};
    if (caret.left >= area.left - 1 && caret.left < area.right + 1)
      fillSolid(dc, caret, colors.text);
  }

  SelectObject(dc, oldFont);
  EndPaint(hwnd, &paint);
}

}  // namespace controls
