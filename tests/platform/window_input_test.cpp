// Pen and key routing: hit-testing, capture, disabled windows, focus, activation and z-order.
#include "tests/platform/window_fixture.h"

namespace {

using WindowInput = WindowTest;

TEST_F(WindowInput, PenMessagesCarryClientCoordinatesAndButtons) {
  HWND parent = make(10, 40, 100, 100);
  HWND child = make(20, 20, 30, 30, parent);
  deviceProcessMessages();
  log.clear();
  devicePenDown(35, 65);
  devicePenMove(36, 66);
  devicePenUp(37, 67);
  deviceProcessMessages();
  struct Expected {
    UINT message;
    WPARAM buttons;
    int x;
    int y;
  };
  const Expected expected[] = {{WM_LBUTTONDOWN, MK_LBUTTON, 5, 5}, {WM_MOUSEMOVE, MK_LBUTTON, 6, 6}, {WM_LBUTTONUP, 0, 7, 7}};
  std::vector<LoggedMessage> pen;
  for (const LoggedMessage& m : log) {
    if (m.message >= WM_MOUSEMOVE && m.message <= WM_RBUTTONUP) pen.push_back(m);
  }
  ASSERT_EQ(pen.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(pen[i].hwnd, child);
    EXPECT_EQ(pen[i].message, expected[i].message);
    EXPECT_EQ(pen[i].wParam, expected[i].buttons);
    EXPECT_EQ(GET_X_LPARAM(pen[i].lParam), expected[i].x);
    EXPECT_EQ(GET_Y_LPARAM(pen[i].lParam), expected[i].y);
  }
  POINT cursor;
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor.x, 37);
  EXPECT_EQ(cursor.y, 67);
}

TEST_F(WindowInput, CaptureTakesThePenWhereverItGoesWithSignedCoordinates) {
  HWND left = make(0, 30, 50, 50);
  HWND right = make(100, 30, 50, 50);
  handlers[left] = [](HWND h, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_LBUTTONDOWN) SetCapture(h);
    return std::nullopt;
  };
  deviceProcessMessages();
  log.clear();
  devicePenDown(10, 40);
  devicePenMove(120, 20);
  devicePenUp(120, 40);
  deviceProcessMessages();
  std::vector<LoggedMessage> moves = logged(WM_MOUSEMOVE);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].hwnd, left);
  EXPECT_EQ(GET_X_LPARAM(moves[0].lParam), 120);
  EXPECT_EQ(GET_Y_LPARAM(moves[0].lParam), -10);
  EXPECT_EQ(logged(WM_LBUTTONUP).at(0).hwnd, left);
  EXPECT_TRUE(messagesOf(right, {WM_MOUSEMOVE, WM_LBUTTONUP}).empty());

  EXPECT_EQ(SetCapture(right), left);
  ASSERT_EQ(logged(WM_CAPTURECHANGED).size(), 1u);
  EXPECT_EQ(logged(WM_CAPTURECHANGED)[0].hwnd, left);
  EXPECT_EQ(logged(WM_CAPTURECHANGED)[0].lParam, reinterpret_cast<LPARAM>(right));
  DestroyWindow(right);
  EXPECT_EQ(GetCapture(), nullptr) << "a destroyed window gives the capture up";
}

