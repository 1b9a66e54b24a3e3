// The whole program on the headless device, driven as a person would from a script.
#include <gtest/gtest.h>

#include <cstdio>

#include "program_run.h"

using namespace place;

TEST_F(ProgramTest, StartsWithItsControlsInPlaceAndWritesTheOptionsFile) {
  const ProgramRun result = run("print-windows\n");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(windowLine(result.out, "QvdictMainWindow"),
            "class=\"QvdictMainWindow\" text=\"Japanese Dictionary\" rect=0,26,240,294 visible=1 "
            "enabled=1 focus=0");
  EXPECT_EQ(windowLine(result.out, "FWClass"),
            "class=\"FWClass\" text=\"\" rect=8,34,232,161 visible=1 enabled=1 focus=0");
  EXPECT_EQ(windowLine(result.out, "ComboBox"),
            "class=\"ComboBox\" text=\"\" rect=12,168,156,189 visible=1 enabled=1 focus=0");
  EXPECT_EQ(windowLine(result.out, "edit"),
            "class=\"edit\" text=\"\" rect=13,170,138,187 visible=1 enabled=1 focus=1");
  EXPECT_EQ(windowLine(result.out, "LVCW2"),
            "class=\"LVCW2\" text=\"\" rect=8,208,232,285 visible=1 enabled=1 focus=0");
  EXPECT_EQ(windowLine(result.out, "MenuBar"),
            "class=\"MenuBar\" text=\"\" rect=0,294,240,320 visible=1 enabled=1 focus=0");
  EXPECT_NE(windowLine(result.out, "ButtonClassWndClass").find("rect=162,169,"), std::string::npos);
  EXPECT_NE(windowLine(result.out, "LabelClassWndClass").find("rect=13,192,"), std::string::npos);
  EXPECT_EQ(optionSlots(), (std::vector<std::int32_t>{1, 0, 0, 0, 0}));
}

TEST_F(ProgramTest, KeepsReservedOptionSlotsAndTheRomajiDisplayOnlyThroughExit) {
  std::ofstream(folder / "qvdict.opt", std::ios::binary)
      .write("\0\0\0\0\7\0\0\0\10\0\0\0\0\0\0\0\11\0\0\0", 20);
  ProgramRun plain = run("menu 40009\n");  // toggled, then the run just ends: lost
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  EXPECT_EQ(optionSlots(), (std::vector<std::int32_t>{1, 7, 8, 0, 9}));
  ProgramRun exited = run("menu 40009\nmenu 50006\n");  // toggled, then Exit: kept
  EXPECT_EQ(exited.exitCode, 0) << exited.err;
  EXPECT_EQ(optionSlots(), (std::vector<std::int32_t>{1, 7, 8, 1, 9}));
}

TEST_F(ProgramTest, SearchesShowsAnEntryAndCopiesItsWordAndReading) {
  const ProgramRun result =
      run(std::string("type water\nkey RETURN\nwait 300\ntap ") + kSecondRow +
          "\nwait 100\nmenu 40013\nprint-clipboard\nmenu 40014\nprint-clipboard\n"
          "menu 40009\nmenu 40014\nprint-clipboard\n");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(linesOf(result.out), (std::vector<std::string>{"飲み水", "のみみず", "nomimizu"}));
}

TEST_F(ProgramTest, RomajiSearchFindsTheKana) {
  const ProgramRun result =
      run(std::string("menu 40012\nmenu 40011\ntype mizu\nkey RETURN\nwait 300\ntap ") + kFirstRow +
          "\nwait 100\nmenu 40013\nprint-clipboard\n");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(linesOf(result.out), (std::vector<std::string>{"水"}));
}

TEST_F(ProgramTest, TheEdictLinkOpensItsHelpPage) {
  const ProgramRun result = run(std::string("tap ") + kEdictLink + "\nprint-events\n");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(linesOf(result.out),
            (std::vector<std::string>{"open " + (folder / "help/edict_doc.htm").string()}));
}

