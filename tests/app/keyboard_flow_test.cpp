// The keyboard between searches, as a desktop user types: the query selected after a search,
// keys typed in the result list going to the search box, Escape there, Shift+Page Up/Down over
// the definition pane, and the middle click's paste of the selection.
#include <gtest/gtest.h>

#include <string>

#include "program_run.h"

namespace {

using namespace place;

// The definition pane on the screen: left, top, right, bottom.
constexpr int kPane[4] = {8, 34, 232, 161};
// The search box's edit, on the screen.
constexpr const char* kInEdit = "60 178";

TEST_F(ProgramTest, AWordTypedAfterASearchReplacesTheQuery) {
  // By Enter and by the Search button alike.
  for (const std::string& search :
       {std::string("key RETURN"), std::string("tap ") + kSearchButton}) {
    SCOPED_TRACE(search);
    const ProgramRun result =
        run("type water\n" + search + "\nwait 300\ntype cat\nprint-windows\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(windowLine(result.out, "edit").find("text=\"cat\""), std::string::npos)
        << windowLine(result.out, "edit");
  }
}

TEST_F(ProgramTest, TypingInTheResultListTypesInTheSearchBox) {
  const ProgramRun result =
      run("type water\nkey RETURN\nwait 300\nkey DOWN\nprint-windows\ntype ca\nprint-windows\n");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::size_t second =
      result.out.find("class=\"edit\"", result.out.find("class=\"edit\"") + 1);
  ASSERT_NE(second, std::string::npos) << result.out;
  // The list had the focus; the characters went to the box, replacing the selected query.
  EXPECT_NE(windowLine(result.out, "edit").find("focus=0"), std::string::npos);
  const std::string after = windowLine(result.out.substr(second), "edit");
  EXPECT_NE(after.find("text=\"ca\""), std::string::npos) << after;
  EXPECT_NE(after.find("focus=1"), std::string::npos) << after;
}

TEST_F(ProgramTest, EscapeInTheResultListReturnsToTheSearchBoxKeepingTheQuery) {
  // From the second row too, where Up would stay in the list.
  const ProgramRun result =
      run("type water\nkey RETURN\nwait 300\nkey DOWN\nkey DOWN\nkey ESCAPE\nprint-windows\n");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::string edit = windowLine(result.out, "edit");
  EXPECT_NE(edit.find("text=\"water\""), std::string::npos) << edit;
  EXPECT_NE(edit.find("focus=1"), std::string::npos) << edit;
}

// キャッチ, the first row for "water", has more meanings than the pane shows.
TEST_F(ProgramTest, ShiftPageDownAndUpScrollTheDefinitionPaneNotTheList) {
  const std::string rows = "print-windows\n";
  const ProgramRun result =
      run("type water\nkey RETURN\nwait 300\ntap " + std::string(kFirstRow) +
          "\nwait 100\nkey DOWN\nkey UP\n" + shot("top.png") + "key SHIFT+NEXT\n" +
          shot("down.png") + rows + "key SHIFT+PRIOR\n" + shot("up.png"));
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const auto top = shotPixels("top.png", kPane);
  ASSERT_FALSE(top.empty());
  EXPECT_NE(shotPixels("down.png", kPane), top) << "Shift+Page Down did not scroll the pane";
  EXPECT_EQ(shotPixels("up.png", kPane), top) << "Shift+Page Up did not scroll it back";
  // The list kept its focus (Page Down alone would have moved its selection off the first row,
  // and a move re-shows the entry from its top).
  EXPECT_NE(windowLine(result.out, "edit").find("focus=0"), std::string::npos);
}

// The selected text goes in where the box is clicked: at the end of the text, or before it.
TEST_F(ProgramTest, AMiddleClickInTheSearchBoxPastesTheSelectionWhereItIsClicked) {
  struct Case {
    const char* where;
    const char* expected;
  };
  for (const Case& one : {Case{"120 178", "mizu水"}, Case{"14 178", "水mizu"}}) {
    SCOPED_TRACE(one.where);
    const ProgramRun result = run(std::string("type mizu\nselection 水\nmiddle ") + one.where +
                                  "\nprint-windows\nkey RETURN\nwait 300\nprint-windows\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string edit = windowLine(result.out, "edit");
    EXPECT_NE(edit.find(std::string("text=\"") + one.expected + "\""), std::string::npos) << edit;
  }
}

TEST_F(ProgramTest, AMiddleClickWithNothingSelectedChangesNothing) {
  const ProgramRun result = run(std::string("type mizu\nmiddle ") + kInEdit + "\nprint-windows\n");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(windowLine(result.out, "edit").find("text=\"mizu\""), std::string::npos);
}

}  // namespace
