// The desktop backend on a private X server: input taken from SDL's event queue reaches the
// program at screen points, the window shows the screen's device pixels one for one and its factor
// follows the window's size, waiting for a timer takes no processor time, and the shell's clipboard
// and sounds are the desktop's.
// Skipped when no X server can be started.
#include "platform/device/sdl_backend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "common/utf8.h"
#include "platform/device/device.h"
#include "platform/device/sdl_shell_hooks.h"
#include "platform/shell/shell.h"
#include "platform/shell/single_instance.h"
#include "platform/winapi.h"
#include "xvfb_server.h"

namespace {

struct InputMessage {
  UINT message;
  WPARAM wParam;
  int x;
  int y;
  bool operator==(const InputMessage&) const = default;
};

std::vector<InputMessage> inputLog;
std::vector<POINT> moveLog;

bool isLoggedInput(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR: return true;
    default: return false;
  }
}

LRESULT CALLBACK loggingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Activation is sent, not dispatched: a posted WM_APP tells the test's loop about it.
  if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE) PostMessageW(hwnd, WM_APP, 0, 0);
  bool pen = message != WM_KEYDOWN && message != WM_KEYUP && message != WM_CHAR;
  if (message == WM_MOUSEMOVE) moveLog.push_back(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
  if (isLoggedInput(message)) {
    inputLog.push_back(InputMessage{message, pen ? 0 : wParam, pen ? GET_X_LPARAM(lParam) : 0,
                                    pen ? GET_Y_LPARAM(lParam) : 0});
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

double processSeconds() {
  timespec time{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

class DesktopBackend : public WithXvfb<::testing::Test> {
 protected:
  void SetUp() override {
    if (!server) GTEST_SKIP() << "no X server could be started (is Xvfb installed?)";
    ::setenv("DISPLAY", server->display.c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    deviceSetUp(DeviceSetup{240, 320, 2});
    std::string problem;
    std::unique_ptr<SdlBackend> opened = openSdlBackend(240, 320, 2, &problem);
    ASSERT_TRUE(opened) << problem;
    backend = opened.get();
    deviceUseBackend(std::move(opened));
    inputLog.clear();
    moveLog.clear();
  }
  // A fresh device releases the desktop backend (its window and SDL); the shell goes back to its
  // in-memory clipboard and recorded sounds and pages.
  void TearDown() override {
    deviceSetClipboardHost(nullptr);
    deviceSetSoundPlayer(nullptr);
    deviceSetLaunchPages(false);
    deviceSetUp();
  }

  HWND createLoggingWindow() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = loggingProc;
    windowClass.hInstance = deviceProgramInstance();
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = u"DesktopTest";
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, u"DesktopTest", u"desktop", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, deviceProgramInstance(),
                           nullptr);
  }

  // Runs a program's message loop until `reached` holds for a dispatched message; false when
  // `limitMs` of real time pass first.
  static bool runUntil(const std::function<bool(const MSG&)>& reached, UINT limitMs) {
    UINT_PTR guard = SetTimer(nullptr, 0, limitMs, nullptr);
    bool done = false;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
      if (msg.message == WM_TIMER && !msg.hwnd && msg.wParam == guard) break;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
      if (reached(msg)) {
        done = true;
        break;
      }
    }
    KillTimer(nullptr, guard);
    return done;
  }

  void pushButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.windowID = SDL_GetWindowID(backend->window);
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }
  void pushMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SDL_GetWindowID(backend->window);
    event.motion.x = x;
    event.motion.y = y;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }
  void pushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event event{};
    event.type = type;
    event.key.windowID = SDL_GetWindowID(backend->window);
    event.key.keysym.sym = key;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }
  void pushText(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = SDL_GetWindowID(backend->window);
    std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }

  SdlBackend* backend = nullptr;
};