// The start-up checks' message box: Yes and No at the left and right of its bottom row, where it
// stands on each screen.
// No opens `pageOnNo` (when not empty) before the end.
struct CheckCase {
  const char* options;
  const char* yes;
  const char* no;
  const char* pageOnNo;
};
const CheckCase kScreenCheck{"--screen 480x640", "206 396", "274 396", ""};
const CheckCase kFontCheck{"--without-font \"MS Gothic\"", "86 269", "154 269",
                           "help/japanese_ppc.htm"};

TEST_F(ProgramTest, StartUpChecksAskAndYesGoesOn) {
  for (const CheckCase& check : {kScreenCheck, kFontCheck}) {
    std::filesystem::remove(folder / "qvdict.opt");
    const ProgramRun result =
        run(std::string("print-windows\ntap ") + check.yes + "\nwait 100\nprint-windows\n",
            check.options);
    ASSERT_EQ(result.exitCode, 0) << check.options << result.err;
    const std::string askedAt = result.out.substr(0, result.out.find("class=\"QvdictMainWindow\""));
    EXPECT_NE(askedAt.find("class=\"MyMessageBox\""), std::string::npos) << check.options;
    EXPECT_NE(
        result.out.find("class=\"edit\" text=\"\" rect=13,170,138,187 visible=1 enabled=1 focus=1"),
        std::string::npos)
        << check.options << ": the program started\n"
        << result.out;
    EXPECT_EQ(optionSlots(), (std::vector<std::int32_t>{1, 0, 0, 0, 0})) << check.options;
  }
}

TEST_F(ProgramTest, StartUpChecksAnsweredNoEndTheProgramWithCodeZero) {
  for (const CheckCase& check : {kScreenCheck, kFontCheck}) {
    std::filesystem::remove(folder / "qvdict.opt");
    const std::string options =
        std::string(check.options) + " --events " + (folder / "events.txt").string();
    const ProgramRun result =
        run(std::string("tap ") + check.no + "\nwait 100\nprint-windows\n", options);
    EXPECT_EQ(result.exitCode, 0) << check.options << result.err;
    EXPECT_EQ(result.out, "") << check.options << ": ended before the rest of the script";
    EXPECT_EQ(optionSlots(), (std::vector<std::int32_t>{0, 0, 0, 0, 0}))
        << check.options << ": ended before slot 0 was set";
    std::string opened;  // the events without the buttons' click sounds
    for (const std::string& line : linesOf(readText(folder / "events.txt"))) {
      if (line.starts_with("open ")) opened += line + "\n";
    }
    const std::string page = check.pageOnNo;
    EXPECT_EQ(opened, page.empty() ? "" : "open " + (folder / page).string() + "\n")
        << check.options;
  }
}

TEST_F(ProgramTest, BothChecksFailingAskAboutTheScreenFirst) {
  // On the large screen the font message's taller box stands centred too; its Yes is lower.
  const std::string script = shot("screen.png") + "tap " + kScreenCheck.yes + "\nwait 100\n" +
                             shot("font.png") + "tap 206 429\nwait 100\nprint-windows\n";
  const ProgramRun result =
      run(script, std::string(kScreenCheck.options) + " " + kFontCheck.options);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out.find("MyMessageBox"), std::string::npos) << "both answered\n" << result.out;
  EXPECT_NE(
      result.out.find(
          "class=\"QvdictMainWindow\" text=\"Japanese Dictionary\" rect=0,26,480,614 visible=1"),
      std::string::npos);
  const int box[4] = {135, 200, 345, 450};
  const std::vector<std::uint32_t> first = shotPixels("screen.png", box);
  ASSERT_FALSE(first.empty());
  EXPECT_NE(first, shotPixels("font.png", box)) << "a second message followed the first";
}

TEST_F(ProgramTest, AMissingDictionaryIsReportedAndEndsWithCodeOne) {
  std::filesystem::remove(folder / "edict.qvd");
  const ProgramRun result = run("print-windows\nkey RETURN\n");
  EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
  EXPECT_NE(windowLine(result.out, "MyMessageBox"), "") << result.out;
}

