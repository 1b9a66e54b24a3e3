// Where the edit's characters sit: measuring, hit-testing and horizontal scrolling.
#include <algorithm>

#include "platform/controls/edit_state.h"

namespace controls {

namespace {

// A scratch DC with the edit's font selected, released at the end of the scope.
struct MeasuringDC {
  HDC dc;
  HGDIOBJ oldFont;
  explicit MeasuringDC(HFONT font)
      : dc(CreateCompatibleDC(nullptr)), oldFont(SelectObject(dc, fontOrSystem(font))) {}
  ~MeasuringDC() {
    SelectObject(dc, oldFont);
    DeleteDC(dc);
  }
  MeasuringDC(const MeasuringDC&) = delete;
  MeasuringDC& operator=(const MeasuringDC&) = delete;
};

int borderWidth(HWND hwnd) { return hasStyle(hwnd, WS_BORDER) ? 1 : 0; }

}  // namespace

void measureText(EditState& state) {
  MeasuringDC measuring(state.font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(measuring.dc, &metrics);
  state.lineHeight = std::max<int>(1, metrics.tmHeight);
  auto count = static_cast<int>(state.text.size());
  state.offsets.assign(count + 1, 0);
  if (count == 0) return;
  SIZE size{};
  GetTextExtentExPointW(measuring.dc, state.text.data(), count, 0, nullptr,
                        state.offsets.data() + 1, &size);
}

int measureWidth(const EditState& state, std::u16string_view text) {
  if (text.empty()) return 0;
  MeasuringDC measuring(state.font);
  SIZE size{};
  GetTextExtentPoint32W(measuring.dc, text.data(), static_cast<int>(text.size()), &size);
  return size.cx;
}

RECT textArea(HWND hwnd, const EditState& state) {
  RECT client{};
  GetClientRect(hwnd, &client);
  int border = borderWidth(hwnd);
  RECT area{client.left + border + state.leftMargin, client.top + border,
            client.right - border - state.rightMargin, client.bottom - border};
  if (area.right < area.left) area.right = area.left;
  if (area.bottom < area.top) area.bottom = area.top;
  return area;
}

int positionFromX(HWND hwnd, const EditState& state, int x) {
  RECT area = textArea(hwnd, state);
  int textX = x - area.left + state.scrollX;
  // The first position whose x is at or beyond textX, then the nearer of it and the one before.
  auto it = std::lower_bound(state.offsets.begin(), state.offsets.end(), textX);
  if (it == state.offsets.end()) return static_cast<int>(state.text.size());
  auto position = static_cast<int>(it - state.offsets.begin());
  if (position > 0 && textX - state.offsets[position - 1] < *it - textX) --position;
  return position;
}

void scrollToCaret(HWND hwnd, EditState& state) {
  if (!hasStyle(hwnd, ES_AUTOHSCROLL)) {
    state.scrollX = 0;
    return;
  }
  RECT area = textArea(hwnd, state);
  int width = std::max<int>(1, area.right - area.left);
  int caretX = state.offsets[std::clamp<int>(state.caret, 0, static_cast<int>(state.text.size()))];
  // The caret is one pixel wide: it needs caretX + 1 <= scrollX + width.
  if (caretX - state.scrollX > width - 1) state.scrollX = caretX - width + 1;
  if (caretX < state.scrollX) state.scrollX = caretX;
  // No empty space at the right while text is hidden at the left.
  int maxScroll = std::max(0, state.offsets.back() + 1 - width);
  state.scrollX = std::clamp(state.scrollX, 0, maxScroll);
}

bool fitsWithoutScrolling(HWND hwnd, const EditState& state, int width) {
  RECT area = textArea(hwnd, state);
  return width <= area.right - area.left;
}

}  // namespace controls
