/*
 * Tests asciiLower on single UTF-16 and narrow units, and sameIgnoringAsciiCase on UTF-16 and
 * narrow texts, checking that only A to Z are folded.
 */
#include "common/ascii.h"

#include <gtest/gtest.h>

#include <string>

TEST(Ascii, LowersTheAsciiCapitalsAndNothingElse) {
  const struct {
    char16_t unit;
    char16_t lowered;
  } cases[] = {
      {u'A', u'a'},           {u'Z', u'z'},
      {u'a', u'a'},           {u'z', u'z'},
      {u'@', u'@'},           {u'[', u'['},
      {u'`', u'`'},           {u'{', u'{'},  // the neighbours of both ranges
      {u'\u00c9', u'\u00c9'}, {u'\uff21', u'\uff21'},
      {u'\u30a2', u'\u30a2'},  // É, full-width A, ア
  };
  for (const auto& c : cases) {
    EXPECT_EQ(asciiLower(c.unit), c.lowered) << static_cast<int>(c.unit);
    // The char overload is tried only on units below 0x80, which narrow without changing value.
    if (c.unit < 0x80) {
      EXPECT_EQ(asciiLower(static_cast<char>(c.unit)), static_cast<char>(c.lowered));
    }
  }
}

TEST(Ascii, ComparesTextsWithoutTheCaseOfAsciiLetters) {
  EXPECT_TRUE(sameIgnoringAsciiCase(u"QvdictMainWindow", u"QVDICTmainwindow"));
  EXPECT_TRUE(sameIgnoringAsciiCase(std::string_view("MS Gothic"), std::string_view("ms gothic")));
  EXPECT_FALSE(sameIgnoringAsciiCase(u"Edit", u"Edi"));
  // '[' (0x5B) and '{' (0x7B) differ by 32 like a case pair, so a fold applied beyond the letters
  // would wrongly match them.
  EXPECT_FALSE(sameIgnoringAsciiCase(u"[", u"{"));            // not letters: kept apart
  EXPECT_FALSE(sameIgnoringAsciiCase(u"\u00e9", u"\u00c9"));  // é and É: not ASCII
}