// While the message about the missing dictionary waits, the menu bar is already live, but the
// controls its commands act on do not exist yet: no command may run, and answering ends with 1.
TEST_F(ProgramTest, MenuCommandsDoNothingWhileTheMissingDictionaryIsReported) {
  std::filesystem::remove(folder / "edict.qvd");
  for (const char* command :
       {"40009", "40010", "40011", "40012", "40013", "40014", "41001", "41003", "50006"}) {
    const ProgramRun result =
        run(std::string("menu ") + command + "\nprint-windows\nprint-events\nkey RETURN\n");
    EXPECT_EQ(result.exitCode, 1) << "menu " << command << "\n" << result.out << result.err;
    EXPECT_NE(windowLine(result.out, "MyMessageBox"), "") << "menu " << command << "\n"
                                                          << result.out;
    EXPECT_EQ(windowLine(result.out, "About Window"), "") << "menu " << command << "\n"
                                                          << result.out;
    EXPECT_EQ(result.out.find("help/"), std::string::npos) << "menu " << command << "\n"
                                                           << result.out;
  }
}

// The empty result list's panel is white, and whatever closes over it leaves nothing behind:
// menus, the About window and the history drop-down, before the first search and after one
// that found nothing.
TEST_F(ProgramTest, WhatClosesOverTheEmptyResultListLeavesItWhite) {
  const int list[4] = {8, 208, 232, 285};  // the result list's panel
  const std::string optionsMenu = "tap 100 307\nwait 50\n";
  const std::string noHits = "type zqxzqxzq\nkey RETURN\nwait 300\n";
  const struct {
    const char* name;
    std::string script;
  } cases[] = {
      {"menu closed by Escape", optionsMenu + "key ESCAPE\n"},
      {"menu closed by a tap elsewhere", optionsMenu + "tap 120 60\n"},
      {"menu after a search without results", noHits + optionsMenu + "key ESCAPE\n"},
      {"About window closed", "menu 41001\nwait 50\ntap 198 280\n"},
      {"history drop-down closed", noHits + "tap 147 178\nwait 50\ntap 120 60\n"},
  };
  const ProgramRun start = run(shot("start.png"), "", "start");
  ASSERT_EQ(start.exitCode, 0) << start.err;
  const std::vector<std::uint32_t> white = shotPixels("start.png", list);
  ASSERT_FALSE(white.empty());
  EXPECT_EQ(white[white.size() / 2], 0xFFFFFFu) << "the panel's middle at start-up";
  for (const auto& each : cases) {
    const ProgramRun result = run(each.script + "wait 100\n" + shot("after.png"));
    ASSERT_EQ(result.exitCode, 0) << each.name << "\n" << result.err;
    EXPECT_EQ(shotPixels("after.png", list), white) << each.name;
  }
}

// "(No search results)" takes the same room before any search (drawn two-colour) as after one
// (grey-scale), and ends before the credit line "Using the EDICT database" at x = 115.
TEST_F(ProgramTest, TheCountLabelEndsBeforeTheCreditLine) {
  const ProgramRun result =
      run("print-windows\ntype zqxzqxzq\nkey RETURN\nwait 300\nprint-windows\n");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  std::vector<std::string> labels;
  for (const std::string& line : linesOf(result.out)) {
    if (line.find("LabelClassWndClass") != std::string::npos) labels.push_back(line);
  }
  ASSERT_EQ(labels.size(), 2u) << result.out;
  EXPECT_EQ(labels[0], labels[1]);
  int left = 0, top = 0, right = 0, bottom = 0;
  ASSERT_EQ(std::sscanf(labels[0].c_str() + labels[0].find("rect="), "rect=%d,%d,%d,%d", &left,
                        &top, &right, &bottom),
            4);
  EXPECT_LE(right, 115);
}

