// The real program on a private X server, seen and driven from outside as a desktop user does:
// its window's title, the window manager's close box, and the wheel. Skipped when no X server can
// be started (or, for input, when xdotool is missing).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include <png.h>

#include "program_run.h"
#include "x_client.h"
#include "xvfb_server.h"

namespace {

using namespace std::chrono_literals;

// The pixels of an RGBA PNG file as 0xAARRGGBB, row after row; empty when it cannot be read.
std::vector<std::uint32_t> readArgbPng(const std::string& path, int& width, int& height) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  std::vector<std::uint32_t> pixels;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return pixels;
  png.format = PNG_FORMAT_BGRA;  // on a little-endian machine: 0xAARRGGBB words
  width = static_cast<int>(png.width);
  height = static_cast<int>(png.height);
  pixels.assign(static_cast<std::size_t>(width) * height, 0);
  if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) pixels.clear();
  return pixels;
}

class DesktopProgramTest : public WithXvfb<ProgramTest> {
 protected:
  void SetUp() override {
    if (!server) GTEST_SKIP() << "no X server could be started (is Xvfb installed?)";
    ProgramTest::SetUp();
    display = XOpenDisplay(server->display.c_str());
    ASSERT_TRUE(display) << "cannot connect to " << server->display;
  }
  void TearDown() override {
    if (program > 0) {
      ::kill(program, SIGKILL);
      ::waitpid(program, nullptr, 0);
    }
    if (display) XCloseDisplay(display);
    if (server) ProgramTest::TearDown();
  }

  // Starts a copy of the program at scale 1 (window pixels are screen pixels), its output going
  // to NAME.out and NAME.err.
  pid_t startCopy(const std::string& name, const std::vector<std::string>& extra = {}) const {
    const std::string out = (folder / (name + ".out")).string();
    const std::string err = (folder / (name + ".err")).string();
    const std::string config = (folder / "config").string();
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::setenv("DISPLAY", server->display.c_str(), 1);
      ::unsetenv("WAYLAND_DISPLAY");
      ::setenv("SDL_VIDEODRIVER", "x11", 1);
      ::setenv("SDL_AUDIODRIVER", "dummy", 1);
      ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
      if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(err.c_str(), "w", stderr))
        ::_exit(126);
      std::vector<const char*> argv = {QVDICT_PROGRAM, "--install-dir", folder.c_str(), "--scale",
                                       "1"};
      for (const std::string& argument : extra) argv.push_back(argument.c_str());
      argv.push_back(nullptr);
      ::execv(QVDICT_PROGRAM, const_cast<char* const*>(argv.data()));
      ::_exit(127);
    }
    return pid;
  }

  // Starts the program and finds its window.
  void launch(const std::vector<std::string>& extra = {}) {
    program = startCopy("desktop", extra);
    ASSERT_GT(program, 0);
    window = windowOfProcess(display, program, 20s);
    ASSERT_NE(window, None) << "no window came: " << readText(folder / "desktop.err");
  }

  // The exit code of a copy (the program by default) once it has ended, waiting up to `limit`;
  // nullopt while it runs.
  std::optional<int> exitCode(std::chrono::milliseconds limit, pid_t copy = 0) {
    if (copy == 0) copy = program;
    auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
      int status = 0;
      if (::waitpid(copy, &status, WNOHANG) == copy) {
        if (copy == program) program = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      if (std::chrono::steady_clock::now() >= until) return std::nullopt;
      std::this_thread::sleep_for(20ms);
    }
  }

  // Runs xdotool with `arguments` on the private server; false when it fails.
  bool xdotool(const std::string& arguments) const {
    const std::string command = "DISPLAY=" + server->display + " xdotool " + arguments;
    return std::system(command.c_str()) == 0;
  }

  // Waits up to `limit` for `holds` to become true.
  template <typename Condition>
  static bool eventually(Condition holds, std::chrono::milliseconds limit = 10s) {
    for (auto until = std::chrono::steady_clock::now() + limit;;) {
      if (holds()) return true;
      if (std::chrono::steady_clock::now() >= until) return false;
      std::this_thread::sleep_for(50ms);
    }
  }

  // The empty list once the program has drawn it (mostly white): typed keys reach the search box
  // from then on, and a search's rows are told from it however fast the search ends.
  std::vector<std::uint32_t> blankRows() {
    std::vector<std::uint32_t> blank;
    eventually([&] {
      blank = resultRows();
      const auto white = std::count_if(blank.begin(), blank.end(), [](std::uint32_t pixel) {
        return (pixel & 0xFFFFFF) == 0xFFFFFF;
      });
      return !blank.empty() && white * 10 > static_cast<std::ptrdiff_t>(blank.size()) * 9;
    });
    return blank;
  }

  // The rows once they differ from `before` and have settled (two looks a moment apart agree);
  // empty when they do not change.
  std::vector<std::uint32_t> rowsAfter(const std::vector<std::uint32_t>& before) {
    std::vector<std::uint32_t> rows;
    if (!eventually([&] {
          rows = resultRows();
          return !rows.empty() && rows != before;
        }))
      return {};
    eventually([&] {
      std::this_thread::sleep_for(200ms);
      std::vector<std::uint32_t> again = resultRows();
      bool settled = again == rows;
      rows = again;
      return settled;
    });
    return rows;
  }

  // Runs a second copy with `arguments` to its end; its exit code (-1 when it did not end).
  int secondCopy(const std::string& name, const std::vector<std::string>& arguments) {
    const pid_t second = startCopy(name, arguments);
    const std::optional<int> code = exitCode(20s, second);
    if (!code) {
      ::kill(second, SIGKILL);
      ::waitpid(second, nullptr, 0);
    }
    return code.value_or(-1);
  }

  // The rows of the result list (screen 8,208 - 232,285, client rows under the navigation bar).
  std::vector<std::uint32_t> resultRows() const {
    return windowPixels(display, window, 10, 210, 210, 74);
  }

  Display* display = nullptr;
  pid_t program = -1;
  Window window = None;
};

