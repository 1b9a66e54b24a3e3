// Scripted runs of tools/device-demo on the headless device: each script command, the window
// listing, screenshots, how a run ends and how a bad line stops it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "png_file.h"

namespace {

// The outcome of one demo run. exitCode stays -1 when the process did not exit normally, for
// example when killed by a signal. out and err hold its redirected stdout and stderr.
struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Reads the whole file as bytes; when nothing can be read the result is empty text.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each test gets its own folder, named from the process id and the test name, so tests never share
// a script or output files. TearDown removes the folder and everything in it.
class ScriptRun : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("qv-script-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // Writes the script, then runs the demo through the shell with its stdout and stderr sent to
  // files in the folder. `options` is pasted into the command line before --script.
  RunResult run(const std::string& script, const std::string& options = "") {
    std::ofstream(folder / "script.txt") << script;
    std::string command = std::string(DEVICE_DEMO) + " --headless " + options + " --script " +
                          (folder / "script.txt").string() + " > " + (folder / "out.txt").string() +
                          " 2> " + (folder / "err.txt").string();
    int status = std::system(command.c_str());
    RunResult result;
    // WEXITSTATUS is meaningful only after a normal exit, hence the WIFEXITED check.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readFile(folder / "out.txt");
    result.err = readFile(folder / "err.txt");
    return result;
  }

  // The line of print-windows output for a class, without indentation.
  static std::string lineOf(const std::string& out, const std::string& className) {
    std::istringstream lines(out);
    std::string line;
    std::string found;
    while (std::getline(lines, line)) {
      if (line.find("class=\"" + className + "\"") != std::string::npos)
        found = line.substr(line.find("class="));
    }
    return found;
  }

  std::filesystem::path folder;
};

// Children are indented two spaces under the main window, and only the echo field has focus at
// start.
TEST_F(ScriptRun, PrintWindowsListsTheTreeInZOrderWithItsFields) {
  RunResult r = run("print-windows\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(
      r.out,
      "class=\"DemoMain\" text=\"Device demo\" rect=0,26,240,320 visible=1 enabled=1 focus=0\n"
      "  class=\"DemoTicker\" text=\"ticks 0\" rect=120,36,230,76 visible=1 enabled=1 focus=0\n"
      "  class=\"DemoEcho\" text=\"\" rect=10,86,230,116 visible=1 enabled=1 focus=1\n"
      "  class=\"DemoCounter\" text=\"taps 0\" rect=10,36,110,76 visible=1 enabled=1 focus=0\n");
}

// Every case starts a fresh process, so the counter and ticker begin at zero. For example, 350 ms
// of waiting shows 3 ticks. Blank and whitespace-only lines are skipped like comments.
TEST_F(ScriptRun, CommandsBecomeInputAndTimePasses) {
  struct Case {
    std::string script;
    std::string className;
    std::string expectedText;
  };
  const Case cases[] = {
      {"tap 60 60\ntap 60 60\n", "DemoCounter", "taps 2"},
      // Captured by the counter: the pen-up elsewhere still counts.
      {"down 60 60\nmove 200 200\nup 200 200\n", "DemoCounter", "taps 1"},
      // Captured too: a tap at the integer limits is taken near the screen (no overflow).
      {"down 60 60\ntap 2147483647 -2147483648\n", "DemoCounter", "taps 1"},
      {"hold 60 60\n", "DemoCounter", "held 600"},
      {"wait 350\n", "DemoTicker", "ticks 3"},
      {"# a comment\n\n   \ntype héllo wörld\n", "DemoEcho", "héllo wörld"},
      {"key RETURN\nkey BACK\nkey TAB\n", "DemoEcho", "\r\b\t"},
  };
  // Appending print-windows makes the listing show the state left by the script's commands.
  for (const Case& c : cases) {
    RunResult r = run(c.script + "print-windows\n");
    EXPECT_EQ(r.exitCode, 0) << c.script << r.err;
    EXPECT_NE(lineOf(r.out, c.className).find("text=\"" + c.expectedText + "\""), std::string::npos)
        << c.script << r.out;
  }
}

// Escape makes the demo end itself with code 3. The print-windows after it never runs, so stdout
// stays empty.
TEST_F(ScriptRun, TheProgramEndingItselfEndsTheRunWithItsCode) {
  RunResult r = run("key ESCAPE\nprint-windows\n");
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(r.out, "") << "nothing after the program ended";
}

// The screen option sets width by height; the main window still starts at row 26 and reaches the
// new edges.
TEST_F(ScriptRun, ScreenOptionSizesTheScreenAndTheWorkArea) {
  RunResult r = run("print-windows\n", "--screen 320x240");
  EXPECT_EQ(
      lineOf(r.out, "DemoMain"),
      "class=\"DemoMain\" text=\"Device demo\" rect=0,26,320,240 visible=1 enabled=1 focus=0");
}

// The screenshot is the full 240 x 320 screen. The pixels are compared as packed integers, one per
// colour named in the messages.
TEST_F(ScriptRun, ShotWritesTheScreenAsPng) {
  std::filesystem::path shot = folder / "screen.png";
  RunResult r = run("tap 60 60\nshot " + shot.string() + "\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  PngPixels image;
  ASSERT_TRUE(readPng(shot, image));
  ASSERT_EQ(image.width, 240);
  ASSERT_EQ(image.height, 320);
  auto at = [&](int x, int y) { return static_cast<int>(image.at(x, y)); };
  EXPECT_EQ(at(15, 40), 0xF09010) << "one tap: the counter shows its odd colour";
  EXPECT_EQ(at(5, 200), 0xFFFFFF) << "the main window's white background";
  EXPECT_EQ(at(100, 2), 0x102A6B) << "the navigation bar";
}

TEST_F(ScriptRun, AMalformedLineStopsTheRunNamingIt) {
  const std::string lines[] = {"tap 1", "tap a b",           "key F1", "wait -5", "frobnicate 1",
                               "type",  "print-windows now", "shot"};
  for (const std::string& line : lines) {
    RunResult r = run("print-windows\n# fine so far\n" + line + "\nprint-windows\n");
    EXPECT_EQ(r.exitCode, 2) << line;
    EXPECT_NE(r.err.find("script line 3:"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(line), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 4)
        << "only the first listing ran: " << line;
  }
}

// Bad options and unreadable scripts end the run with code 2.
TEST_F(ScriptRun, BadOptionsAndMissingScriptsAreRefused) {
  EXPECT_EQ(run("", "--screen 240by320").exitCode, 2);
  EXPECT_EQ(run("", "--bogus").exitCode, 2);
  // A script that is missing or cannot be read (a folder opens, but reading it fails).
  for (const std::string& script : {std::string("/nonexistent/script"), folder.string()}) {
    // Built by hand rather than through run(), because run() always writes and passes its own
    // script file.
    std::string command = std::string(DEVICE_DEMO) + " --headless --script " + script + " 2> " +
                          (folder / "err.txt").string();
    int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2) << script;
    EXPECT_EQ(readFile(folder / "err.txt"), "cannot read the script " + script + "\n") << script;
  }
  EXPECT_EQ(run("").exitCode, 0) << "an empty script ends the run at once";
}

// The echo of a failing line (or of what its command could not do) cannot act on the terminal:
// control characters, C1 controls and bytes that are not UTF-8 are written as escapes, and so is
// the backslash, so that the escapes stay readable; other text is echoed as it is.
TEST_F(ScriptRun, AFailingLineIsEchoedWithItsControlCharactersEscaped) {
  const struct {
    std::string line;
    std::string echo;
  } cases[] = {
      {"frob \x1b]0;title\x07", "unknown command: frob \\e]0;title\\a"},
      {"tap 1\t\x1b[2J\b", "malformed command: tap 1\\t\\e[2J\\b"},
      {"tap \xc2\x9b"
       "31m 1",
       "malformed command: tap \\u009b31m 1"},
      {"tap \x9b\xff\xc0\x9b 1", "malformed command: tap \\x9b\\xff\\xc0\\x9b 1"},
      {"tap \x01\x7f\\x1b 1", "malformed command: tap \\x01\\x7f\\\\x1b 1"},
      {"type\x1b"
       "c",
       "unknown command: type\\ec"},
      {"tap héllo 1", "malformed command: tap héllo 1"},
      {"shot " + folder.string() + "/none\x1b[31m/a.png",
       "cannot write " + folder.string() + "/none\\e[31m/a.png"},
  };
  for (const auto& c : cases) {
    RunResult r = run("print-windows\n" + c.line + "\n");
    EXPECT_EQ(r.exitCode, 2) << c.echo;
    EXPECT_EQ(r.err, "script line 2: " + c.echo + "\n");
  }
}

}  // namespace
