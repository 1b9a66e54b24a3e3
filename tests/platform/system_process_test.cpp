// Process end: exit hooks run last-registered first, buffered output is flushed, the code is
// the process's exit code.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/winapi.h"
#include "tests/platform/system_fixture.h"

namespace {

void firstHook() { std::fputs("first hook\n", stderr); }
void secondHook() { std::fputs("second hook\n", stderr); }
// Calls deviceExitProcess again from inside a hook, this time with code 9.
void exitingHook() { deviceExitProcess(9); }

TEST(ProcessEndDeathTest, RunsHooksInReverseOrderAndExitsWithTheCode) {
  // Runs in a child process, and stderr must match. Hooks run last-registered first.
  EXPECT_EXIT(
      {
        deviceAtExit(firstHook);
        deviceAtExit(secondHook);
        deviceExitProcess(3);
      },
      ::testing::ExitedWithCode(3), "second hook\nfirst hook\n");
  // With no hooks registered, ExitProcess prints nothing.
  EXPECT_EXIT(ExitProcess(0), ::testing::ExitedWithCode(0), "");
}

TEST(ProcessEndDeathTest, AHookEndingTheProcessStillLetsTheOthersRunOnce) {
  // exitingHook runs first and ends with code 9. firstHook must still run, and the anchors require
  // it to appear exactly once.
  EXPECT_EXIT(
      {
        deviceAtExit(firstHook);
        deviceAtExit(exitingHook);
        deviceExitProcess(3);
      },
      ::testing::ExitedWithCode(9), "^first hook\n$");
}

TEST(ProcessEndDeathTest, BufferedOutputReachesItsFile) {
  TempFolder folder;
  std::string path = folder.file("out.txt");
  // The file is never closed, so only the flush on exit can put the text there.
  EXPECT_EXIT(
      {
        std::FILE* file = std::fopen(path.c_str(), "w");
        std::fputs("written before the end", file);
        deviceExitProcess(1);
      },
      ::testing::ExitedWithCode(1), "");
  std::ifstream in(path);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            "written before the end");
}

}  // namespace
