/*
 * Checks three functions that take pieces out of one dictionary line: the headword, a short
 * summary of its glosses, and the line with its outer blanks trimmed. Each test is a table of a
 * line and what the function must return for it.
 */
#include "dictionary/row_text.h"

#include <gtest/gtest.h>

using namespace qvdict::dictionary;

// The headword ends at the first blank or "<" found from the second unit on; a blank that ends it
// is kept, a "<" is not, and a line with neither is returned whole.
TEST(RowText, HeadwordKeepsTheBlankInFrontOfReadingOrGlosses) {
  const struct {
    std::u16string line;
    std::u16string headword;
  } cases[] = {
      {u"水 [みず] /water/", u"水 "},
      {u"みず /water/", u"みず "},
      {u"ab<c /x/", u"ab"},  // "<" ends the headword too
      {u"/x/", u"/x"},       // only from index 1 on
      {u"no grammar", u"no grammar"},
      {u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(rowHeadword(c.line), c.headword);
}

// Only leading parenthesised groups of the first gloss are dropped, at most two of them; "(2)" in
// a later gloss stays, and the joined text is cut to 100 units.
TEST(RowText, SummaryJoinsGlossesAndSkipsUpToTwoTagGroups) {
  const std::u16string longGloss(120, u'g');
  const struct {
    std::u16string line;
    std::u16string summary;
  } cases[] = {
      {u"水 [みず] /water/", u"water"},
      {u"水 [みず] /(n) water/fluid/", u"water, fluid"},
      {u"x /(n) (uk) thing/", u"thing"},
      {u"x /(n) (uk) (abbr) thing/", u"(abbr) thing"},  // a third group stays
      {u"x /(n,vs) study/(2) learning/", u"study, (2) learning"},
      {u"x /" + longGloss + u"/", longGloss.substr(0, 100)},
      {u"x /ab/", u"ab"},
      {u"x /a/", u"a"},
      {u"x //", u""},  // two units or fewer: empty
      {u"x /(n) /", u""},
      {u"x /(n", u""},  // a group that never closes
      {u"x /(n)", u""},
      {u"no slash at all", u""},
      {u"x /abc", u"a"},  // no final "/": two units still go
  };
  for (const auto& c : cases) {
    EXPECT_EQ(glossSummary(c.line), c.summary) << std::string(c.line.begin(), c.line.end());
  }
}

TEST(RowText, TrimsBlanksOnly) {
  EXPECT_EQ(trimBlanks(u"  water  "), u"water");
  EXPECT_EQ(trimBlanks(u" cold  water "), u"cold  water");
  EXPECT_EQ(trimBlanks(u"   "), u"");
  EXPECT_EQ(trimBlanks(u""), u"");
  // Only the plain space counts as a blank: the tab and the ideographic space U+3000 are kept.
  EXPECT_EQ(trimBlanks(u"\t\u3000x\u3000 "), u"\t\u3000x\u3000");
}
