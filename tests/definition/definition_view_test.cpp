/*
 * Tests the definition pane by painting entries of a small table onto a 224 by 127 canvas and
 * counting pixels of known text colours inside rectangles, rather than comparing whole images. The
 * fixture points the view at its own table through setDefinitionEntries before each test and
 * detaches it after. It reads and writes the view's shared state (romaji flag, shown headword and
 * pronunciation, gloss scroll) through references into definitionState(). Every paint also checks
 * that painting leaves the device's count of live GDI objects unchanged.
 */
#include "definition/definition_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "canvas.h"
#include "dictionary_fixture.h"

using namespace qvdict::definition;
using namespace qvdict::dictionary;

namespace {

// COLORREF values are 0x00BBGGRR, so 0x800000 sets only blue and 0x000080 only red.
constexpr COLORREF kNavyText = 0x800000;
constexpr COLORREF kSilverText = 0xC0C0C0;
constexpr COLORREF kGlossNumber = 0x000080;

class DefinitionViewTest : public ::testing::Test {
 protected:
  // Each test picks one entry: 0 has a reading and two numbered glosses, 1 has no reading, 2 has a
  // headword too wide for the large font, 3 starts with a gloss of over 400 units, and 4 has
  // twelve glosses.
  EntryTable table = tableOf({
      u"水 [みず] /(n) (1) water/(n) (2) fluid/",
      u"ことば /word/",
      u"とても長い見出し語とても長い見出し語 [ながい] /(n) long/",
      u"x /" + std::u16string(400, u'w') + u" tall/short/",
      u"多 [た] /one/two/three/four/five/six/seven/eight/nine/ten/eleven/twelve/",
  });
  Canvas canvas{224, 127};
  // These references write straight into the view's shared state, so values outlive a test; SetUp
  // resets showRomaji for that reason, while ShownHeadword is left as the last paint set it.
  bool& showRomaji = definitionState().showRomaji;
  std::u16string& ShownHeadword = definitionState().ShownHeadword;
  std::u16string& ShownPronunciation = definitionState().ShownPronunciation;

  void SetUp() override {
    setDefinitionEntries(&table);
    showRomaji = false;
  }
  void TearDown() override { setDefinitionEntries(nullptr); }

  // Chooses the entry (negative for none), as the result list and the history do, and paints it.
  void paint(int entry) {
    // The white fill comes before the object count is taken, so only paintDefinition itself is
    // measured; a font, pen or brush it leaks makes the counts differ.
    showEntry(entry);
    PatBlt(canvas.dc, 0, 0, 224, 127, WHITENESS);
    const int before = deviceLiveGdiObjects();
    paintDefinition(canvas.dc, 1);
    EXPECT_EQ(deviceLiveGdiObjects(), before);
  }

  // Pixels of text or lines in that colour: the colour itself or, at anti-aliased edges, a
  // strong blend of it with the white ground.
  int countIn(COLORREF colour, int left, int top, int right, int bottom) const {
    // The rectangle is half-open: right and bottom are excluded, so a one-row rule from x 10 to
    // 214 counts at most 204 pixels.
    int n = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) n += isInk(canvas.at(x, y), colour) ? 1 : 0;
    }
    return n;
  }

  // Treats the pixel as the colour laid over white at some alpha: per channel, alpha is (255 -
  // seen) / (255 - ink). Channels where the ink is 255 must stay 255, since a blend with white
  // cannot change them. Each other channel's alpha must lie within 0.12 of the previous one's, and
  // the last must fall in 0.5 to 1. Example for navy at 0.6: red and green 0x66 give 153/255 =
  // 0.6, blue 179 gives 76/127 ≈ 0.598, so 0xB36666 counts. A pixel darker than the ink gives an
  // alpha above 1 and is refused.
  static bool isInk(COLORREF pixel, COLORREF colour) {
    if (pixel == colour) return true;
    double alpha = -1;
    for (int shift = 0; shift < 24; shift += 8) {
      const int ink = (colour >> shift) & 0xFF;
      const int seen = (pixel >> shift) & 0xFF;
      if (ink == 255) {
        if (seen != 255) return false;
        continue;
      }
      const double channelAlpha = (255.0 - seen) / (255.0 - ink);
      if (alpha >= 0 && std::abs(channelAlpha - alpha) > 0.12) return false;
      alpha = channelAlpha;
    }
    return alpha >= 0.5 && alpha <= 1.0;
  }
};

}  // namespace

