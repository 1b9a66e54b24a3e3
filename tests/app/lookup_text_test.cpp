// The lookup's command line and the text it searches for.
#include <gtest/gtest.h>

#include <string>

#include "app/lookup.h"

namespace {

using qvdict::app::LookupSource;
using qvdict::app::lookupText;
using qvdict::app::parseProgramCommandLine;

// A "--" ends the options: everything after it counts as words, even text shaped like an option,
// and the source is Words only when some words follow; with no "--", --selection or --clipboard
// picks the source.
TEST(LookupCommandLine, TakesOptionsApartFromTheWordsAfterTheirMark) {
  struct Case {
    const char16_t* line;
    const char16_t* options;
    LookupSource source;
    const char16_t* words;
  };
  for (const Case& one : {
           Case{u"", u"", LookupSource::None, u""},
           Case{u"--full", u"--full", LookupSource::None, u""},
           Case{u"--classic -- ice  cream", u"--classic", LookupSource::Words, u"ice  cream"},
           Case{u"-- --full --selection", u"", LookupSource::Words, u"--full --selection"},
           Case{u"--selection", u"--selection", LookupSource::Selection, u""},
           Case{u"--full --clipboard", u"--full --clipboard", LookupSource::Clipboard, u""},
           Case{u"--", u"", LookupSource::None, u""},
       }) {
    const auto parsed = parseProgramCommandLine(one.line);
    EXPECT_EQ(parsed.options, one.options);
    EXPECT_EQ(parsed.source, one.source);
    EXPECT_EQ(parsed.words, one.words);
  }
  // A null command line parses like an empty one, with nothing to look up.
  EXPECT_EQ(parseProgramCommandLine(nullptr).source, LookupSource::None);
}

TEST(LookupText, DropsControlCharactersAndCutsWhereTheSearchBoxCuts) {
  struct Case {
    std::u16string raw;
    std::u16string expected;
  };
  // The search box holds 99 UTF-16 units. In the emoji cases, 98 "a" plus a two-unit emoji would
  // reach 100 units, so the whole pair goes rather than half of it. With 97 "a", a blank and the
  // emoji, the cut leaves a trailing blank, which is trimmed too, leaving 97.
  const std::u16string ninetyNine(99, u'a');
  for (const Case& one : {
           Case{u"water", u"water"},
           Case{u"  water\n", u"water"},       // the ends' blanks go
           Case{u"ice\ncream", u"ice cream"},  // a line break is a blank
           Case{u"ice\tcream\r\n", u"ice cream"},
           Case{u"wa\x01te\x1b[0mr\x7f\x85", u"wate[0mr"},  // other controls are dropped
           Case{u"\n\t \x02", u""},                         // nothing left: no lookup
           Case{ninetyNine + u"bcd", ninetyNine},           // 99 units, as the box
           Case{std::u16string(98, u'a') + u"\U0001F600", std::u16string(98, u'a')},  // no half
           Case{std::u16string(97, u'a') + u" \U0001F600", std::u16string(97, u'a')},
           Case{u"水を飲む", u"水を飲む"},
       }) {
    // Each raw text is compared whole with its expected result, so a case with nothing left
    // expects an empty string.
    EXPECT_EQ(lookupText(one.raw), one.expected);
  }
}

}  // namespace
