// Pen and key routing: hit-testing, capture, disabled windows, focus, activation and z-order.
#include <climits>

#include "tests/platform/window_fixture.h"

namespace {

using WindowInput = WindowTest;

TEST_F(WindowInput, PenMessagesCarryClientCoordinatesAndButtons) {
  // The child's client origin is at screen (30, 60): the parent at (10, 40) plus the child's
  // offset (20, 20). Pen point (35, 65) is therefore (5, 5) in the child.
  HWND parent = make(10, 40, 100, 100);
  HWND child = make(20, 20, 30, 30, parent);
  // Delivers the messages from window creation, then clears the log so only pen messages remain.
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
  const Expected expected[] = {{WM_LBUTTONDOWN, MK_LBUTTON, 5, 5},
                               {WM_MOUSEMOVE, MK_LBUTTON, 6, 6},
                               {WM_LBUTTONUP, 0, 7, 7}};
  std::vector<LoggedMessage> pen;
  for (const LoggedMessage& m : log) {
    // This message range picks out the mouse messages produced by the pen.
    if (m.message >= WM_MOUSEMOVE && m.message <= WM_RBUTTONUP) pen.push_back(m);
  }
  ASSERT_EQ(pen.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(pen[i].hwnd, child);
    EXPECT_EQ(pen[i].message, expected[i].message);
    // The up message carries no button flags, because the button is no longer down.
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
  // left's origin is (0, 30). A capture move to (120, 20) is (120, -10) in left's client area, so
  // the y coordinate must come out signed.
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

  // SetCapture returns the previous holder. The loser gets WM_CAPTURECHANGED with the new holder
  // in lParam.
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
  // The disabled child covers screen (100, 40) to (150, 90).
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
  // This point is on child, at screen (10, 40) to (60, 90). With its owner disabled, the pen and
  // the key both vanish.
  devicePenDown(20, 50);
  devicePenUp(20, 50);
  deviceKeyDown(VK_RETURN);
  deviceProcessMessages();
  EXPECT_TRUE(messagesOf(nullptr, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_KEYDOWN}).empty()) << "dropped";
  // The log was cleared after the owner was disabled, so only re-enabling it shows up as a
  // WM_ENABLE.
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
  // SetFocus returns the window that had the focus. WM_KILLFOCUS goes to the old window first,
  // then WM_SETFOCUS to the new one, each naming the other in wParam.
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
  // Typed text produces only WM_CHAR, one per character, with no key messages. That gives two
  // WM_CHAR after the key down and up.
  deviceTypeText(u"かa");
  deviceProcessMessages();
  EXPECT_EQ(messagesOf(b, {WM_KEYDOWN, WM_KEYUP, WM_CHAR}),
            (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_CHAR}));
  EXPECT_EQ(logged(WM_CHAR).at(0).wParam, static_cast<WPARAM>(u'か'));

  DestroyWindow(b);
  // Destroying the focused window leaves no window with the focus.
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(WindowInput, ATapActivatesItsTopLevelWindowAndRaisesIt) {
  HWND first = make(0, 30, 100, 100, nullptr, WS_VISIBLE, 0, u"first");
  HWND second = make(50, 30, 100, 100, nullptr, WS_VISIBLE, 0, u"second");
  // The window made last is foreground and on top, so it owns the point (60, 40) where both
  // overlap.
  EXPECT_EQ(GetForegroundWindow(), second);
  EXPECT_EQ(WindowFromPoint(POINT{60, 40}), second);
  deviceProcessMessages();
  log.clear();
  // (10, 40) is only on first. second is deactivated first, then first is activated with
  // WA_CLICKACTIVE and the previous window in lParam.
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
  // Activation must be logged before the button-down that caused it.
  EXPECT_LT(std::find_if(log.begin(), log.end(),
                         [](const LoggedMessage& m) { return m.message == WM_ACTIVATE; }),
            std::find_if(log.begin(), log.end(),
                         [](const LoggedMessage& m) { return m.message == WM_LBUTTONDOWN; }));

  // Hiding the active window activates another; the low bit of a handle is ignored.
  EXPECT_TRUE(
      SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(second) | 1)));
  EXPECT_EQ(GetForegroundWindow(), second);
  ShowWindow(second, SW_HIDE);
  EXPECT_EQ(GetForegroundWindow(), first);
}

