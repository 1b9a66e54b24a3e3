// tools/device-demo run on the desktop backend as a person runs it: without a display it says
// how to run a script instead; on a private X server it sits nearly idle (its only activity is a
// ticker's 100 ms timer) and ends with code 0 when asked to close.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "xvfb_server.h"

namespace {

using namespace std::chrono_literals;

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// User and system processor time of a running process, in seconds; nullopt once it is gone.
std::optional<double> processorSeconds(pid_t pid) {
  std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
  std::size_t end = stat.rfind(')');
  if (end == std::string::npos) return std::nullopt;
  std::istringstream fields(stat.substr(end + 2));
  std::string field;
  long ticks = 0;
  // After the name: state is field 3; utime and stime are fields 14 and 15.
  for (int number = 3; number <= 15 && fields >> field; ++number) {
    if (number >= 14) ticks += std::stol(field);
  }
  return static_cast<double>(ticks) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Waits up to `limit` for the process to end; its exit code, -1 when it did not end normally,
// nullopt when it is still running.
std::optional<int> waitForEnd(pid_t pid, std::chrono::milliseconds limit) {
  auto until = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid)
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (std::chrono::steady_clock::now() >= until) return std::nullopt;
    std::this_thread::sleep_for(20ms);
  }
}

TEST(DesktopRun, WithoutADisplayItSaysHowToRunAScriptAndEndsWithOne) {
  std::filesystem::path err = std::filesystem::temp_directory_path() /
                              ("qv-desktop-err-" + std::to_string(::getpid()) + ".txt");
  std::string command =
      "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(DEVICE_DEMO) + " 2> " + err.string();
  int status = std::system(command.c_str());
  std::string message = readFile(err);
  std::filesystem::remove(err);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(message.find("no display"), std::string::npos) << message;
  EXPECT_NE(message.find("--headless --script FILE"), std::string::npos) << message;
}

TEST(DesktopRun, AWindowWithOnlyATickerTakesLittleTimeAndClosingEndsTheProgram) {
  std::optional<XvfbServer> server = startXvfb();
  if (!server) GTEST_SKIP() << "no X server could be started (is Xvfb installed?)";
  pid_t demo = ::fork();
  ASSERT_GE(demo, 0);
  if (demo == 0) {
    ::setenv("DISPLAY", server->display.c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::execl(DEVICE_DEMO, DEVICE_DEMO, "--scale", "2", static_cast<char*>(nullptr));
    ::_exit(127);
  }

  // Start-up is over once half a second passes with next to no processor time (a program that
  // never waits never gets there and fails below).
  std::optional<double> before = processorSeconds(demo);
  for (auto until = std::chrono::steady_clock::now() + 20s;
       before && std::chrono::steady_clock::now() < until;) {
    std::this_thread::sleep_for(500ms);
    std::optional<double> after = processorSeconds(demo);
    if (!after) break;
    bool settled = *after - *before < 0.05;
    before = after;
    if (settled) break;
  }
  ASSERT_TRUE(before) << "the program ended at start-up";
  std::this_thread::sleep_for(2s);
  std::optional<double> after = processorSeconds(demo);
  ASSERT_TRUE(after) << "the program ended by itself";
  // Ten ticks a second with a repaint each take some hundredths of a second; a program that
  // polls takes all the processor it gets.
  EXPECT_LT(*after - *before, 0.2);

  // SDL turns SIGTERM into the same quit event as closing the window.
  ::kill(demo, SIGTERM);
  std::optional<int> code = waitForEnd(demo, 10s);
  if (!code) {
    ::kill(demo, SIGKILL);
    ::waitpid(demo, nullptr, 0);
  }
  stopXvfb(*server);
  ASSERT_TRUE(code) << "the program did not end";
  EXPECT_EQ(*code, 0);
}

}  // namespace
