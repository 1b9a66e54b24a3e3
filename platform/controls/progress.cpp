// The "msctls_progress32" window procedure: range, position, step; a smooth or segmented bar
// inside a thin grey border.
#include <algorithm>

#include "platform/controls/control_common.h"

namespace controls {

namespace {

// Pixels left unfilled between segments of the segmented bar.
constexpr int kSegmentGap = 2;

// State for each window, made by the creation lambda in progressProc: a 0–100 range, position 0,
// step 10.
struct ProgressState {
  int low = 0;
  int high = 100;
  int position = 0;
  int step = 10;
  COLORREF barColor = kHighlightColor;
  COLORREF backgroundColor = kWindowColor;
};

void invalidate(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

// The position is clamped to [low, max(low, high)], so a range whose high is below its low pins it
// at low. The return value is the old position, and a repaint is requested only when the position
// changed.
LRESULT setPosition(HWND hwnd, ProgressState& state, int position) {
  int previous = state.position;
  state.position = std::clamp(position, state.low, std::max(state.low, state.high));
  if (state.position != previous) invalidate(hwnd);
  return previous;
}

LRESULT setRange(HWND hwnd, ProgressState& state, int low, int high) {
  // The old range is returned as two 16-bit words, low then high.
  LRESULT previous = MAKELRESULT(state.low, state.high);
  state.low = low;
  state.high = high;
  // This pulls the current position into the new range. The repaint follows anyway, because the
  // filled share changes with the range.
  setPosition(hwnd, state, state.position);
  invalidate(hwnd);
  return previous;
}

// The position steps on and starts again from the low end once it passes the high end.
LRESULT stepIt(HWND hwnd, ProgressState& state) {
  int previous = state.position;
  int span = state.high - state.low;
  int next = state.position + state.step;
  // For example, range 0–100, step 10 and position 95 give next 105, which wraps to 0 + 105 % 100
  // = 5. Exactly high is kept and not wrapped. With an empty or inverted span, nothing wraps and
  // setPosition clamps.
  if (span > 0 && next > state.high) next = state.low + (next - state.low) % span;
  setPosition(hwnd, state, next);
  return previous;
}

void paintProgress(HWND hwnd, const ProgressState& state) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(hwnd, &paint);
  if (dc == nullptr) return;
  RECT client{};
  GetClientRect(hwnd, &client);
  fillSolid(dc, client, state.backgroundColor);
  frameSolid(dc, client, kBorderColor);
  RECT inner{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
  int width = std::max<int>(0, inner.right - inner.left);
  int span = state.high - state.low;
  // The filled width is width × (position − low) / span, computed in 64 bits. For example, a
  // 98-pixel interior at 50 of 0–100 fills 49 pixels.
  int filled =
      span > 0
          ? static_cast<int>(static_cast<long long>(width) * (state.position - state.low) / span)
          : 0;
  if (hasStyle(hwnd, PBS_SMOOTH)) {
    fillSolid(dc, {inner.left, inner.top, inner.left + filled, inner.bottom}, state.barColor);
  } else {
    // Segments two thirds as wide as the bar is high; every segment the fill reaches is drawn.
    int segment = std::max<int>(1, (inner.bottom - inner.top) * 2 / 3);
    for (int x = inner.left; x < inner.left + filled; x += segment + kSegmentGap) {
      fillSolid(dc, {x, inner.top, std::min<LONG>(x + segment, inner.right), inner.bottom},
                state.barColor);
    }
  }
  EndPaint(hwnd, &paint);
}

LRESULT CALLBACK progressProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  auto* state = controlStateFor<ProgressState>(
      hwnd, message, wParam, lParam, [](const CREATESTRUCTW*) { return new ProgressState(); },
      &result);
  // With no state for this message, the result that controlStateFor left in `result` is returned.
  if (state == nullptr) return result;
  switch (message) {
    case WM_PAINT: paintProgress(hwnd, *state); return 0;
    // The background is not erased separately; paintProgress fills the whole client area itself.
    case WM_ERASEBKGND: return 1;
    case PBM_SETRANGE:
      // The 16-bit form: low in the low word of lParam, high in the high word.
      return setRange(hwnd, *state, LOWORD(static_cast<std::uintptr_t>(lParam)),
                      HIWORD(static_cast<std::uintptr_t>(lParam)));
    case PBM_SETRANGE32:
      return setRange(hwnd, *state, static_cast<int>(wParam), static_cast<int>(lParam));
    case PBM_GETRANGE: {
      if (auto* range = reinterpret_cast<PBRANGE*>(lParam)) *range = {state->low, state->high};
      // The PBRANGE pointer is optional; wParam non-zero asks for low as the return value, zero
      // for high.
      return wParam ? state->low : state->high;
    }
    case PBM_SETPOS: return setPosition(hwnd, *state, static_cast<int>(wParam));
    // A relative move, clamped like PBM_SETPOS.
    case PBM_DELTAPOS: return setPosition(hwnd, *state, state->position + static_cast<int>(wParam));
    case PBM_GETPOS: return state->position;
    case PBM_SETSTEP: {
      int previous = state->step;
      // The step is stored as given; a negative step moves backward, and stepIt wraps only past
      // high.
      state->step = static_cast<int>(wParam);
      return previous;
    }
    case PBM_STEPIT: return stepIt(hwnd, *state);
    case PBM_SETBARCOLOR:
    case PBM_SETBKCOLOR: {
      bool bar = message == PBM_SETBARCOLOR;
      COLORREF& field = bar ? state->barColor : state->backgroundColor;
      COLORREF previous = field;
      auto color = static_cast<COLORREF>(lParam);
      // CLR_DEFAULT puts back the default colour of the field being set.
      field = color != CLR_DEFAULT ? color : (bar ? kHighlightColor : kWindowColor);
      invalidate(hwnd);
      return previous;
    }
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace

WNDPROC progressWindowProc() { return progressProc; }

}  // namespace controls
