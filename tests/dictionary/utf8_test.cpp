#include "common/utf8.h"

#include <gtest/gtest.h>

TEST(Utf8, RoundTripsBasicAndSupplementaryText) {
  const std::u16string cases[] = {u"", u"water", u"水 [みず] /water/", u"\u00e9\u3000\uff21",
                                  u"\U0001F600 x"};
  for (const std::u16string& text : cases) {
    EXPECT_EQ(fromUtf8(toUtf8(text)), text);
  }
  EXPECT_EQ(toUtf8(u"水"), "\xE6\xB0\xB4");
  EXPECT_EQ(toUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
}

TEST(Utf8, ReplacesWhatCannotBeDecoded) {
  const struct {
    std::string utf8;
    std::u16string expected;
  } cases[] = {
      {"a\xFF"
       "b",
       u"a\uFFFDb"},            // not a lead byte
      {"\xE6\xB0", u"\uFFFD"},  // cut short at the end
      {"\xE6"
       "a",
       u"\uFFFDa"},                 // continuation missing: the next byte still counts
      {"\xC0\xAF", u"\uFFFD"},      // overlong "/"
      {"\xED\xA0\x80", u"\uFFFD"},  // an encoded surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(fromUtf8(c.utf8), c.expected) << c.utf8;
  EXPECT_EQ(toUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");  // lone surrogate
}
