// Window classes, creation and destruction order, sending and posting, the queue's order, window
// data and subclassing.
#include "tests/platform/window_fixture.h"

namespace {

using WindowMessages = WindowTest;

// The child is placed at (1, 2) in its parent, so its screen rectangle depends on where make puts
// the parent; the menu argument of a WS_CHILD window carries the control id.
TEST_F(WindowMessages, CreationSendsCreateWithTheCreationDataBeforeReturning) {
  // The CREATESTRUCTW lives only while WM_CREATE is handled: its creation data is read there.
  static LPVOID seen;
  // The variable is static so the captureless lambda can write it, and it is reset so a value left
  // from an earlier run cannot satisfy the check.
  seen = nullptr;
  WNDCLASSW recording{};
  recording.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == WM_CREATE) seen = reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams;
    // Forwarding to loggingProc keeps WM_CREATE, WM_SIZE and WM_MOVE in the log that messagesOf
    // reads.
    return loggingProc(hwnd, message, wParam, lParam);
  };
  recording.hInstance = instance();
  recording.lpszClassName = u"Recording";
  ASSERT_NE(RegisterClassW(&recording), 0);
  int data = 7;
  HWND parent = make(0, 30, 100, 100);
  handlers[parent] = nullptr;
  HWND child =
      CreateWindowExW(0, u"Recording", u"child", WS_CHILD, 1, 2, 3, 4, parent,
                      reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(42)), instance(), &data);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(seen, &data);
  // All three messages are already logged when CreateWindowExW returns, in this order.
  EXPECT_EQ(messagesOf(child, {WM_CREATE, WM_SIZE, WM_MOVE}),
            (std::vector<UINT>{WM_CREATE, WM_SIZE, WM_MOVE}));
  EXPECT_EQ(GetWindowLongW(child, GWL_ID), 42);
  EXPECT_EQ(GetParent(child), parent);
  RECT r;
  GetWindowRect(child, &r);
  // The parent's origin is (0, 30), so the child's (1, 2) becomes (1, 32), and its size of 3 by 4
  // ends it at (4, 36).
  EXPECT_EQ(r, (RECT{1, 32, 4, 36}));
}