TEST_F(ProgramTest, AboutOpensOnceAndOnlyItsCloseButtonClosesIt) {
  const char* close = "198 280";
  const std::string script =
      std::string("print-gdi-objects\nmenu 41001\nprint-windows\nmenu 41001\nprint-windows\n") +
      "tap 120 150\nprint-windows\ntap " + close + "\nwait 100\nprint-windows\nmenu 41001\n" +
      "print-windows\ntap " + close + "\nwait 100\nprint-gdi-objects\n";
  const ProgramRun result = run(script);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // About windows in each window tree (each tree has one menu bar, below the pop-ups).
  std::vector<int> aboutWindows{0};
  std::vector<std::string> gdiObjects;
  for (const std::string& line : linesOf(result.out)) {
    if (line.starts_with("gdi-objects ")) gdiObjects.push_back(line);
    if (line.starts_with("class=\"About Window\" text=\"\" rect=0,26,240,294 visible=1"))
      ++aboutWindows.back();
    if (line.starts_with("class=\"MenuBar\"")) aboutWindows.push_back(0);
  }
  aboutWindows.pop_back();
  // Opened; chosen again: still one; a tap on its text: still open; Close: gone; opened anew.
  EXPECT_EQ(aboutWindows, (std::vector<int>{1, 1, 1, 0, 1})) << result.out;
  ASSERT_EQ(gdiObjects.size(), 2u);
  EXPECT_EQ(gdiObjects[1], gdiObjects[0]) << "the About window gives back what it took";
}

TEST_F(ProgramTest, ASecondStartBringsTheFirstCopyToTheFrontAndEnds) {
  // The first copy opens its About window (which takes the focus), says it is ready and waits;
  // once raised, it is typed at.
  const std::filesystem::path go = folder / "go";
  const pid_t first = start(
      "menu 41001\nprint-gdi-objects\nwait-for-file " + go.string() + "\ntype abc\nprint-windows\n",
      "first");
  const bool ready = printed("first", "gdi-objects");
  const ProgramRun second = ready ? run("print-windows\n", "", "second") : ProgramRun{};
  std::ofstream(go) << "";  // the first copy goes on in every case
  const ProgramRun firstResult = finish(first, "first");

  ASSERT_TRUE(ready) << firstResult.err;
  EXPECT_EQ(second.exitCode, 3) << "a scripted run whose script never ran failed\n" << second.err;
  EXPECT_EQ(second.out, "") << "the second copy ended before taking any input";
  ASSERT_EQ(firstResult.exitCode, 0) << firstResult.err;
  // Brought to the front, the window active last, the About window, is active again: the typing
  // went to it, not into the search box hidden under it.
  EXPECT_EQ(windowLine(firstResult.out, "About Window"),
            "class=\"About Window\" text=\"\" rect=0,26,240,294 visible=1 enabled=1 focus=1")
      << firstResult.out;
  EXPECT_EQ(windowLine(firstResult.out, "edit"),
            "class=\"edit\" text=\"\" rect=13,170,138,187 visible=1 enabled=1 focus=0")
      << firstResult.out;
}

TEST_F(ProgramTest, TwoHundredSearchesWithSelectionsLeaveNoGdiObjectBehind) {
  const char* rows[] = {kFirstRow, kSecondRow, kThirdRow};
  std::string script =
      std::string("type water\nkey RETURN\nwait 300\ntap ") + kFirstRow + "\nprint-gdi-objects\n";
  for (int i = 0; i < 200; ++i) {
    script += std::string("tap ") + kSearchButton + "\nwait 50\ntap " + rows[i % 3] + "\ntap " +
              rows[(i + 1) % 3] + "\ntap " + kPrevious + "\n";
    if (i % 50 == 0) script += "menu 40009\n";  // the romaji display, on and off
  }
  script += "print-gdi-objects\n";
  const ProgramRun result = run(script);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::vector<std::string> lines = linesOf(result.out);
  ASSERT_EQ(lines.size(), 2u) << result.out;
  EXPECT_EQ(lines[1], lines[0]);
}

