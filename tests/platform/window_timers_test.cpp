// Timers and time on the headless device.
#include "tests/platform/window_fixture.h"

namespace {

using WindowTimers = WindowTest;

// The count is reset by the test that uses it, since it outlives each test.
int procCalls = 0;
void CALLBACK countingProc(HWND, UINT, UINT_PTR, DWORD) { ++procCalls; }

TEST_F(WindowTimers, ATenMillisecondTimerFiresTenTimesInAHundredMillisecondsUntilKilled) {
  HWND w = make(0, 30, 10, 10);
  // A timer set on a window returns the id it was given.
  EXPECT_EQ(SetTimer(w, 7, 10, nullptr), 7u);
  deviceWait(100);
  std::vector<LoggedMessage> ticks = logged(WM_TIMER);
  // At 10 ms a tick over 100 ms gives 10 ticks, each with the timer's id in wParam.
  ASSERT_EQ(ticks.size(), 10u);
  EXPECT_EQ(ticks[0].wParam, 7u);
  EXPECT_TRUE(KillTimer(w, 7));
  // A timer that is already gone cannot be killed a second time.
  EXPECT_FALSE(KillTimer(w, 7));
  deviceWait(100);
  EXPECT_EQ(logged(WM_TIMER).size(), 10u);
}

TEST_F(WindowTimers, ATimerProcedureIsCalledInsteadOfTheWindowProcedure) {
  HWND w = make(0, 30, 10, 10);
  procCalls = 0;
  SetTimer(w, 1, 25, countingProc);
  UINT_PTR threadTimer = SetTimer(nullptr, 0, 50, countingProc);
  EXPECT_NE(threadTimer, 0u);
  deviceWait(100);
  // Over 100 ms the 25 ms window timer calls 4 times and the 50 ms thread timer twice.
  EXPECT_EQ(procCalls, 4 + 2);
  // With a procedure given, no WM_TIMER reaches the window procedure.
  EXPECT_TRUE(logged(WM_TIMER).empty());
  KillTimer(nullptr, threadTimer);
  DestroyWindow(w);
  deviceWait(100);
  EXPECT_EQ(procCalls, 6) << "the timers of a destroyed window die with it";
}

TEST_F(WindowTimers, SleepLetsTimePassAndALateTimerFiresOnce) {
  HWND w = make(0, 30, 10, 10);
  DWORD start = GetTickCount();
  SetTimer(w, 1, 10, nullptr);
  Sleep(150);
  // Sleep moves the tick count by exactly the time asked for.
  EXPECT_EQ(GetTickCount() - start, 150u);
  deviceProcessMessages();
  // Though the timer was due 15 times during the 150 ms, it delivers only one tick.
  EXPECT_EQ(logged(WM_TIMER).size(), 1u);
  deviceWait(10);
  EXPECT_EQ(logged(WM_TIMER).size(), 2u);
}

TEST_F(WindowTimers, SettingATimerAgainRestartsIt) {
  HWND w = make(0, 30, 10, 10);
  SetTimer(w, 1, 100, nullptr);
  deviceWait(60);
  SetTimer(w, 1, 100, nullptr);
  // Setting it again at 60 ms restarts the count, so it is due at 160 ms, not 100 ms.
  deviceWait(60);
  EXPECT_TRUE(logged(WM_TIMER).empty());
  deviceWait(40);
  EXPECT_EQ(logged(WM_TIMER).size(), 1u);
}

}  // namespace