TEST_F(WindowInput, TopmostWindowsStayAboveAndOwnedWindowsAboveTheirOwner) {
  HWND topmost = make(0, 30, 100, 100, nullptr, WS_VISIBLE, WS_EX_TOPMOST);
  HWND normal = make(0, 30, 100, 100);
  // The topmost window stays above even though normal was made later.
  EXPECT_EQ(WindowFromPoint(POINT{10, 40}), topmost)
      << "a newer normal window stays below the topmost band";
  SetForegroundWindow(normal);
  EXPECT_EQ(WindowFromPoint(POINT{10, 40}), topmost);
  // Moving normal into the topmost band puts it above the older topmost window.
  SetWindowPos(normal, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(WindowFromPoint(POINT{10, 40}), normal);

  HWND owner = make(150, 30, 50, 50);
  HWND owned = CreateWindowExW(0, u"Test", u"", WS_POPUP | WS_VISIBLE, 150, 30, 20, 20, owner,
                               nullptr, instance(), nullptr);
  HWND other = make(150, 30, 50, 50);
  EXPECT_EQ(WindowFromPoint(POINT{155, 35}), other);
  SetForegroundWindow(owner);
  // other was made later and covered both. Bringing owner forward also lifts owned above it.
  EXPECT_EQ(WindowFromPoint(POINT{155, 35}), owned)
      << "the owned window comes along above its owner";
  // (190, 70) is on owner but outside owned's 20 by 20 area.
  EXPECT_EQ(WindowFromPoint(POINT{190, 70}), owner);

  // Children: a new child goes on top; HWND_BOTTOM sends one down.
  HWND a = make(0, 0, 10, 10, owner);
  HWND b = make(0, 0, 10, 10, owner);
  // GW_CHILD gives the top of the children's z-order, and the newest child starts there.
  EXPECT_EQ(GetWindow(owner, GW_CHILD), b);
  SetWindowPos(b, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(owner, GW_CHILD), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
}

// Sets the lowest bit of a handle, which SetForegroundWindow treats as a request for the window's
// last active pop-up.
HWND withLowestBit(HWND hwnd) {
  return reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(hwnd) | 1);
}

TEST_F(WindowInput, TheLastActivePopupIsTheOwnedWindowActiveMostRecentlyThatCanTakeIt) {
  HWND main = make(0, 26, 240, 294);
  HWND other = make(0, 26, 100, 100);
  // GetLastActivePopup climbs through owned windows to the one most recently active that is still
  // visible and enabled. It falls back to the window itself.
  EXPECT_EQ(GetLastActivePopup(main), main)
      << "it owns nothing; another window active since does not count";
  HWND about = CreateWindowExW(0, u"Test", u"", WS_POPUP | WS_VISIBLE, 0, 26, 240, 294, main,
                               nullptr, instance(), nullptr);
  EXPECT_EQ(GetLastActivePopup(main), about) << "shown, it became active";
  HWND box = CreateWindowExW(0, u"Test", u"", WS_POPUP | WS_VISIBLE, 20, 100, 200, 80, about,
                             nullptr, instance(), nullptr);
  EXPECT_EQ(GetLastActivePopup(main), box) << "owned through the About window";
  EXPECT_EQ(GetLastActivePopup(about), box);
  SetForegroundWindow(other);
  EXPECT_EQ(GetLastActivePopup(main), box) << "another window's activation changes nothing";
  EnableWindow(box, FALSE);
  EXPECT_EQ(GetLastActivePopup(main), about) << "a disabled one is passed over";
  EnableWindow(box, TRUE);
  ShowWindow(box, SW_HIDE);
  EXPECT_EQ(GetLastActivePopup(main), about) << "a hidden one is passed over";
  SetForegroundWindow(main);
  EXPECT_EQ(GetLastActivePopup(main), main) << "active after them";
  SetForegroundWindow(about);
  // Destroying about also destroys box, which it owns. The stale about handle then gives null.
  DestroyWindow(about);
  EXPECT_EQ(GetLastActivePopup(main), main) << "destroyed with what it owned";
  HWND child = make(0, 0, 10, 10, main);
  // A child window owns no pop-ups, so it returns itself.
  EXPECT_EQ(GetLastActivePopup(child), child);
  EXPECT_EQ(GetLastActivePopup(about), nullptr);
}

TEST_F(WindowInput, TheLowestBitBringsTheWindowWithItsOwnedOnesAndActivatesTheLastActive) {
  HWND main = make(0, 26, 240, 294);
  HWND about = CreateWindowExW(0, u"Test", u"", WS_POPUP | WS_VISIBLE, 0, 26, 240, 200, main,
                               nullptr, instance(), nullptr);
  HWND other = make(0, 26, 240, 294);
  ASSERT_EQ(GetForegroundWindow(), other);
  deviceProcessMessages();
  log.clear();

  // With the bit set, main's last active pop-up, about, is activated and focused instead of main.
  // main is raised along with it.
  EXPECT_TRUE(SetForegroundWindow(withLowestBit(main)));
  EXPECT_EQ(GetForegroundWindow(), about);
  EXPECT_EQ(GetFocus(), about) << "typing goes to the pop-up";
  EXPECT_EQ(messagesOf(main, {WM_ACTIVATE, WM_SETFOCUS}), std::vector<UINT>{})
      << "the owner is not activated";
  EXPECT_EQ(WindowFromPoint(POINT{120, 100}), about);
  EXPECT_EQ(WindowFromPoint(POINT{120, 300}), main)
      << "the owner came along above the other window";

  // Without the bit, the window itself.
  EXPECT_TRUE(SetForegroundWindow(main));
  EXPECT_EQ(GetForegroundWindow(), main);
  EXPECT_EQ(GetFocus(), main);
}

TEST_F(WindowInput, PenPointsFarOffTheScreenAreKeptNearIt) {
  HWND window = make(10, 40, 100, 100);
  // Pen points are clamped into a band kPenMargin wide around the edges. INT_MAX and INT_MIN land
  // on the band's limits rather than wrapping.
  const int right = 239 + kPenMargin;
  const int bottom = 319 + kPenMargin;
  struct Case {
    POINT injected;
    POINT taken;
  };
  const Case cases[] = {
      {{INT_MAX, INT_MIN}, {right, -kPenMargin}},
      {{INT_MIN, INT_MAX}, {-kPenMargin, bottom}},
      {{-kPenMargin - 1, bottom + 1}, {-kPenMargin, bottom}},
      {{-kPenMargin, bottom}, {-kPenMargin, bottom}},
      {{right, 5}, {right, 5}},
      {{50, 60}, {50, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.injected.x) + " " + std::to_string(c.injected.y));
    // Capture sends even points outside the window's area to it, so the client coordinates of the
    // clamped point can be checked.
    SetCapture(window);
    log.clear();
    devicePenDown(c.injected.x, c.injected.y);
    devicePenUp(c.injected.x, c.injected.y);
    POINT cursor;
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, c.taken.x);
    EXPECT_EQ(cursor.y, c.taken.y);
    deviceProcessMessages();
    std::vector<LoggedMessage> downs = logged(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].hwnd, window) << "captured";
    // Client coordinates are the clamped point minus the window's origin (10, 40). For example,
    // (50, 60) gives (40, 20).
    EXPECT_EQ(GET_X_LPARAM(downs[0].lParam), c.taken.x - 10);
    EXPECT_EQ(GET_Y_LPARAM(downs[0].lParam), c.taken.y - 40);
  }
}

}  // namespace