TEST_F(WindowMessages, CreateReturningMinusOneFailsAndDestroysTheWindow) {
  WNDCLASSW refusing{};
  refusing.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    // Returning -1 here makes creation fail, and WM_CREATE itself is never logged because it does
    // not reach loggingProc.
    if (message == WM_CREATE) return -1;
    return loggingProc(hwnd, message, wParam, lParam);
  };
  refusing.lpszClassName = u"Refusing";
  ASSERT_NE(RegisterClassW(&refusing), 0);
  EXPECT_EQ(CreateWindowExW(0, u"Refusing", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                            nullptr),
            nullptr);
  // The refused window's handle is never returned, so the test has no handle to filter by and
  // passes a null one.
  EXPECT_EQ(messagesOf(nullptr, {WM_DESTROY, WM_NCDESTROY}),
            (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
}

TEST_F(WindowMessages, DestructionSendsDestroyParentsFirstAndNcDestroyChildrenFirst) {
  HWND top = make(0, 30, 100, 100);
  HWND child = make(0, 0, 50, 50, top);
  HWND grandchild = make(0, 0, 10, 10, child);
  HWND second = make(60, 0, 10, 10, top);
  log.clear();
  ASSERT_TRUE(DestroyWindow(top));
  std::vector<std::pair<HWND, UINT>> order;
  for (const LoggedMessage& m : log) {
    if (m.message == WM_DESTROY || m.message == WM_NCDESTROY) order.emplace_back(m.hwnd, m.message);
  }
  // WM_DESTROY runs from the top window down, with second (created after child) before child;
  // WM_NCDESTROY runs the other way, each descendant before its parent.
  std::vector<std::pair<HWND, UINT>> expected = {
      {top, WM_DESTROY},        {second, WM_DESTROY},   {child, WM_DESTROY},
      {grandchild, WM_DESTROY}, {second, WM_NCDESTROY}, {grandchild, WM_NCDESTROY},
      {child, WM_NCDESTROY},    {top, WM_NCDESTROY},
  };
  EXPECT_EQ(order, expected);
  for (HWND h : {top, child, grandchild, second}) EXPECT_FALSE(IsWindow(h));
  // Once destroyed, a handle is dead to every call: sending gives 0, and posting and destroying
  // again both fail.
  EXPECT_EQ(SendMessageW(child, WM_USER, 0, 0), 0);
  EXPECT_FALSE(PostMessageW(child, WM_USER, 0, 0));
  EXPECT_FALSE(DestroyWindow(child));
}

TEST_F(WindowMessages, DestroyingAnOwnerDestroysItsOwnedWindowsFirst) {
  HWND owner = make(0, 30, 100, 100);
  HWND unrelated = make(10, 40, 20, 20);
  // A WS_POPUP window created with a parent argument gets that window as its owner, not as a
  // parent in the child sense.
  HWND popup =
      CreateWindowExW(0, u"Test", u"", WS_POPUP, 0, 0, 5, 5, owner, nullptr, instance(), nullptr);
  ASSERT_EQ(GetParent(popup), owner);
  log.clear();
  DestroyWindow(owner);
  EXPECT_FALSE(IsWindow(popup));
  EXPECT_TRUE(IsWindow(unrelated));
  ASSERT_FALSE(logged(WM_DESTROY).empty());
  // The owned popup gets its WM_DESTROY before its owner does, and the window without an owner is
  // left alive.
  EXPECT_EQ(logged(WM_DESTROY).front().hwnd, popup);
}

TEST_F(WindowMessages, SendIsSynchronousAndPostWaitsForTheQueue) {
  HWND w = make(0, 30, 10, 10);
  // This drains what creation queued, so the cleared log holds only this test's messages.
  deviceProcessMessages();
  log.clear();
  EXPECT_TRUE(PostMessageW(w, WM_USER + 1, 1, 2));
  EXPECT_EQ(SendMessageW(w, WM_USER + 2, 3, 4), 0);
  // The sent message was handled inside SendMessageW, while the posted one still waits in the
  // queue.
  EXPECT_EQ(messagesOf(w, {WM_USER + 1, WM_USER + 2}), (std::vector<UINT>{WM_USER + 2}));
  deviceProcessMessages();
  EXPECT_EQ(messagesOf(w, {WM_USER + 1, WM_USER + 2}),
            (std::vector<UINT>{WM_USER + 2, WM_USER + 1}));
}

TEST_F(WindowMessages, SendIsReentrant) {
  HWND w = make(0, 30, 10, 10);
  handlers[w] = [](HWND h, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_USER) return std::nullopt;
    // Each level adds 1 and sends again with wParam one lower: 4 gives 1+(1+(1+(1+1))) = 5, which
    // shows a nested send runs at once inside the handler.
    return wParam == 0 ? 1 : 1 + SendMessageW(h, WM_USER, wParam - 1, 0);
  };
  EXPECT_EQ(SendMessageW(w, WM_USER, 4, 0), 5);
}

TEST_F(WindowMessages, QueueHandsOutPostedThenQuitThenPaintThenTimers) {
  HWND w = make(0, 30, 10, 10);
  deviceProcessMessages();
  SetTimer(w, 1, 10, nullptr);
  deviceWait(10);  // the timer fires once and is due again in 10 ms
  InvalidateRect(w, nullptr, FALSE);
  Sleep(10);  // the timer is due again; nothing ran meanwhile
  PostMessageW(w, WM_USER, 0, 0);
  // The quit request goes in last, yet it must come out after the posted message and before the
  // paint and the timer.
  PostQuitMessage(5);
  std::vector<UINT> order;
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    order.push_back(msg.message);
    // WM_QUIT has no window to dispatch to; its wParam carries the code passed to PostQuitMessage.
    if (msg.message == WM_QUIT) {
      EXPECT_EQ(msg.wParam, 5u);
      continue;
    }
    DispatchMessageW(&msg);
    // Killing the timer after its first tick keeps the loop from handing out another WM_TIMER.
    if (msg.message == WM_TIMER) KillTimer(w, 1);
  }
  // Posted messages come first in the order they were posted, then quit, and paint and timer
  // messages only once nothing else is queued.
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_QUIT, WM_PAINT, WM_TIMER}));
}

