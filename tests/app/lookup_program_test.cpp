// Looking words up from the command line when no other copy runs: the program starts and
// searches them as if they had been typed; --selection and --clipboard with nothing there start
// it without a search. (With a copy running: second_copy_test.cpp; the X selection: the desktop
// tests.)
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

std::vector<std::string> ProgramRunLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The count label and the result list on the screen: left, top, right, bottom.
constexpr int kResults[4] = {8, 190, 232, 285};

// The search box's text in a print-windows listing.
std::string editText(const std::string& out) {
  std::string line;
  for (const std::string& one : ProgramRunLines(out)) {
    if (one.find("class=\"edit\"") != std::string::npos) {
      line = one;
      break;
    }
  }
  const std::size_t start = line.find("text=\"");
  const std::size_t end = line.find("\" rect=");
  if (start == std::string::npos || end == std::string::npos) return "?";
  return line.substr(start + 6, end - start - 6);
}

TEST_F(ProgramTest, WordsOnTheCommandLineAreSearchedAsTypedOnes) {
  const ProgramRun typed =
      run("type ice cream\nkey RETURN\nwait 300\n" + shot("typed.png"), "", "typed");
  ASSERT_EQ(typed.exitCode, 0) << typed.err;
  const ProgramRun looked = run("wait 300\nprint-windows\n" + shot("looked.png"), "ice cream");
  ASSERT_EQ(looked.exitCode, 0) << looked.err;
  EXPECT_EQ(editText(looked.out), "ice cream");
  const auto rows = shotPixels("typed.png", kResults);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(shotPixels("looked.png", kResults), rows);
  // The query ends selected, as after any search: typing replaces it.
  const ProgramRun replaced = run("wait 300\ntype tea\nprint-windows\n", "ice cream", "replaced");
  EXPECT_EQ(editText(replaced.out), "tea");
}

TEST_F(ProgramTest, TheLookupTakesWhatTheSearchBoxTakes) {
  struct Case {
    std::string arguments;
    std::string expected;
  };
  const std::string longWord(150, 'a');
  for (const Case& one : {
           Case{longWord, std::string(99, 'a')},  // cut where the box cuts a search text
           Case{"--classic water", "water"},      // options of the program stay options
           Case{std::string(98, 'b') + " c", std::string(98, 'b')},  // no blank left at the end
       }) {
    SCOPED_TRACE(one.arguments.substr(0, 20));
    const ProgramRun result = run("wait 300\nprint-windows\n", one.arguments);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(editText(result.out), one.expected);
  }
}

TEST_F(ProgramTest, NothingSelectedOrOnTheClipboardStartsTheProgramWithoutASearch) {
  const ProgramRun plain = run("wait 300\n" + shot("plain.png"), "", "plain");
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  for (const char* source : {"--selection", "--clipboard"}) {
    SCOPED_TRACE(source);
    const ProgramRun result = run("wait 300\nprint-windows\n" + shot("empty.png"), source);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(editText(result.out), "");
    EXPECT_EQ(shotPixels("empty.png", kResults), shotPixels("plain.png", kResults));
  }
}

}  // namespace