namespace {

TEST_F(WindowInput, TheWheelTurnsTheWindowUnderThePointerAndGoesUpToParentsNobodyTookItFor) {
  // top's origin is (0, 30), so under covers screen (100, 130) to (150, 180) and contains (120,
  // 140).
  HWND top = make(0, 30, 200, 200);
  HWND focused = make(0, 0, 50, 50, top);
  HWND under = make(100, 100, 50, 50, top);
  HWND disabled = make(0, 100, 50, 50, top);
  EnableWindow(disabled, FALSE);
  SetFocus(focused);
  deviceProcessMessages();
  log.clear();
  deviceWheel(120, 140, -2 * WHEEL_DELTA);
  deviceProcessMessages();
  std::vector<LoggedMessage> turns = logged(WM_MOUSEWHEEL);
  // Unhandled, the turn goes through DefWindowProcW to the parent. The log therefore holds under
  // first and then top.
  ASSERT_EQ(turns.size(), 2u) << "the window under the pointer, then (by default) its parent";
  EXPECT_EQ(turns[0].hwnd, under);
  EXPECT_EQ(turns[1].hwnd, top);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(turns[0].wParam), -2 * WHEEL_DELTA);
  EXPECT_EQ(GET_X_LPARAM(turns[0].lParam), 120) << "screen coordinates";
  EXPECT_EQ(GET_Y_LPARAM(turns[0].lParam), 140);
  POINT cursor;
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor.x, 120);
  EXPECT_EQ(cursor.y, 140);

  handlers[under] = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // Returning 0 from the handler means under takes the turn, and it is not passed up.
    if (message == WM_MOUSEWHEEL) return 0;
    return std::nullopt;
  };
  log.clear();
  deviceWheel(110, 135, WHEEL_DELTA);
  // The disabled child covers screen (0, 130) to (50, 180). The turn passes through it to top, as
  // a tap would.
  deviceWheel(10, 135, WHEEL_DELTA);  // over the disabled child: looked through, as a tap is
  deviceProcessMessages();
  turns = logged(WM_MOUSEWHEEL);
  ASSERT_EQ(turns.size(), 2u) << "a window that takes the turn keeps it";
  EXPECT_EQ(turns[0].hwnd, under);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(turns[0].wParam), WHEEL_DELTA);
  EXPECT_EQ(turns[1].hwnd, top);

  EnableWindow(top, FALSE);  // a modal box's owner
  log.clear();
  deviceWheel(110, 135, WHEEL_DELTA);
  deviceProcessMessages();
  // With top disabled, neither it nor its descendants get a turn.
  EXPECT_TRUE(logged(WM_MOUSEWHEEL).empty()) << "a window under a disabled one gets none";
}

