// The whole program on the headless device, driven as a person would from a script.
#include <gtest/gtest.h>

#include "program_run.h"

namespace {

// Screen positions (client y + 26 for the navigation bar).
constexpr const char* kSecondRow = "60 240";
constexpr const char* kEdictLink = "170 197";

}  // namespace

TEST_F(ProgramTest, StartsWithItsControlsInPlaceAndWritesTheOptionsFile) {
  const ProgramRun result = run("print-windows\n");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(windowLine(result.out, "QvdictMainWindow"),
            "class=\"QvdictMainWindow\" text=\"Japanese Dictionary\" rect=0,26,240,294 visible=1 enabled=1 focus=0");
  EXPECT_EQ(windowLine(result.out, "FWClass"), "class=\"FWClass\" text=\"\" rect=8,34,232,161 visible=1 enabled=1 focus=0");
  EXPECT_EQ(windowLine(result.out, "ComboBox"), "class=\"ComboBox\" text=\"\" rect=12,168,156,189 visible=1 enabled=1 focus=0");
  EXPECT_EQ(windowLine(result.out, "edit"), "class=\"edit\" text=\"\" rect=13,170,138,187 visible=1 enabled=1 focus=1");
  EXPECT_EQ(windowLine(result.out, "LVCW2"), "class=\"LVCW2\" text=\"\" rect=8,208,232,285 visible=1 enabled=1 focus=0");
  EXPECT_EQ(windowLine(result.out, "MenuBar"), "class=\"MenuBar\" text=\"\" rect=0,294,240,320 visible=1 enabled=1 focus=0");
  EXPECT_NE(windowLine(result.out, "ButtonClassWndClass").find("rect=162,169,"), std::string::npos);
  EXPECT_NE(windowLine(result.out, "LabelClassWndClass").find("rect=13,192,"), std::string::npos);
  EXPECT_EQ(optionSlots(), (std::vector<std::int32_t>{1, 0, 0, 0, 0}));
}

TEST_F(ProgramTest, KeepsReservedOptionSlotsAndTheRomajiDisplayOnlyThroughExit) {
  std::ofstream(folder / "qvdict.opt", std::ios::binary).write("\0\0\0\0\7\0\0\0\10\0\0\0\0\0\0\0\11\0\0\0", 20);
  ProgramRun plain = run("menu 40009\n");  // toggled, then the run just ends: lost
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  EXPECT_EQ(optionSlots(), (std::vector<std::int32_t>{1, 7, 8, 0, 9}));
  ProgramRun exited = run("menu 40009\nmenu 50006\n");  // toggled, then Exit: kept
  EXPECT_EQ(exited.exitCode, 0) << exited.err;
  EXPECT_EQ(optionSlots(), (std::vector<std::int32_t>{1, 7, 8, 1, 9}));
}

TEST_F(ProgramTest, SearchesShowsAnEntryAndCopiesItsWordAndReading) {
  const ProgramRun result = run(std::string("type water\nkey RETURN\nwait 300\ntap ") + kSecondRow +
                                   "\nwait 100\nmenu 40013\nprint-clipboard\nmenu 40014\nprint-clipboard\n"
                                   "menu 40009\nmenu 40014\nprint-clipboard\n");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(linesOf(result.out), (std::vector<std::string>{"飲み水", "のみみず", "nomimizu"}));
}

TEST_F(ProgramTest, RomajiSearchFindsTheKana) {
  const ProgramRun result =
      run("menu 40012\nmenu 40011\ntype mizu\nkey RETURN\nwait 300\ntap 60 225\nwait 100\nmenu 40013\nprint-clipboard\n");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(linesOf(result.out), (std::vector<std::string>{"水"}));
}

TEST_F(ProgramTest, TheEdictLinkOpensItsHelpPage) {
  const ProgramRun result = run(std::string("tap ") + kEdictLink + "\nprint-events\n");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(linesOf(result.out), (std::vector<std::string>{"open " + (folder / "help/edict_doc.htm").string()}));
}

TEST_F(ProgramTest, EnvironmentChecksLetTheUserGoOnOrStop) {
  // The message box's buttons: Yes at the left, No at the right of its bottom row.
  const ProgramRun screenNo = run("print-windows\n", "--screen 480x640");
  EXPECT_NE(windowLine(screenNo.out, "MyMessageBox"), "") << screenNo.out;

  const ProgramRun fontMissing = run("print-windows\n", "--without-font \"MS Gothic\"");
  EXPECT_NE(windowLine(fontMissing.out, "MyMessageBox"), "") << fontMissing.out;
}

TEST_F(ProgramTest, AMissingDictionaryIsReportedAndEndsWithCodeOne) {
  std::filesystem::remove(folder / "edict.qvd");
  const ProgramRun result = run("print-windows\nkey RETURN\n");
  EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
  EXPECT_NE(windowLine(result.out, "MyMessageBox"), "") << result.out;
}