// The wheel turns what is under the pointer: over the result list its rows move, over the
// definition pane a long entry's glosses; turned back, each is as it was.
TEST_F(ProgramTest, TheWheelScrollsTheResultListOrTheDefinitionPaneUnderThePointer) {
  constexpr int kListRect[4] = {10, 210, 230, 283};
  constexpr int kGlossRect[4] = {10, 70, 230, 158};
  const std::string turns = shot("start.png") + "wheel 60 240 1\n" + shot("list-down.png") +
                            "wheel 60 240 -1\n" + shot("list-back.png") + "wheel 120 120 2\n" +
                            shot("pane-down.png") + "wheel 120 120 -2\n" + shot("pane-back.png");
  for (const char* word : {"water", "キャッチ"}) {
    SCOPED_TRACE(word);
    // The first row is chosen, so the pane shows its entry.
    const ProgramRun result = run(std::string("type ") + word + "\nkey RETURN\nwait 300\ntap " +
                                  kFirstRow + "\nwait 100\n" + turns);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::vector<std::uint32_t> startList = shotPixels("start.png", kListRect);
    const std::vector<std::uint32_t> startGlosses = shotPixels("start.png", kGlossRect);
    ASSERT_FALSE(startList.empty());
    if (word == std::string("water")) {  // many rows
      EXPECT_NE(shotPixels("list-down.png", kListRect), startList) << "the rows did not move";
      EXPECT_EQ(shotPixels("list-down.png", kGlossRect), startGlosses);
    } else {  // two rows, a long entry
      EXPECT_NE(shotPixels("pane-down.png", kGlossRect), startGlosses) << "the glosses stayed";
      EXPECT_EQ(shotPixels("pane-down.png", kListRect), startList);
    }
    EXPECT_EQ(shotPixels("list-back.png", kListRect), startList);
    EXPECT_EQ(shotPixels("pane-back.png", kGlossRect), startGlosses);
  }
}

// Keys that move the result list's selection show the highlighted row's entry as Up and Down do:
// the word copied after the move is the one copied after Up and Down bring the selection back
// there, and not the word the move started from.
TEST_F(ProgramTest, EveryKeyThatMovesTheSelectionShowsTheHighlightedRow) {
  struct KeyCase {
    const char* start;    // a row tapped, and keys before the move
    const char* move;     // the keys under test
    const char* andBack;  // keys that leave the selection where the move put it
  };
  const std::string first = std::string("tap ") + kFirstRow + "\n";
  const KeyCase cases[] = {
      {"", "key END\n", "key UP\nkey DOWN\n"},
      {"", "key NEXT\n", "key UP\nkey DOWN\n"},
      {"key END\n", "key PRIOR\n", "key DOWN\nkey UP\n"},
      {"key DOWN\nkey DOWN\n", "key HOME\n", "key DOWN\nkey UP\n"},
  };
  const std::string copy = "menu 40013\nprint-clipboard\n";
  for (const KeyCase& keys : cases) {
    SCOPED_TRACE(keys.move);
    const ProgramRun result = run("type water\nkey RETURN\nwait 300\n" + first + keys.start + copy +
                                  keys.move + copy + keys.andBack + copy);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::vector<std::string> words = linesOf(result.out);
    ASSERT_EQ(words.size(), 3u) << result.out;
    EXPECT_NE(words[1], words[0]) << "the selection did not move";
    EXPECT_EQ(words[1], words[2]) << "the pane shows another row than the highlighted one";
  }
}