TEST_F(WindowInput, KeysWithAltAndF10AreSystemKeysThatOpenTheWindowsMenu) {
  HWND top = make(0, 30, 200, 200);
  HWND focused = make(0, 0, 50, 50, top);
  SetFocus(focused);
  deviceProcessMessages();
  log.clear();
  // While Alt is down, keys arrive as WM_SYSKEYDOWN and WM_SYSKEYUP. F10 alone does the same.
  deviceKeyDown(VK_MENU);
  deviceKeyDown('T');
  deviceKeyUp('T');
  deviceKeyUp(VK_MENU);
  deviceKeyDown(VK_F10);
  deviceKeyUp(VK_F10);
  deviceKeyDown('T');  // without Alt: an ordinary key
  deviceProcessMessages();
  struct Expected {
    UINT message;
    WPARAM key;
  };
  const Expected expected[] = {
      {WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, 'T'},  {WM_SYSKEYUP, 'T'}, {WM_SYSKEYUP, VK_MENU},
      {WM_SYSKEYDOWN, VK_F10},  {WM_SYSKEYUP, VK_F10}, {WM_KEYDOWN, 'T'}};
  std::vector<LoggedMessage> keys;
  for (const LoggedMessage& m : log) {
    bool key = m.message == WM_KEYDOWN || m.message == WM_KEYUP || m.message == WM_SYSKEYDOWN ||
               m.message == WM_SYSKEYUP;
    // Key messages go to the focused child. The menu commands checked below go to the top-level
    // window.
    if (key && m.hwnd == focused) keys.push_back(m);
  }
  ASSERT_EQ(keys.size(), std::size(expected));
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(keys[i].message, expected[i].message) << i;
    EXPECT_EQ(keys[i].wParam, expected[i].key) << i;
  }
  EXPECT_TRUE(keys[1].lParam & 0x20000000) << "typed with Alt held";
  std::vector<LoggedMessage> menus = logged(WM_SYSCOMMAND);
  ASSERT_EQ(menus.size(), 2u) << "Alt+T and F10, sent to the top-level window";
  for (const LoggedMessage& menu : menus) {
    EXPECT_EQ(menu.hwnd, top);
    EXPECT_EQ(menu.wParam, SC_KEYMENU);
  }
  // SC_KEYMENU's lParam is the lowercase key typed with Alt: 't' for Alt+T, and 0 for F10, which
  // names no key.
  EXPECT_EQ(menus[0].lParam, 't');
  EXPECT_EQ(menus[1].lParam, 0);
  // Only the final 'T', pressed without Alt, becomes a character.
  EXPECT_EQ(logged(WM_CHAR).size(), 1u) << "only the plain key is a character";
}

}  // namespace
