// SHRecognizeGesture under virtual time: a pen held still for 500 ms is a tap-and-hold; a pen
// that lifts or moves away first is not, and its message still reaches the window.
#include "shell_fixture.h"

namespace {

class GestureTest : public ShellTest {
 public:
  // SHRG_RETURNCMD makes the recognizer return the result instead of asking a window; SetUp
  // restores this value.
  static inline DWORD flags = SHRG_RETURNCMD | SHRG_NOANIMATION;
  static inline std::vector<DWORD> results;
  static inline std::vector<UINT> afterwards;  // pen messages that reached the window
  static inline std::vector<HWND> contextMenuTargets;

  // On pen down the procedure asks SHRecognizeGesture, whose wait runs inside that call, and
  // records its result; the messages that reach it afterwards are recorded in order.
  static LRESULT CALLBACK targetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      case WM_LBUTTONDOWN: {
        // The position is the press's client point.
        SHRGINFO info{20, hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, flags};
        results.push_back(SHRecognizeGesture(&info));
        return 0;
      }
      case WM_LBUTTONUP:
      case WM_MOUSEMOVE: afterwards.push_back(message); return 0;
      // 42 is a distinct answer, so a result of 42 shows this procedure was asked.
      case WM_CONTEXTMENU: contextMenuTargets.push_back(hwnd); return 42;
      default: return DefWindowProcW(hwnd, message, wParam, lParam);
    }
  }

 protected:
  void SetUp() override {
    ShellTest::SetUp();
    flags = SHRG_RETURNCMD | SHRG_NOANIMATION;
    results.clear();
    afterwards.clear();
    contextMenuTargets.clear();
    WNDCLASSW targetClass{};
    targetClass.lpfnWndProc = targetProc;
    targetClass.lpszClassName = u"GestureTarget";
    ASSERT_NE(RegisterClassW(&targetClass), 0);
    parent = makeMainWindow();
    // The target sits at (10,100) in the parent's client area and is 200 by 40.
    target = CreateWindowExW(0, u"GestureTarget", u"", WS_CHILD | WS_VISIBLE, 10, 100, 200, 40,
                             parent, nullptr, nullptr, nullptr);
    ASSERT_NE(target, nullptr);
  }
  HWND parent = nullptr;
  HWND target = nullptr;
};

constexpr int kX = 60;
constexpr int kY = 150;  // inside the target (screen: client origin 10, 126)

struct GestureCase {
  const char* name;
  std::function<void(ScriptSteps&)> steps;
  DWORD expected;
  UINT passedOn;  // the pen message that ended the wait and reached the window; 0 for none
};

TEST_F(GestureTest, HoldingStillForHalfASecondIsTheGesture) {
  // 450 and 499 ms fall short of the threshold and 500 ms reaches it; a move of 10 pixels ends the
  // wait and is itself passed on, while a move of 3 pixels does not; a right-button press and
  // release meanwhile do not end the hold either.
  const std::vector<GestureCase> cases = {
      {"lifted after 450 ms",
       [](ScriptSteps& s) {
         s.penDown(kX, kY);
         s.wait(450);
         s.penUp(kX, kY);
       },
       0, WM_LBUTTONUP},
      {"lifted after 499 ms",
       [](ScriptSteps& s) {
         s.penDown(kX, kY);
         s.wait(499);
         s.penUp(kX, kY);
       },
       0, WM_LBUTTONUP},
      {"held 500 ms",
       [](ScriptSteps& s) {
         s.penDown(kX, kY);
         s.wait(500);
         s.penUp(kX, kY);
       },
       GN_CONTEXTMENU, WM_LBUTTONUP},
      {"the hold command", [](ScriptSteps& s) { s.hold(kX, kY); }, GN_CONTEXTMENU, WM_LBUTTONUP},
      {"moved away first",
       [](ScriptSteps& s) {
         s.penDown(kX, kY);
         s.wait(100);
         s.penMove(kX + 10, kY);
         s.wait(600);
         s.penUp(kX + 10, kY);
       },
       0, WM_MOUSEMOVE},
      {"trembled within a few pixels",
       [](ScriptSteps& s) {
         s.penDown(kX, kY);
         s.wait(100);
         s.penMove(kX + 3, kY - 3);
         s.wait(400);
         s.penUp(kX + 3, kY - 3);
       },
       GN_CONTEXTMENU, WM_LBUTTONUP},
      {"right button pressed meanwhile",
       [](ScriptSteps& s) {
         s.penDown(kX, kY);
         s.rightDown(kX, kY);
         s.rightUp(kX, kY);
         s.penUp(kX, kY);
       },
       GN_CONTEXTMENU, WM_LBUTTONUP},
  };
  for (const GestureCase& c : cases) {
    SCOPED_TRACE(c.name);
    results.clear();
    afterwards.clear();
    runScript({}, c.steps);
    // Each case must cause exactly one recognition.
    EXPECT_EQ(results, std::vector<DWORD>{c.expected});
    ASSERT_FALSE(afterwards.empty());
    // Only the first message that reached the window is checked: the one that ended the wait.
    EXPECT_EQ(afterwards.front(), c.passedOn);
  }
}

TEST_F(GestureTest, WithoutReturnCommandTheWindowOrItsParentIsAsked) {
  struct Case {
    DWORD flags;
    bool toParent;
  };
  // Without SHRG_RETURNCMD the recognizer sends WM_CONTEXTMENU, to the target itself or, with
  // SHRG_NOTIFYPARENT, to its parent.
  for (const Case& c : {Case{0, false}, Case{SHRG_NOTIFYPARENT, true}}) {
    SCOPED_TRACE(c.flags);
    flags = c.flags;
    results.clear();
    contextMenuTargets.clear();
    runScript({"hold 60 150"});
    if (c.toParent) {
      // The parent's procedure does not answer WM_CONTEXTMENU itself.
      EXPECT_EQ(results, std::vector<DWORD>{0});
      EXPECT_TRUE(contextMenuTargets.empty());
    } else {
      EXPECT_EQ(results, std::vector<DWORD>{42});
      // Without SHRG_NOTIFYPARENT the target answers, and its 42 becomes the result.
      EXPECT_EQ(contextMenuTargets, std::vector<HWND>{target});
    }
  }
}

TEST_F(GestureTest, ALiftAlreadyQueuedEndsItAtOnce) {
  // Both pen events are queued before any is processed, so the lift is already waiting when the
  // recognizer starts.
  devicePenDown(kX, kY);
  devicePenUp(kX, kY);
  DWORD before = GetTickCount();
  deviceProcessMessages();
  EXPECT_EQ(results, std::vector<DWORD>{0});
  // The queued lift ends the wait at once, without advancing virtual time.
  EXPECT_EQ(GetTickCount(), before) << "no time passed";
  EXPECT_EQ(afterwards, std::vector<UINT>{WM_LBUTTONUP});
}

}  // namespace