TEST_F(DesktopBackend, InputFromTheEventQueueReachesTheProgramAtScreenPoints) {
  HWND hwnd = createLoggingWindow();
  ASSERT_TRUE(hwnd);
  deviceProcessMessages();
  // The window covers the work area from row 26: window point (101, 141) is screen (50, 70),
  // client (50, 44).
  pushMotion(101, 141);
  pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 101, 141);
  pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 101, 141);
  pushText("かな");
  pushKey(SDL_KEYDOWN, SDLK_RETURN);
  pushKey(SDL_KEYUP, SDLK_RETURN);
  pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 21, 61);
  pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 21, 61);
  pushText("!");
  ASSERT_TRUE(
      runUntil([](const MSG& msg) { return msg.message == WM_CHAR && msg.wParam == u'!'; }, 5000));

  std::vector<InputMessage> expected{
      {WM_LBUTTONDOWN, 0, 50, 44}, {WM_LBUTTONUP, 0, 50, 44},     {WM_CHAR, u'か', 0, 0},
      {WM_CHAR, u'な', 0, 0},      {WM_KEYDOWN, VK_RETURN, 0, 0}, {WM_CHAR, u'\r', 0, 0},
      {WM_KEYUP, VK_RETURN, 0, 0}, {WM_LBUTTONDOWN, 0, 10, 4},    {WM_RBUTTONDOWN, 0, 10, 4},
      {WM_RBUTTONUP, 0, 10, 4},    {WM_LBUTTONUP, 0, 10, 4},      {WM_CHAR, u'!', 0, 0}};
  ASSERT_EQ(inputLog.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_TRUE(inputLog[i] == expected[i])
        << "message " << i << ": " << std::hex << inputLog[i].message << " " << inputLog[i].wParam
        << std::dec << " at " << inputLog[i].x << "," << inputLog[i].y;
  }
  // Moves with no button down arrive as well (the desktop may add its own pointer moves).
  bool movedThere = false;
  for (POINT point : moveLog) movedThere = movedThere || (point.x == 50 && point.y == 44);
  EXPECT_TRUE(movedThere);
}