// Down and Tab take the keyboard from the search box into the result list, its first row chosen
// and shown; Up on that row goes back to the box; Escape in the box empties it. An empty list
// leaves the focus in the box.
TEST_F(ProgramTest, TheKeyboardMovesBetweenTheSearchBoxAndTheResultList) {
  const std::string searched = "type water\nkey RETURN\nwait 300\n";
  const std::string copy = "menu 40013\nprint-clipboard\n";
  for (const char* key : {"DOWN", "TAB"}) {
    SCOPED_TRACE(key);
    const ProgramRun result =
        run(searched + "key " + key + "\n" + copy + "print-windows\nkey UP\nprint-windows\n" +
            "key ESCAPE\nprint-windows\n" + "tap " + kFirstRow + "\n" + copy);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::vector<std::string> lines = linesOf(result.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), lines.back()) << "the first row was not the one shown";
    std::vector<std::string> listFocus;
    std::vector<std::string> edits;
    for (const std::string& line : lines) {
      if (line.find("class=\"SysListView32\"") != std::string::npos)
        listFocus.push_back(line.substr(line.find("focus=")));
      if (line.find("class=\"edit\"") != std::string::npos)
        edits.push_back(line.substr(line.find("class=")));
    }
    EXPECT_EQ(listFocus, (std::vector<std::string>{"focus=1", "focus=0", "focus=0"}));
    EXPECT_EQ(edits, (std::vector<std::string>{
                         "class=\"edit\" text=\"water\" rect=13,170,138,187 visible=1 enabled=1 "
                         "focus=0",
                         "class=\"edit\" text=\"water\" rect=13,170,138,187 visible=1 enabled=1 "
                         "focus=1",
                         "class=\"edit\" text=\"\" rect=13,170,138,187 visible=1 enabled=1 "
                         "focus=1"}));
  }
  const ProgramRun empty = run("key DOWN\ntype a\nprint-windows\n");
  ASSERT_EQ(empty.exitCode, 0) << empty.err;
  EXPECT_EQ(windowLine(empty.out, "edit"),
            "class=\"edit\" text=\"a\" rect=13,170,138,187 visible=1 enabled=1 focus=1");
}

TEST_F(ProgramTest, EscapeClosesTheAboutWindow) {
  const ProgramRun result = run("menu 41001\nprint-windows\nkey ESCAPE\nprint-windows\n");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  int opened = 0;
  for (const std::string& line : linesOf(result.out))
    opened += line.find("class=\"About Window\"") != std::string::npos;
  // Open in the first window tree (above the main window), gone from the second.
  EXPECT_EQ(opened, 1) << result.out;
  EXPECT_LT(result.out.find("class=\"About Window\""), result.out.find("QvdictMainWindow"));
}

// A button's explanation shows once the pointer has rested on it for 700 ms, and goes when the
// pointer leaves or the pen goes down.
TEST_F(ProgramTest, AButtonExplainsItselfAfterThePointerRestsOnIt) {
  struct TooltipCase {
    const char* button;
    const char* explanation;
  };
  const TooltipCase cases[] = {{kSearchButton, "Search dictionary for selected string"},
                               {kPrevious, "Previous Word Definition"},
                               {kNext, "Next Word Definition"}};
  for (const TooltipCase& tip : cases) {
    SCOPED_TRACE(tip.explanation);
    const std::string on = std::string("move ") + tip.button + "\n";
    const ProgramRun result =
        run(on +
            "wait 650\nprint-windows\nwait 100\nprint-windows\nmove 100 100\nwait 200\n"
            "print-windows\n" +
            on + "wait 750\nprint-windows\ndown " + tip.button + "\nprint-windows\nup " +
            tip.button + "\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Whether each window tree has the tooltip, and its text.
    std::vector<std::string> shown;
    for (const std::string& line : linesOf(result.out)) {
      if (line.rfind("class=\"MenuBar\"", 0) == 0) shown.emplace_back("-");
      if (line.rfind("class=\"QvdictTooltip\"", 0) == 0) {
        const std::size_t start = line.find("text=\"") + 6;
        shown.emplace_back(line.substr(start, line.find('"', start) - start));
      }
    }
    const std::string text = tip.explanation;
    EXPECT_EQ(shown, (std::vector<std::string>{"-", text, "-", "-", text, "-", "-"}));
  }
}

// Escape answers a message box as its close box does, while its button has the focus.
TEST_F(ProgramTest, EscapeAnswersAMessageBoxLikeItsCloseBox) {
  // The message about a missing dictionary ends the program with 1 once answered; a run whose
  // script ends while it waits ends with 0.
  std::filesystem::remove(folder / "edict.qvd");
  const ProgramRun missing = run("key ESCAPE\n");
  EXPECT_EQ(missing.exitCode, 1) << missing.err;
}
