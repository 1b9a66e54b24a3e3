/*
 * Tests shownEntryOf, which takes a line and the romaji flag and gives the reading the pane draws
 * and the headword and pronunciation that copying takes. Without a reading, the headword stands in
 * as the pronunciation, and only the copied texts are cut to kMaxShownText.
 */
#include "definition/shown_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "definition/entry_layout.h"

using namespace qvdict::definition;

TEST(ShownEntry, WorksOutTheReadingAndWhatCopyingTakes) {
  const struct {
    std::u16string line;
    bool romaji;
    std::u16string reading;
    std::u16string headword;
    std::u16string pronunciation;
  } cases[] = {
      {u"水 [みず] /(n) water/", false, u"みず", u"水", u"みず"},
      {u"水 [みず] /(n) water/", true, u"mizu", u"水", u"mizu"},
      // Written in kana alone: no reading is drawn, and the headword is what is pronounced.
      {u"ことば /word/", false, u"", u"ことば", u"ことば"},
      {u"ことば /word/", true, u"", u"ことば", u"kotoba"},
      {u"x [abc", false, u"abc", u"x", u"abc"},
      {u"no slash", false, u"", u"no slash", u"no slash"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line.begin(), c.line.end()) +
                 (c.romaji ? " in romaji" : " in kana"));
    // The result keeps the line and the flag alongside the derived texts.
    const ShownEntry shown = shownEntryOf(c.line, c.romaji);
    EXPECT_EQ(shown.line, c.line);
    EXPECT_EQ(shown.romaji, c.romaji);
    EXPECT_EQ(shown.reading, c.reading);
    EXPECT_EQ(shown.headword, c.headword);
    EXPECT_EQ(shown.pronunciation, c.pronunciation);
  }
}

TEST(ShownEntry, CopiedTextsAreCutWhileTheReadingIsDrawnWhole) {
  const std::u16string longKana(300, u'あ');
  // A 300-unit reading is drawn whole, but the pronunciation copied from it is cut.
  const ShownEntry reading = shownEntryOf(u"字 [" + longKana + u"] /x/", false);
  EXPECT_EQ(reading.reading, longKana);
  EXPECT_EQ(reading.pronunciation, longKana.substr(0, kMaxShownText));

  // With no brackets, the long headword is cut for copying and doubles as the pronunciation.
  const ShownEntry headword = shownEntryOf(longKana + u" /x/", false);
  EXPECT_EQ(headword.headword, longKana.substr(0, kMaxShownText));
  EXPECT_EQ(headword.pronunciation, longKana.substr(0, kMaxShownText));
}
