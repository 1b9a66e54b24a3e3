/*
 * Tests layoutEntry, which splits a line shaped like "headword [reading] /gloss/gloss/" into the
 * headword, the headword with its following space as it is measured, the reading, the
 * parenthesised tags that open the first gloss, and gloss spans given as start and length into the
 * line. It also checks the caps on gloss count, headword length and tag text.
 */
#include "definition/entry_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qvdict::definition;

namespace {

// Spans are offsets into the line given to layoutEntry, so the texts must be cut from that same
// line.
std::vector<std::u16string> glossTexts(std::u16string_view line, const EntryLayout& layout) {
  std::vector<std::u16string> texts;
  for (const GlossSpan& span : layout.glosses)
    texts.emplace_back(line.substr(span.start, span.length));
  return texts;
}

// For example, manyGlosses(3) gives "x /ga/gb/gc/".
std::u16string manyGlosses(int count) {
  std::u16string line = u"x /";
  for (int i = 0; i < count; ++i) line += u"g" + std::u16string(1, char16_t(u'a' + i)) + u"/";
  return line;
}

}  // namespace

TEST(EntryLayout, TakesEntriesApart) {
  const struct {
    std::u16string line;
    std::u16string headword;
    std::u16string measured;
    bool hasReading;
    std::u16string reading;
    std::u16string tags;
    std::vector<std::u16string> glosses;
  } cases[] = {
      {u"水 [みず] /(n) (1) water/fluid/",
       u"水",
       u"水 ",
       true,
       u"みず",
       u"(n) (1) ",
       {u" water", u"fluid"}},
      {u"ことば /word/", u"ことば", u"ことば ", false, u"", u"", {u"word"}},
      {u"勉強 [べんきょう] /(n,vs) study/",
       u"勉強",
       u"勉強 ",
       true,
       u"べんきょう",
       u"(n, vs) ",
       {u" study"}},
      {u"見る [みる] /(v1) (1) to see/(2) to look/",
       u"見る",
       u"見る ",
       true,
       u"みる",
       u"(v1) (1) ",
       {u" to see", u"(2) to look"}},
      {u"x /see 言葉 below/next/", u"x", u"x ", false, u"", u"", {u"see ", u"next"}},
      {u"x /(n) (uk) (abbr) thing/", u"x", u"x ", false, u"", u"(n) (uk) (abbr) ", {u" thing"}},
      // Lines outside the grammar are cut, never overrun.
      {u"no slash", u"no slash", u"no slash", false, u"", u"", {}},
      {u"x [abc", u"x", u"x ", true, u"abc", u"", {}},
      {u"x /(n water/", u"x", u"x ", false, u"", u"", {u"(n water"}},
      {u"x /(n)", u"x", u"x ", false, u"", u"(n) ", {}},
  };
  // The cases show that tags are gathered with a trailing space and normalised ("(n,vs)" becomes
  // "(n, vs) "). The first gloss keeps the space after its tags, and "(2)" in a later gloss stays
  // part of that gloss.
  for (const auto& c : cases) {
    const EntryLayout layout = layoutEntry(c.line);
    SCOPED_TRACE(std::string(c.line.begin(), c.line.end()));
    EXPECT_EQ(layout.headword, c.headword);
    EXPECT_EQ(layout.measuredHeadword, c.measured);
    EXPECT_EQ(layout.hasReading, c.hasReading);
    EXPECT_EQ(layout.reading, c.reading);
    EXPECT_EQ(layout.tags, c.tags);
    EXPECT_EQ(glossTexts(c.line, layout), c.glosses);
  }
}

TEST(EntryLayout, KeepsItsLimits) {
  // Twelve glosses all fit, while twenty-five stop at kMaxGlossSpans.
  EXPECT_EQ(layoutEntry(manyGlosses(12)).glosses.size(), 12u);
  EXPECT_EQ(layoutEntry(manyGlosses(25)).glosses.size(), kMaxGlossSpans);

  const std::u16string longHeadword(300, u'字');
  EXPECT_EQ(layoutEntry(longHeadword + u" /x/").headword.size(), kMaxShownText);

  std::u16string manyTags = u"x /";
  for (int i = 0; i < 12; ++i) manyTags += u"(abc) ";
  manyTags += u"thing/";
  // Twelve "(abc) " tags overflow kMaxTagsText, yet the gloss still begins after the last tag's
  // ")".
  const EntryLayout layout = layoutEntry(manyTags);
  EXPECT_EQ(layout.tags.size(), kMaxTagsText);
  EXPECT_EQ(glossTexts(manyTags, layout),
            std::vector<std::u16string>{u" thing"});  // still after the last ")"
}