// A headword set before painting no entry must survive, so the instruction screen does not clear
// what copying would take.
TEST_F(DefinitionViewTest, ShowsTheInstructionsWithoutAnEntry) {
  ShownHeadword = u"kept";
  paint(-1);
  EXPECT_GT(countIn(kSilverText, 10, 5, 100, 19), 20);  // "Instructions:"
  EXPECT_EQ(countIn(0xDCDCDC, 10, 20, 214, 21), 204);   // its rule, end point excluded
  EXPECT_GT(countIn(kSilverText, 10, 26, 20, 40), 3);   // the first bullet
  EXPECT_EQ(countIn(kNavyText, 0, 0, 224, 127), 0);
  EXPECT_EQ(std::u16string(ShownHeadword), u"kept");
}

// Glosses are numbered in the gloss-number colour in successive row bands below the reading;
// turning romaji on changes the pronunciation kept for copying but not the headword.
TEST_F(DefinitionViewTest, ShowsAnEntryAndKeepsWhatCopyingNeeds) {
  paint(0);
  EXPECT_EQ(std::u16string(ShownHeadword), u"水");
  EXPECT_EQ(std::u16string(ShownPronunciation), u"みず");
  EXPECT_GT(countIn(kNavyText, 10, 6, 40, 32), 30);       // the headword
  EXPECT_EQ(countIn(kSilverText, 10, 32, 214, 33), 204);  // its rule
  EXPECT_GT(countIn(kSilverText, 150, 15, 217, 28), 10);  // tags at the right
  EXPECT_GT(countIn(kGlossNumber, 10, 51, 22, 66), 5);    // "1." below the reading
  EXPECT_GT(countIn(kGlossNumber, 10, 66, 22, 85), 5);    // "2."

  showRomaji = true;
  paint(0);
  EXPECT_EQ(std::u16string(ShownPronunciation), u"mizu");
}

// Without a reading, the first gloss number lies in rows 36 to 50, above the band from row 51 that
// entry 0 uses.
TEST_F(DefinitionViewTest, AnEntryWithoutReadingStartsItsGlossesHigher) {
  paint(1);
  EXPECT_EQ(std::u16string(ShownHeadword), u"ことば");
  EXPECT_EQ(std::u16string(ShownPronunciation), u"ことば");
  EXPECT_GT(countIn(kGlossNumber, 10, 36, 22, 50), 5);
  showRomaji = true;
  paint(1);
  EXPECT_EQ(std::u16string(ShownPronunciation), u"kotoba");
}

// No navy between rows 24 and 32 shows that the smaller type is used, and no silver from row 12 to
// 28 shows that the tags are dropped.
TEST_F(DefinitionViewTest, AWideHeadwordTakesTheSmallFontAndHidesTheTags) {
  paint(2);
  EXPECT_EQ(countIn(kNavyText, 0, 24, 224, 32), 0);    // 16-pixel type ends well above the rule
  EXPECT_EQ(countIn(kSilverText, 0, 12, 224, 28), 0);  // no tags
  EXPECT_EQ(std::u16string(ShownHeadword), u"とても長い見出し語とても長い見出し語");
}

// Below row 33, neither the gloss-number colour nor 0xC00000 may appear, because the first gloss
// does not fit.
TEST_F(DefinitionViewTest, AGlossTooTallHidesItselfAndEveryLaterOne) {
  paint(3);
  EXPECT_EQ(countIn(kGlossNumber, 0, 33, 224, 127), 0);
  EXPECT_EQ(countIn(0xC00000, 0, 33, 224, 127), 0);
}