// The window shows the screen's device pixels one for one, at the picture's place in it.
void expectDevicePixels(const Surface& screen, const std::vector<std::uint32_t>& window,
                        int windowWidth, int windowHeight, int left = 0, int top = 0) {
  ASSERT_GE(windowWidth, left + screen.deviceWidth);
  ASSERT_GE(windowHeight, top + screen.deviceHeight);
  int wrong = 0;
  for (int y = 0; y < screen.deviceHeight; ++y) {
    for (int x = 0; x < screen.deviceWidth; ++x) {
      std::uint32_t want = screen.at(x, y);
      std::uint32_t got = window[static_cast<std::size_t>(y + top) * windowWidth + x + left];
      if (got != want && wrong++ == 0) {
        ADD_FAILURE() << "window pixel " << x << "," << y << " is " << std::hex << got
                      << ", expected " << want;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(DesktopBackend, TheWindowShowsTheScreensDevicePixelsOneForOne) {
  // Neighbouring pixels all differ, so any blending or an offset of one shows.
  Surface screen(240, 320, 0, 2);
  for (int y = 0; y < screen.deviceHeight; ++y) {
    for (int x = 0; x < screen.deviceWidth; ++x) {
      screen.at(x, y) = (static_cast<std::uint32_t>(x & 0xFF) << 16) |
                        (static_cast<std::uint32_t>(y & 0xFF) << 8) | ((x + y) % 2 ? 0xFFu : 0x00u);
    }
  }
  backend->present(screen);
  std::vector<std::uint32_t> window;
  int width = 0;
  int height = 0;
  ASSERT_TRUE(backend->readWindowPixels(window, width, height)) << SDL_GetError();
  EXPECT_EQ(width, 480);
  EXPECT_EQ(height, 640);
  expectDevicePixels(screen, window, width, height);

  // A change in a band of rows shows as well.
  for (int y = 300; y < 306; ++y) {
    for (int x = 0; x < 480; ++x) screen.at(x, y) = 0x00ABCDEF;
  }
  backend->present(screen);
  ASSERT_TRUE(backend->readWindowPixels(window, width, height)) << SDL_GetError();
  expectDevicePixels(screen, window, width, height);
}

// Resizing the window: the factor becomes the largest at which the screen fits (fractional too),
// the device draws everything again at it within the next pass, the picture is centred where the
// window is wider than the screen's aspect, and a click goes to the screen point drawn under it.
TEST_F(DesktopBackend, TheFactorFollowsTheWindowsSize) {
  HWND hwnd = createLoggingWindow();
  ASSERT_TRUE(hwnd);
  deviceProcessMessages();
  struct SizeCase {
    int width;
    int height;
    double scale;
    int left;
    int top;
  };
  for (SizeCase c : {SizeCase{600, 800, 2.5, 0, 0}, SizeCase{760, 800, 2.5, 80, 0},
                     SizeCase{720, 1000, 3, 0, 20}, SizeCase{240, 320, 1, 0, 0}}) {
    SDL_SetWindowSize(backend->window, c.width, c.height);
    // The resize arrives from the X server as a window event; the pass after it paints at the
    // new factor.
    for (int i = 0; i < 50 && backend->scale != c.scale; ++i)
      runUntil([](const MSG&) { return false; }, 50);
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, c.left + deviceCoordinate(61, c.scale),
               c.top + deviceCoordinate(101, c.scale));
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, c.left + deviceCoordinate(61, c.scale),
               c.top + deviceCoordinate(101, c.scale));
    inputLog.clear();
    ASSERT_TRUE(runUntil([](const MSG& msg) { return msg.message == WM_LBUTTONUP; }, 5000));
    EXPECT_EQ(deviceScreen().scale, c.scale) << c.width << "x" << c.height;
    EXPECT_EQ(deviceScreen().deviceWidth, deviceCoordinate(240, c.scale));
    ASSERT_FALSE(inputLog.empty());
    EXPECT_EQ(inputLog.back().x, 61) << c.width << "x" << c.height;
    EXPECT_EQ(inputLog.back().y, 101 - kNavigationBarHeight) << c.width << "x" << c.height;
    deviceProcessMessages();
    std::vector<std::uint32_t> window;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(backend->readWindowPixels(window, width, height)) << SDL_GetError();
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    expectDevicePixels(deviceScreen(), window, width, height, c.left, c.top);
  }
}

TEST_F(DesktopBackend, WaitingForATimerTakesNoProcessorTime) {
  HWND hwnd = createLoggingWindow();
  ASSERT_TRUE(hwnd);
  deviceProcessMessages();
  SetTimer(hwnd, 7, 2000, nullptr);
  double cpuBefore = processSeconds();
  auto wallBefore = std::chrono::steady_clock::now();
  ASSERT_TRUE(runUntil(
      [hwnd](const MSG& msg) { return msg.message == WM_TIMER && msg.hwnd == hwnd; }, 10000));
  double cpu = processSeconds() - cpuBefore;
  auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - wallBefore);
  EXPECT_GE(wall.count(), 1990);  // real time
  EXPECT_LT(cpu, 0.1) << "seconds of processor time while waiting " << wall.count() << " ms";
}

TEST_F(DesktopBackend, TheClipboardIsTheDesktopsBothWays) {
  installDesktopShellHooks();
  std::u16string text = u"漢字 kanji";
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HLOCAL block = LocalAlloc(LMEM_FIXED, (text.size() + 1) * sizeof(WCHAR));
  std::memcpy(block, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
  SetClipboardData(CF_UNICODETEXT, block);
  ASSERT_TRUE(CloseClipboard());
  char* desktopText = SDL_GetClipboardText();
  EXPECT_EQ(std::string(desktopText), toUtf8(text));
  SDL_free(desktopText);

  ASSERT_EQ(SDL_SetClipboardText("かな"), 0) << SDL_GetError();
  ASSERT_TRUE(OpenClipboard(nullptr));
  auto* data = static_cast<const WCHAR*>(GetClipboardData(CF_UNICODETEXT));
  ASSERT_TRUE(data);
  EXPECT_EQ(std::u16string(data), u"かな");
  CloseClipboard();
}

TEST_F(DesktopBackend, SoundsArePlayedInsteadOfRecorded) {
  installDesktopShellHooks();
  deviceTakeShellEvents();
  std::u16string file = fromUtf8(SOUND_FILE);
  EXPECT_TRUE(sndPlaySoundW(file.c_str(), SND_ASYNC | SND_NODEFAULT));
  EXPECT_FALSE(sndPlaySoundW(u"/nonexistent/qvdict/none.wav", SND_ASYNC | SND_NODEFAULT));
  EXPECT_TRUE(deviceTakeShellEvents().empty());
}

TEST_F(DesktopBackend, TheWindowIsTitledWithTheProgramsMainWindowEvenUnderAPopUp) {
  HWND hwnd = createLoggingWindow();
  ASSERT_TRUE(hwnd);
  SetWindowTextW(hwnd, u"Japanese Dictionary");
  deviceProcessMessages();
  EXPECT_STREQ(SDL_GetWindowTitle(backend->window), "Japanese Dictionary");
  HWND box = CreateWindowExW(0, u"DesktopTest", u"", WS_POPUP | WS_VISIBLE, 20, 100, 200, 80, hwnd,
                             nullptr, deviceProgramInstance(), nullptr);
  ASSERT_EQ(GetActiveWindow(), box);
  SetWindowTextW(hwnd, u"辞書");
  deviceProcessMessages();
  EXPECT_EQ(deviceProgramWindow(), hwnd) << "the active pop-up's owner";
  EXPECT_STREQ(SDL_GetWindowTitle(backend->window), "辞書");
}

TEST_F(DesktopBackend, TheCloseBoxAsksTheMainWindowToClose) {
  HWND hwnd = createLoggingWindow();
  ASSERT_TRUE(hwnd);
  deviceProcessMessages();
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = SDL_GetWindowID(backend->window);
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  EXPECT_TRUE(runUntil(
      [hwnd](const MSG& msg) { return msg.message == WM_CLOSE && msg.hwnd == hwnd; }, 5000));
}

TEST_F(DesktopBackend, TheWheelTurnsTheWindowUnderThePointer) {
  HWND hwnd = createLoggingWindow();
  ASSERT_TRUE(hwnd);
  deviceProcessMessages();
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.windowID = SDL_GetWindowID(backend->window);
  event.wheel.y = -2;  // toward the user: down
  event.wheel.mouseX = 101;
  event.wheel.mouseY = 141;
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  MSG turned{};
  ASSERT_TRUE(runUntil(
      [&](const MSG& msg) {
        turned = msg;
        return msg.message == WM_MOUSEWHEEL;
      },
      5000));
  EXPECT_EQ(turned.hwnd, hwnd);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(turned.wParam), -2 * WHEEL_DELTA);
  EXPECT_EQ(GET_X_LPARAM(turned.lParam), 50) << "screen coordinates";
  EXPECT_EQ(GET_Y_LPARAM(turned.lParam), 70);
}

TEST_F(DesktopBackend, TheClockShowsTheLocalTimeOfDay) {
  auto localMinute = [] {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_hour * 60L + local.tm_min;
  };
  long before = localMinute();
  long shown = deviceClockMinute();
  long after = localMinute();
  EXPECT_TRUE(shown == before || shown == after)
      << shown << " between " << before << " and " << after;
}

TEST_F(DesktopBackend, TheDefaultScaleFitsTheDesktopAndTheWindowLiesWhollyOnIt) {
  deviceSetUp();  // releases the fixture's window
  std::string problem;
  std::unique_ptr<SdlBackend> fitted = openSdlBackend(240, 320, 0, &problem);
  ASSERT_TRUE(fitted) << problem;
  SDL_Rect usable{};
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
  // The private X server's screen is 800 x 800: three times 320 rows do not fit, twice does.
  EXPECT_EQ(fitted->scale, 2);
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  SDL_GetWindowPosition(fitted->window, &x, &y);
  SDL_GetWindowSize(fitted->window, &w, &h);
  EXPECT_EQ(w, 480);
  EXPECT_EQ(h, 640);
  EXPECT_GE(x, usable.x);
  EXPECT_GE(y, usable.y);
  EXPECT_LE(x + w, usable.x + usable.w);
  EXPECT_LE(y + h, usable.y + usable.h);
}

// Another copy's raise request wakes the waiting desktop backend at once (not at the next minute)
// and brings the published window to the front.
TEST_F(DesktopBackend, ARaiseRequestFromAnotherCopyIsServedWhileTheBackendWaits) {
  std::string pattern = (std::filesystem::temp_directory_path() / "qv_desktop_XXXXXX").string();
  std::string folder = mkdtemp(pattern.data());
  deviceSetInstallDirectory(folder);
  installShellDeviceHooks();
  installDesktopShellHooks();
  HWND main = createLoggingWindow();
  ASSERT_TRUE(main);
  devicePublishInstanceWindow(main);
  HWND other = CreateWindowExW(0, u"DesktopTest", u"other", WS_POPUP | WS_VISIBLE, 0, 30, 100, 100,
                               nullptr, nullptr, deviceProgramInstance(), nullptr);
  ASSERT_EQ(GetActiveWindow(), other);
  deviceProcessMessages();
  std::string socketPath = deviceInstanceFolder() + "/" + std::to_string(::getpid()) + ".socket";
  std::string request = "raise " + std::to_string(reinterpret_cast<std::uintptr_t>(main)) + "\n";
  std::thread otherCopy([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) [[maybe_unused]]
      ssize_t sent = ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    ::close(fd);
  });
  // Nothing else is due: the loop waits, and only the request can bring it back before the
  // clock's next minute or the guard timer. The activation it brings is taken at once, not when
  // the wait ends for another reason.
  const DWORD guardDue = GetTickCount() + 5000;
  bool servedBeforeTheGuard = false;
  bool raised = runUntil(
      [&](const MSG& msg) {
        if (msg.message != WM_APP || msg.hwnd != main) return false;
        servedBeforeTheGuard = GetTickCount() < guardDue;
        return true;
      },
      5000);
  otherCopy.join();
  deviceUnpublishInstanceWindows();
  std::filesystem::remove_all(folder);
  EXPECT_TRUE(raised);
  EXPECT_TRUE(servedBeforeTheGuard)
      << "the window was activated only when the guard timer came due";
}

