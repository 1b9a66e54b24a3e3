// Previous and Next through the entries viewed, driven on the real program: what each step shows
// (read back with Copy Word) and whether the buttons wear their disabled faces.
#include <gtest/gtest.h>

#include "program_run.h"

using namespace place;

namespace {

// Copy Word, then print what it put on the clipboard.
const std::string kCopy = "menu 40013\nprint-clipboard\n";

std::string tap(const char* where) { return std::string("tap ") + where + "\n"; }

// The first three rows for "water".
const std::string kA = "キャッチ";
const std::string kB = "飲み水";
const std::string kC = "飲料水";

}  // namespace

TEST_F(ProgramTest, PreviousAndNextWalkTheEntriesViewedWithoutDroppingAny) {
  const std::string script =
      shot("start.png") + "type water\nkey RETURN\nwait 300\n" + tap(kFirstRow) + tap(kFirstRow) +
      shot("one.png") +                                // A twice: recorded once
      tap(kSecondRow) + tap(kFirstRow) + kCopy +       // A, B, A
      tap(kPrevious) + kCopy +                         // B
      tap(kPrevious) + kCopy + shot("first.png") +     // A, the first entry
      tap(kPrevious) + kCopy +                         // still A
      tap(kNext) + kCopy +                             // B
      tap(kThirdRow) + kCopy + shot("appended.png") +  // C appended after A, B, A
      tap(kPrevious) + kCopy +                         // A: nothing was dropped
      tap(kPrevious) + kCopy +                         // B
      tap(kNext) + tap(kNext) + tap(kNext) + kCopy;    // A, C, and no further
  const ProgramRun result = run(script);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(linesOf(result.out), (std::vector<std::string>{kA, kB, kA, kA, kB, kC, kA, kB, kC}));

  const auto disabledPrevious = shotPixels("start.png", kPreviousRect);
  const auto disabledNext = shotPixels("start.png", kNextRect);
  ASSERT_FALSE(disabledPrevious.empty());
  ASSERT_NE(disabledPrevious, disabledNext) << "the two arrows differ";
  EXPECT_EQ(shotPixels("one.png", kPreviousRect), disabledPrevious)
      << "one entry recorded: nowhere to go back to";
  EXPECT_EQ(shotPixels("first.png", kPreviousRect), disabledPrevious);
  EXPECT_NE(shotPixels("first.png", kNextRect), disabledNext);
  EXPECT_EQ(shotPixels("appended.png", kNextRect), disabledNext)
      << "a new entry puts the cursor at the end";
  EXPECT_NE(shotPixels("appended.png", kPreviousRect), disabledPrevious);
}

TEST_F(ProgramTest, AfterASearchPreviousWithOneEntryOnlyDisablesItself) {
  const std::string script = shot("start.png") + "type water\nkey RETURN\nwait 300\n" +
                             tap(kFirstRow) + kCopy + tap(kSearchButton) + "wait 300\n" + kCopy +
                             shot("searched.png") + tap(kPrevious) + kCopy + shot("tapped.png");
  const ProgramRun result = run(script);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // From the search on the copy items are greyed (nothing is shown), so the clipboard keeps the
  // word.
  EXPECT_EQ(linesOf(result.out), (std::vector<std::string>{kA, kA, kA}));
  const int pane[4] = {8, 34, 232, 140};  // the definition pane above the two buttons
  EXPECT_EQ(shotPixels("tapped.png", pane), shotPixels("searched.png", pane))
      << "Previous showed nothing";
  const auto disabledPrevious = shotPixels("start.png", kPreviousRect);
  ASSERT_FALSE(disabledPrevious.empty());
  EXPECT_NE(shotPixels("searched.png", kPreviousRect), disabledPrevious)
      << "a search enables Previous";
  EXPECT_EQ(shotPixels("tapped.png", kPreviousRect), disabledPrevious);
}

// Copy Word and Copy Pronunciation are enabled whenever the pane shows an entry, however it came
// there, and greyed whenever it shows none. A greyed item copies nothing, so the clipboard keeps
// the "-" put there before each copy.
TEST_F(ProgramTest, TheCopyItemsAreEnabledExactlyWhileThePaneShowsAnEntry) {
  const std::string copyBoth =
      "clipboard -\nmenu 40013\nprint-clipboard\nclipboard -\nmenu 40014\nprint-clipboard\n";
  const std::string search = tap(kSearchButton) + "wait 300\n";
  const struct {
    const char* step;
    std::string script;
    std::string word;  // "-": greyed
    std::string reading;
  } steps[] = {
      {"start", "", "-", "-"},
      {"a search", "type water\nkey RETURN\nwait 300\n", "-", "-"},
      {"a tap on the first row", tap(kFirstRow), kA, kA},
      {"a tap on the second row", tap(kSecondRow), kB, "のみみず"},
      {"another search", search, "-", "-"},
      {"Previous after the search", tap(kPrevious), kA, kA},
      {"Next", tap(kNext), kB, "のみみず"},
      {"a third search", search, "-", "-"},
      {"Previous again", tap(kPrevious), kA, kA},
  };
  std::string script;
  std::vector<std::string> expected;
  for (const auto& s : steps) {
    script += s.script + copyBoth;
    expected.push_back(std::string(s.step) + ": " + s.word);
    expected.push_back(std::string(s.step) + ": " + s.reading);
  }
  const ProgramRun result = run(script);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::vector<std::string> lines = linesOf(result.out);
  ASSERT_EQ(lines.size(), expected.size()) << result.out;
  std::vector<std::string> copied;
  for (std::size_t i = 0; i < lines.size(); ++i)
    copied.push_back(std::string(steps[i / 2].step) + ": " + lines[i]);
  EXPECT_EQ(copied, expected);
}