namespace {

constexpr COLORREF kMarkerGrey = 0x808080;
// Under the gloss area's left end, where the more-below marker goes.
constexpr RECT kMarkerPlace{10, 118, 22, 125};

// Row-major copy of the whole canvas, so two paints can be compared pixel for pixel.
std::vector<COLORREF> pixelsOf(const Canvas& canvas) {
  std::vector<COLORREF> pixels;
  for (int y = 0; y < 127; ++y) {
    for (int x = 0; x < 224; ++x) pixels.push_back(canvas.at(x, y));
  }
  return pixels;
}

}  // namespace

// Entry 0 fits entirely, so the marker place stays free of grey; entry 4's twelve glosses do not
// fit, so the grey marker appears.
TEST_F(DefinitionViewTest, AMarkerUnderTheGlossesShowsOnlyWhenSomeAreCut) {
  const RECT& m = kMarkerPlace;
  paint(0);  // two glosses, both shown
  EXPECT_EQ(countIn(kMarkerGrey, m.left, m.top, m.right, m.bottom), 0);
  paint(4);  // twelve glosses, not all shown
  EXPECT_GT(countIn(kMarkerGrey, m.left, m.top, m.right, m.bottom), 8);
}

// scrollGlosses reports whether the position moved: false at either end, and true for an oversized
// step, which stops at the last gloss.
TEST_F(DefinitionViewTest, TheWheelScrollsTheGlossesToTheLastOneAndBackTheHeadwordStaying) {
  paint(4);
  const std::vector<COLORREF> unscrolled = pixelsOf(canvas);
  const int headwordInk = countIn(kNavyText, 0, 0, 224, 32);
  EXPECT_FALSE(scrollGlosses(canvas.dc, -1)) << "already at the top";
  ASSERT_TRUE(scrollGlosses(canvas.dc, 1));
  EXPECT_GT(definitionState().glossScroll, 0);
  EXPECT_TRUE(scrollGlosses(canvas.dc, 100));
  EXPECT_FALSE(scrollGlosses(canvas.dc, 1)) << "the last gloss's end is the bottom";

  // The repaint calls paintDefinition directly, because paint() calls showEntry, and choosing an
  // entry resets glossScroll to 0.
  PatBlt(canvas.dc, 0, 0, 224, 127, WHITENESS);
  paintDefinition(canvas.dc, 1);
  EXPECT_EQ(countIn(kNavyText, 0, 0, 224, 32), headwordInk) << "the headword block stays";
  EXPECT_GT(countIn(kGlossNumber, 10, 51, 23, 117), 0) << "the last numbers show";
  EXPECT_EQ(countIn(kGlossNumber, 0, 117, 224, 127), 0) << "nothing below the gloss area";
  EXPECT_EQ(countIn(kMarkerGrey, kMarkerPlace.left, kMarkerPlace.top, kMarkerPlace.right,
                    kMarkerPlace.bottom),
            0)
      << "nothing more below the last gloss";

  EXPECT_TRUE(scrollGlosses(canvas.dc, -100));
  PatBlt(canvas.dc, 0, 0, 224, 127, WHITENESS);
  paintDefinition(canvas.dc, 1);
  // Scrolling back by 100 must restore exactly the first paint, so scrolling leaves nothing
  // behind.
  EXPECT_EQ(pixelsOf(canvas), unscrolled) << "back at the top the pane is as before";

  ASSERT_TRUE(scrollGlosses(canvas.dc, 2));
  showEntry(4);
  EXPECT_EQ(definitionState().glossScroll, 0) << "an entry chosen again starts at the top";
  showEntry(1);
  // Entry 1 has a single gloss, so even one step down cannot move.
  EXPECT_FALSE(scrollGlosses(canvas.dc, 1)) << "one gloss: nothing to scroll";
}