// Connections that never send their request hold every place until their deadline; a real
// request waiting behind them is served when the backend's wait wakes for that deadline, not at
// the clock's next minute.
TEST_F(DesktopBackend, ARequestBehindStalledClientsIsServedAtTheirDeadline) {
  std::string pattern = (std::filesystem::temp_directory_path() / "qv_desktop_XXXXXX").string();
  std::string folder = mkdtemp(pattern.data());
  deviceSetInstallDirectory(folder);
  installShellDeviceHooks();
  installDesktopShellHooks();
  HWND main = createLoggingWindow();
  ASSERT_TRUE(main);
  devicePublishInstanceWindow(main);
  HWND other = CreateWindowExW(0, u"DesktopTest", u"other", WS_POPUP | WS_VISIBLE, 0, 30, 100, 100,
                               nullptr, nullptr, deviceProgramInstance(), nullptr);
  ASSERT_EQ(GetActiveWindow(), other);
  // Keep the clock's minute out of the way: it must not be what wakes the wait.
  const auto intoMinute = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count() %
                          60000;
  if (intoMinute > 60000 - 7000)
    std::this_thread::sleep_for(std::chrono::milliseconds(60000 - intoMinute + 200));

  std::string socketPath = deviceInstanceFolder() + "/" + std::to_string(::getpid()) + ".socket";
  auto connectClient = [&] {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    return fd;
  };
  std::vector<int> stalled;
  for (std::size_t i = 0; i < kMaxPendingRequests; ++i) {
    stalled.push_back(connectClient());
    EXPECT_EQ(::send(stalled.back(), "raise 1", 7, MSG_NOSIGNAL), 7);
  }
  deviceProcessMessages();  // the stalled ones are taken and hold every place
  int waiting = connectClient();
  std::string request = "raise " + std::to_string(reinterpret_cast<std::uintptr_t>(main)) + "\n";
  EXPECT_EQ(::send(waiting, request.data(), request.size(), MSG_NOSIGNAL),
            static_cast<ssize_t>(request.size()));
  deviceProcessMessages();
  ASSERT_EQ(GetActiveWindow(), other) << "the request waits behind the stalled ones";

  const DWORD guardDue = GetTickCount() + 5000;
  bool servedBeforeTheGuard = false;
  bool raised = runUntil(
      [&](const MSG& msg) {
        if (msg.message != WM_APP || msg.hwnd != main) return false;
        servedBeforeTheGuard = GetTickCount() < guardDue;
        return true;
      },
      5000);
  for (int fd : stalled) ::close(fd);
  ::close(waiting);
  deviceUnpublishInstanceWindows();
  std::filesystem::remove_all(folder);
  EXPECT_TRUE(raised && servedBeforeTheGuard)
      << "the waiting request was served only when the guard timer came due";
}

}  // namespace
