// Timers, the tick count and Sleep.
#include <algorithm>

#include "platform/machine/backend.h"
#include "platform/window/window_state.h"

namespace {

// Shorter periods are raised to this.
constexpr UINT kMinimumPeriod = 10;

bool timerMatches(const WindowTimer& timer, HWND filter, UINT filterMin, UINT filterMax) {
  return messageMatches(timer.hwnd, WM_TIMER, filter, filterMin, filterMax);
}

// The due timer to fire first: earliest due time, then the one set first.
WindowTimer* firstDue(HWND filter, UINT filterMin, UINT filterMax, std::uint64_t now) {
  WindowTimer* best = nullptr;
  for (WindowTimer& timer : windowManager().timers) {
    // Only timers that are already due and match the message filter take part.
    if (timer.due > now || !timerMatches(timer, filter, filterMin, filterMax)) continue;
    // Ties on due time go to the lower sequence. A restarted timer keeps its entry, and with it
    // its sequence.
    if (!best || timer.due < best->due ||
        (timer.due == best->due && timer.sequence < best->sequence))
      best = &timer;
  }
  return best;
}

}  // namespace

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  WindowManager& wm = windowManager();
  if (hwnd && !findWindow(hwnd)) return 0;
  // A timer without a window gets a fresh identifier on each call, so it never matches an existing
  // entry and is never restarted.
  if (!hwnd) id = wm.nextThreadTimerId++;
  UINT period = std::max(elapse, kMinimumPeriod);
  std::uint64_t due = deviceBackend().now() + period;
  auto it = std::find_if(wm.timers.begin(), wm.timers.end(),
                         [&](const WindowTimer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it != wm.timers.end()) {
    it->period = period;
    it->due = due;
    it->proc = proc;
  } else {
    wm.timers.push_back(WindowTimer{hwnd, id, period, due, proc, wm.timerSequence++});
  }
  // A window timer set with identifier 0 reports 1.
  return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  std::vector<WindowTimer>& timers = windowManager().timers;
  auto it = std::find_if(timers.begin(), timers.end(),
                         [&](const WindowTimer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == timers.end()) return FALSE;
  timers.erase(it);
  return TRUE;
}

void killWindowTimers(HWND hwnd) {
  std::vector<WindowTimer>& timers = windowManager().timers;
  timers.erase(std::remove_if(timers.begin(), timers.end(),
                              [hwnd](const WindowTimer& t) { return t.hwnd == hwnd; }),
               timers.end());
}

std::optional<std::uint64_t> nextTimerDue(HWND filter) {
  std::optional<std::uint64_t> next;
  for (const WindowTimer& timer : windowManager().timers) {
    // Filters by window only, whether or not the timer is due yet.
    if (!timerMatches(timer, filter, 0, 0)) continue;
    if (!next || timer.due < *next) next = timer.due;
  }
  return next;
}

bool takeDueTimer(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool remove) {
  std::uint64_t now = deviceBackend().now();
  WindowTimer* timer = firstDue(filter, filterMin, filterMax, now);
  if (!timer) return false;
  *msg = MSG{timer->hwnd,
             WM_TIMER,
             timer->id,
             reinterpret_cast<LPARAM>(timer->proc),
             static_cast<DWORD>(now),
             windowManager().cursor};
  // One WM_TIMER however late: the next is due a period after this one is taken.
  if (remove) timer->due = now + timer->period;
  return true;
}

DWORD GetTickCount() { return static_cast<DWORD>(deviceBackend().now()); }

void Sleep(DWORD ms) {
  // Input arriving meanwhile is queued only when the queue is otherwise empty.
  if (!anythingWaiting()) deviceBackend().pollInput();
  deviceBackend().sleep(ms);
}