TEST_F(WindowMessages, PaintWaitsUntilPostedMessagesAreHandled) {
  HWND w = make(0, 30, 10, 10);
  deviceProcessMessages();
  // Each posted message invalidates; the window is painted once, after all of them.
  handlers[w] = [](HWND h, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_USER) InvalidateRect(h, nullptr, FALSE);
    return std::nullopt;
  };
  // The three posts invalidate the window three times, but the invalid region is merged rather
  // than queued.
  for (int i = 0; i < 3; ++i) PostMessageW(w, WM_USER, 0, 0);
  log.clear();
  deviceProcessMessages();
  EXPECT_EQ(messagesOf(w, {WM_USER, WM_PAINT}),
            (std::vector<UINT>{WM_USER, WM_USER, WM_USER, WM_PAINT}));
}

TEST_F(WindowMessages, PeekWithoutRemovingLeavesTheMessage) {
  HWND w = make(0, 30, 10, 10);
  deviceProcessMessages();
  PostMessageW(w, WM_USER, 9, 0);
  MSG msg;
  // PM_NOREMOVE reports the message but leaves it, so the removing peek below still finds it.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER);
  EXPECT_EQ(msg.wParam, 9u);
  // The queue is empty once its only message has been removed.
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WindowMessages, AWindowDestroyedInItsOwnHandlerIsGoneSafely) {
  HWND w = make(0, 30, 50, 50);
  deviceProcessMessages();
  handlers[w] = [](HWND h, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_LBUTTONUP) return std::nullopt;
    DestroyWindow(h);
    // Still inside the destroyed window's handler: every call with its handle fails harmlessly.
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(DefWindowProcW(h, WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_FALSE(InvalidateRect(h, nullptr, TRUE));
    return 0;
  };
  // The timer is set so the test can check that it dies with the window.
  SetTimer(w, 3, 10, nullptr);
  // The point (10, 40) lies inside the window placed at (0, 30), so the tap reaches w and its
  // WM_LBUTTONUP runs the handler.
  devicePenDown(10, 40);
  devicePenUp(10, 40);
  deviceProcessMessages();
  EXPECT_FALSE(IsWindow(w));
  // The timer went with the window, so there is nothing left to kill.
  EXPECT_FALSE(KillTimer(w, 3));
  deviceWait(50);
  EXPECT_TRUE(logged(WM_TIMER).empty());
}

TEST_F(WindowMessages, ClassesAreFoundByInstanceThenAmongTheDeviceClasses) {
  // Registered without an instance, this class is one of the device classes.
  WNDCLASSW device{};
  device.lpfnWndProc = DefWindowProcW;
  device.lpszClassName = u"Shared";
  ASSERT_NE(RegisterClassW(&device), 0);
  WNDCLASSW program = device;
  program.lpfnWndProc = loggingProc;
  program.hInstance = instance();
  ASSERT_NE(RegisterClassW(&program), 0);
  // Registering the same name for a second instance is allowed, but the same pair of name and
  // instance only once.
  EXPECT_EQ(RegisterClassW(&program), 0) << "the same (name, instance) twice";

  // Class names match without regard to case; with this instance the program's class is found
  // first.
  HWND mine = CreateWindowExW(0, u"SHARED", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, instance(),
                              nullptr);
  HWND other =
      CreateWindowExW(0, u"shared", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(GetWindowLongW(mine, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&loggingProc));
  EXPECT_EQ(GetWindowLongW(other, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&DefWindowProcW));
  EXPECT_EQ(CreateWindowExW(0, u"Missing", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, instance(),
                            nullptr),
            nullptr);
  // Unregistering fails while a window of this class lives; other belongs to the device class and
  // does not block it.
  EXPECT_FALSE(UnregisterClassW(u"Shared", instance())) << "a window of the class exists";
  DestroyWindow(mine);
  EXPECT_TRUE(UnregisterClassW(u"Shared", instance()));
}

TEST_F(WindowMessages, WindowLongsHoldPointerSizedValues) {
  HWND w = make(0, 30, 10, 10);
  static int object;
  LONG_PTR address = reinterpret_cast<LONG_PTR>(&object);
  // SetWindowLongW returns the previous value, 0 on a fresh window, and GWL_USERDATA holds a full
  // pointer without cutting it.
  EXPECT_EQ(SetWindowLongW(w, GWL_USERDATA, address), 0);
  EXPECT_EQ(GetWindowLongW(w, GWL_USERDATA), address);
  EXPECT_EQ(SetWindowLongW(w, GWL_USERDATA, 1), address);
  // The default style that make gives carries both WS_POPUP and WS_VISIBLE.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(w, GWL_STYLE)) & (WS_POPUP | WS_VISIBLE),
            WS_POPUP | WS_VISIBLE);
}

LRESULT CALLBACK upperCaseTitles(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// This holds the procedure that upperCaseTitles replaced, and every message it forwards goes
// there.
WNDPROC savedProc = nullptr;

// It uppercases only a copy of the text and passes the copy's pointer on; the copy lives until the
// call returns, and only ASCII a to z are changed.
LRESULT CALLBACK upperCaseTitles(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // A WM_SETTEXT with a null lParam skips the copy and is forwarded as it came.
  if (message == WM_SETTEXT && lParam) {
    std::u16string text = reinterpret_cast<LPCWSTR>(lParam);
    for (char16_t& c : text) {
      if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    }
    return CallWindowProcW(savedProc, hwnd, message, wParam,
                           reinterpret_cast<LPARAM>(text.c_str()));
  }
  return CallWindowProcW(savedProc, hwnd, message, wParam, lParam);
}

TEST_F(WindowMessages, SubclassingReplacesTheProcedureAndChainsToTheOldOne) {
  HWND w = make(0, 30, 10, 10);
  // SetWindowLongW returns the procedure that was in place, which the window class gave.
  savedProc = reinterpret_cast<WNDPROC>(
      SetWindowLongW(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&upperCaseTitles)));
  EXPECT_EQ(savedProc, &loggingProc);
  log.clear();
  SetWindowTextW(w, u"search");
  EXPECT_EQ(messagesOf(w, {WM_SETTEXT}).size(), 1u) << "the old procedure still sees the message";
  WCHAR buffer[16];
  // The stored title is the uppercased copy, so "search" reads back as "SEARCH", 6 characters.
  EXPECT_EQ(GetWindowTextW(w, buffer, 16), 6);
  EXPECT_EQ(std::u16string(buffer), u"SEARCH");
  EXPECT_EQ(GetWindowTextLengthW(w), 6);
  // A buffer of 4 holds 3 characters and the terminator.
  EXPECT_EQ(GetWindowTextW(w, buffer, 4), 3) << "cut to the buffer";
  EXPECT_EQ(std::u16string(buffer), u"SEA");
}

TEST_F(WindowMessages, FindWindowLooksAtTopLevelWindowsByClassAndTitle) {
  HWND main = make(0, 30, 10, 10, nullptr, WS_VISIBLE, 0, u"Japanese Dictionary");
  make(0, 0, 5, 5, main, WS_VISIBLE, 0, u"child title");
  EXPECT_EQ(FindWindowW(u"Test", u"Japanese Dictionary"), main);
  EXPECT_EQ(FindWindowW(nullptr, u"Japanese Dictionary"), main);
  // Class names match without regard to case, and a null title matches any title.
  EXPECT_EQ(FindWindowW(u"test", nullptr), main);
  // Only top-level windows are searched, so the child's title is not found.
  EXPECT_EQ(FindWindowW(u"Test", u"child title"), nullptr);
  EXPECT_EQ(FindWindowW(u"Other", u"Japanese Dictionary"), nullptr);
  EXPECT_EQ(FindWindowW(u"Test", u"japanese dictionary"), nullptr) << "titles compare exactly";
}

TEST_F(WindowMessages, TranslateMessageTurnsCharacterKeysIntoChars) {
  struct Case {
    WPARAM key;
    // The key codes are virtual keys, and the letter key with no shift gives a lowercase
    // character.
    WPARAM character;  // 0: none
  };
  const Case cases[] = {{'A', u'a'},  {'7', u'7'},  {VK_SPACE, u' '}, {VK_RETURN, u'\r'},
                        {VK_BACK, 8}, {VK_LEFT, 0}, {VK_DELETE, 0}};
  HWND w = make(0, 30, 10, 10);
  // The key goes to the window with the focus, which must be w.
  SetFocus(w);
  for (const Case& c : cases) {
    // Draining before clearing the log keeps each case's WM_CHAR count apart from the one before.
    deviceProcessMessages();
    log.clear();
    deviceKeyDown(c.key);
    deviceProcessMessages();
    std::vector<LoggedMessage> chars = logged(WM_CHAR);
    if (c.character) {
      ASSERT_EQ(chars.size(), 1u) << c.key;
      EXPECT_EQ(chars[0].wParam, c.character);
    } else {
      EXPECT_TRUE(chars.empty()) << c.key;
    }
  }
}

}  // namespace