TEST_F(WindowInput, DisabledWindowsGetNoInput) {
  HWND owner = make(0, 30, 200, 200);
  HWND child = make(10, 10, 50, 50, owner);
  HWND disabledChild = make(100, 10, 50, 50, owner);
  EnableWindow(disabledChild, FALSE);
  deviceProcessMessages();
  log.clear();
  devicePenDown(110, 50);  // on the disabled child: looked through, the parent gets it
  devicePenUp(110, 50);
  deviceProcessMessages();
  EXPECT_TRUE(messagesOf(disabledChild, {WM_LBUTTONDOWN, WM_LBUTTONUP}).empty());
  EXPECT_EQ(messagesOf(owner, {WM_LBUTTONDOWN, WM_LBUTTONUP}).size(), 2u);

  SetFocus(child);
  EnableWindow(owner, FALSE);  // a modal box's owner
  EXPECT_EQ(GetFocus(), nullptr) << "disabling takes the focus from the window's descendants";
  EXPECT_EQ(SetFocus(child), nullptr) << "a window under a disabled one cannot take the focus";
  log.clear();
  devicePenDown(20, 50);
  devicePenUp(20, 50);
  deviceKeyDown(VK_RETURN);
  deviceProcessMessages();
  EXPECT_TRUE(messagesOf(nullptr, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_KEYDOWN}).empty()) << "dropped";
  EXPECT_EQ(messagesOf(owner, {WM_ENABLE}).size(), 0u);
  EnableWindow(owner, TRUE);
  EXPECT_EQ(messagesOf(owner, {WM_ENABLE}).size(), 1u);
  EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(WindowInput, FocusChangesTellBothWindowsAboutTheOther) {
  HWND top = make(0, 30, 100, 100);
  HWND a = make(0, 0, 10, 10, top);
  HWND b = make(20, 0, 10, 10, top);
  SetFocus(a);
  log.clear();
  EXPECT_EQ(SetFocus(b), a);
  std::vector<LoggedMessage> changes;
  for (const LoggedMessage& m : log) {
    if (m.message == WM_KILLFOCUS || m.message == WM_SETFOCUS) changes.push_back(m);
  }
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].hwnd, a);
  EXPECT_EQ(changes[0].message, WM_KILLFOCUS);
  EXPECT_EQ(changes[0].wParam, reinterpret_cast<WPARAM>(b));
  EXPECT_EQ(changes[1].hwnd, b);
  EXPECT_EQ(changes[1].message, WM_SETFOCUS);
  EXPECT_EQ(changes[1].wParam, reinterpret_cast<WPARAM>(a));
  EXPECT_EQ(GetFocus(), b);

  log.clear();
  deviceKeyDown(VK_DOWN);
  deviceKeyUp(VK_DOWN);
  deviceTypeText(u"かa");
  deviceProcessMessages();
  EXPECT_EQ(messagesOf(b, {WM_KEYDOWN, WM_KEYUP, WM_CHAR}), (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_CHAR}));
  EXPECT_EQ(logged(WM_CHAR).at(0).wParam, static_cast<WPARAM>(u'か'));

  DestroyWindow(b);
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(WindowInput, ATapActivatesItsTopLevelWindowAndRaisesIt) {
  HWND first = make(0, 30, 100, 100, nullptr, WS_VISIBLE, 0, u"first");
  HWND second = make(50, 30, 100, 100, nullptr, WS_VISIBLE, 0, u"second");
  EXPECT_EQ(GetForegroundWindow(), second);
  EXPECT_EQ(WindowFromPoint(POINT{60, 40}), second);
  deviceProcessMessages();
  log.clear();
  devicePenDown(10, 40);
  deviceProcessMessages();
  EXPECT_EQ(GetForegroundWindow(), first);
  EXPECT_EQ(WindowFromPoint(POINT{60, 40}), first) << "raised";
  std::vector<LoggedMessage> activations = logged(WM_ACTIVATE);
  ASSERT_EQ(activations.size(), 2u);
  EXPECT_EQ(activations[0].hwnd, second);
  EXPECT_EQ(LOWORD(activations[0].wParam), WA_INACTIVE);
  EXPECT_EQ(activations[1].hwnd, first);
  EXPECT_EQ(LOWORD(activations[1].wParam), WA_CLICKACTIVE);
  EXPECT_EQ(activations[1].lParam, reinterpret_cast<LPARAM>(second));
  EXPECT_EQ(GetFocus(), first) << "the default activation gives the window the focus";
  EXPECT_LT(std::find_if(log.begin(), log.end(), [](const LoggedMessage& m) { return m.message == WM_ACTIVATE; }),
            std::find_if(log.begin(), log.end(), [](const LoggedMessage& m) { return m.message == WM_LBUTTONDOWN; }));

  // Hiding the active window activates another; the low bit of a handle is ignored.
  EXPECT_TRUE(SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(second) | 1)));
  EXPECT_EQ(GetForegroundWindow(), second);
  ShowWindow(second, SW_HIDE);
  EXPECT_EQ(GetForegroundWindow(), first);
}

TEST_F(WindowInput, TopmostWindowsStayAboveAndOwnedWindowsAboveTheirOwner) {
  HWND topmost = make(0, 30, 100, 100, nullptr, WS_VISIBLE, WS_EX_TOPMOST);
  HWND normal = make(0, 30, 100, 100);
  EXPECT_EQ(WindowFromPoint(POINT{10, 40}), topmost) << "a newer normal window stays below the topmost band";
  SetForegroundWindow(normal);
  EXPECT_EQ(WindowFromPoint(POINT{10, 40}), topmost);
  SetWindowPos(normal, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(WindowFromPoint(POINT{10, 40}), normal);

  HWND owner = make(150, 30, 50, 50);
  HWND owned = CreateWindowExW(0, u"Test", u"", WS_POPUP | WS_VISIBLE, 150, 30, 20, 20, owner, nullptr, instance(),
                               nullptr);
  HWND other = make(150, 30, 50, 50);
  EXPECT_EQ(WindowFromPoint(POINT{155, 35}), other);
  SetForegroundWindow(owner);
  EXPECT_EQ(WindowFromPoint(POINT{155, 35}), owned) << "the owned window comes along above its owner";
  EXPECT_EQ(WindowFromPoint(POINT{190, 70}), owner);

  // Children: a new child goes on top; HWND_BOTTOM sends one down.
  HWND a = make(0, 0, 10, 10, owner);
  HWND b = make(0, 0, 10, 10, owner);
  EXPECT_EQ(GetWindow(owner, GW_CHILD), b);
  SetWindowPos(b, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(owner, GW_CHILD), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
}

}  // namespace