TEST_F(DesktopProgramTest, TheWindowIsTitledWithTheMainWindowsText) {
  launch();
  std::string title;
  EXPECT_TRUE(eventually([&] {
    title = utf8Property(display, window, "_NET_WM_NAME");
    return title == "Japanese Dictionary";
  })) << title;
}

// The window's icon is the desktop entry's icon of the same size: the art's open book, its
// ground transparent.
TEST_F(DesktopProgramTest, TheWindowsIconIsTheBookOfTheDesktopIcon) {
  int width = 0;
  int height = 0;
  const std::vector<std::uint32_t> desktopIcon =
      readArgbPng(QVDICT_ICON_DIR "/48x48/qvdict.png", width, height);
  ASSERT_EQ(desktopIcon.size(), 48u * 48u);
  launch();
  std::vector<unsigned long> icon;
  ASSERT_TRUE(eventually([&] {
    icon = longProperty(display, window, "_NET_WM_ICON", XA_CARDINAL);
    return !icon.empty();
  })) << "the window has no icon";
  ASSERT_EQ(icon.size(), 2 + desktopIcon.size());
  EXPECT_EQ(icon[0], 48u);
  EXPECT_EQ(icon[1], 48u);
  int different = 0;
  for (std::size_t i = 0; i < desktopIcon.size(); ++i) {
    if ((icon[2 + i] & 0xFFFFFFFF) != desktopIcon[i] && different++ == 0)
      ADD_FAILURE() << "pixel " << i % 48 << "," << i / 48 << ": " << std::hex << icon[2 + i]
                    << ", the desktop icon's " << desktopIcon[i];
  }
  EXPECT_EQ(different, 0);
}

TEST_F(DesktopProgramTest, TheCloseBoxEndsTheProgramAsExitDoesKeepingTheRomajiChoice) {
  if (!executableOnPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  launch();
  // Options > Show Romaji Pronunciation from the keyboard: Alt+O opens the menu, the first Down
  // lights its first item, three more (over the separator) the romaji display.
  ASSERT_TRUE(xdotool("windowfocus --sync " + std::to_string(window) +
                      " key --delay 50 alt+o Down Down Down Down Return"));
  ASSERT_TRUE(eventually([&] { return readText(folder / "qvdict.opt").size() == 20; }));
  askWindowToClose(display, window);
  std::optional<int> code = exitCode(10s);
  ASSERT_TRUE(code) << "the program did not end";
  EXPECT_EQ(*code, 0) << readText(folder / "desktop.err");
  EXPECT_EQ(optionSlots(), (std::vector<std::int32_t>{1, 0, 0, 1, 0}));
}

TEST_F(DesktopProgramTest, TheWheelOverTheResultListScrollsItAndBack) {
  if (!executableOnPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  launch();
  // The empty list once the program has drawn it (mostly white): typed keys reach the search box
  // from then on, and the search's rows are told from it however fast the search ends.
  std::vector<std::uint32_t> blank;
  ASSERT_TRUE(eventually([&] {
    blank = resultRows();
    const auto white = std::count_if(blank.begin(), blank.end(), [](std::uint32_t pixel) {
      return (pixel & 0xFFFFFF) == 0xFFFFFF;
    });
    return !blank.empty() && white * 10 > static_cast<std::ptrdiff_t>(blank.size()) * 9;
  })) << "the empty result list was not drawn";
  ASSERT_TRUE(xdotool("windowfocus --sync " + std::to_string(window) + " type --delay 20 water"));
  ASSERT_TRUE(xdotool("key Return"));
  // The search fills the list: its rows are no longer blank.
  std::vector<std::uint32_t> found;
  ASSERT_TRUE(eventually([&] {
    found = resultRows();
    return !found.empty() && found != blank;
  }));
  // The list settles (the search may still be adding rows): two looks a moment apart agree.
  ASSERT_TRUE(eventually([&] {
    std::this_thread::sleep_for(200ms);
    std::vector<std::uint32_t> again = resultRows();
    bool settled = again == found;
    found = again;
    return settled;
  }));

  const std::string overList = "mousemove --window " + std::to_string(window) + " 60 240 ";
  ASSERT_TRUE(xdotool(overList + "click 5"));  // one notch toward the user
  std::vector<std::uint32_t> scrolled;
  EXPECT_TRUE(eventually([&] {
    scrolled = resultRows();
    return scrolled != found;
  })) << "the rows did not move";
  ASSERT_TRUE(xdotool(overList + "click 4"));  // and back
  EXPECT_TRUE(eventually([&] { return resultRows() == found; })) << "the rows did not come back";
}

// A second start brings the first copy's window to the front, above a window that covered it,
// and ends with 0 without a window of its own.
TEST_F(DesktopProgramTest, ASecondStartRaisesTheFirstCopysWindow) {
  launch();
  Window cover = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 800, 800, 0, 0, 0);
  XMapRaised(display, cover);
  XSync(display, False);
  // The top-level windows bottom first; whether the program's is above the cover.
  auto programOnTop = [&] {
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    int programAt = -1;
    int coverAt = -1;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
      for (unsigned int i = 0; i < count; ++i) {
        if (children[i] == window) programAt = static_cast<int>(i);
        if (children[i] == cover) coverAt = static_cast<int>(i);
      }
      if (children) XFree(children);
    }
    return programAt > coverAt;
  };
  ASSERT_FALSE(programOnTop());

  const pid_t second = startCopy("second");
  ASSERT_GT(second, 0);
  const std::optional<int> secondCode = exitCode(20s, second);
  if (!secondCode) ::kill(second, SIGKILL);
  ASSERT_TRUE(secondCode) << "the second copy did not end";
  EXPECT_EQ(*secondCode, 0) << readText(folder / "second.err");
  EXPECT_TRUE(eventually(programOnTop)) << "the first copy's window stayed under the cover";
  XDestroyWindow(display, cover);
}

// The text selected in another program, the clipboard's and words are looked up by the copy that
// runs, as a desktop shortcut or another program asks; each second copy ends with 0.
TEST_F(DesktopProgramTest, SelectionClipboardAndWordsAreLookedUpInTheRunningCopy) {
  launch();
  const std::vector<std::uint32_t> blank = blankRows();
  ASSERT_FALSE(blank.empty()) << "the empty result list was not drawn";
  std::vector<std::uint32_t> catRows;
  {
    SelectionOwner primary(server->display, "PRIMARY", "cat\n");
    ASSERT_TRUE(primary.owned());
    EXPECT_EQ(secondCopy("selection", {"--selection"}), 0) << readText(folder / "selection.err");
    catRows = rowsAfter(blank);
    ASSERT_FALSE(catRows.empty()) << "the selection was not searched";
  }
  {
    SelectionOwner clipboard(server->display, "CLIPBOARD", "water");
    ASSERT_TRUE(clipboard.owned());
    EXPECT_EQ(secondCopy("clipboard", {"--clipboard"}), 0) << readText(folder / "clipboard.err");
    ASSERT_FALSE(rowsAfter(catRows).empty()) << "the clipboard was not searched";
  }
  EXPECT_EQ(secondCopy("words", {"cat"}), 0) << readText(folder / "words.err");
  EXPECT_TRUE(eventually([&] { return resultRows() == catRows; }))
      << "the words were not searched as the selection was";
}

TEST_F(DesktopProgramTest, AFirstStartLooksUpTheSelectionItself) {
  SelectionOwner primary(server->display, "PRIMARY", "water");
  ASSERT_TRUE(primary.owned());
  launch({"--selection"});
  std::vector<std::uint32_t> rows;
  EXPECT_TRUE(eventually([&] {
    // Rows of text on white: neither the empty list (nine tenths white and more) nor a window
    // not drawn yet (no white).
    rows = resultRows();
    const auto white = std::count_if(rows.begin(), rows.end(), [](std::uint32_t pixel) {
      return (pixel & 0xFFFFFF) == 0xFFFFFF;
    });
    const auto all = static_cast<std::ptrdiff_t>(rows.size());
    return white * 2 > all && white * 10 < all * 9;
  })) << "no rows came";
}

}  // namespace
