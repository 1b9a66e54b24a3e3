/*
 * Tests the label control: createLabel sizes its window to the text's extent in Tahoma and draws
 * navy text on a ruled face held in an off-screen context, which the screen must show; setText
 * measures the new text again and repaints from the same corner. The ControlTest fixture supplies
 * a white parent at (0, 26), so screen positions are that corner plus the label's place. The
 * release of the face and record is checked with GDI object counts and a FreedBlockWatch.
 */
#include "widgets/label.h"

#include <gtest/gtest.h>

#include <string>

#include "canvas.h"
#include "controls_on_screen.h"
#include "freed_blocks.h"
#include "widgets/drawing_helpers.h"
#include "widgets/label_private.h"  // the tests look at the label's face and size

using namespace qvdict::widgets;

namespace {

// The size a label should take: the text measured in Tahoma at that height and quality on a
// scratch canvas, with the font released afterwards.
SIZE extentOf(LPCWSTR text, int fontHeight, BYTE quality) {
  Canvas canvas(1, 1);
  HFONT font = createLibraryFont(u"Tahoma", fontHeight, false, quality);
  SelectObject(canvas.dc, font);
  SIZE size{};
  GetTextExtentExPointW(canvas.dc, text, lstrlenW(text), 0, nullptr, nullptr, &size);
  SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
  return size;
}

class LabelTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // A zero result means the class was not registered.
    ASSERT_NE(registerLabelClass(), 0);
  }

  // Where the main window puts its count label.
  static constexpr int kX = 13;
  static constexpr int kY = 166;

  // Checks the record's size and the window's screen rectangle, whose corner is the parent's (0,
  // 26) plus (x, y).
  static void expectPlacedAt(const Label* label, int x, int y, SIZE size) {
    EXPECT_EQ(label->width, size.cx);
    EXPECT_EQ(label->height, size.cy);
    RECT rect{};
    GetWindowRect(label->window, &rect);
    EXPECT_EQ(rect.left, kParentLeft + x);
    EXPECT_EQ(rect.top, kParentTop + y);
    EXPECT_EQ(rect.right - rect.left, size.cx);
    EXPECT_EQ(rect.bottom - rect.top, size.cy);
  }

  // Counts pixels in the label's off-screen face, not on the screen.
  static int countOf(const Label* label, COLORREF colour) {
    int n = 0;
    for (int y = 0; y < label->height; ++y) {
      for (int x = 0; x < label->width; ++x)
        n += GetPixel(label->faceContext, x, y) == colour ? 1 : 0;
    }
    return n;
  }
};

TEST_F(LabelTest, AsLargeAsItsText) {
  const struct {
    LPCWSTR text;
    int fontHeight;
  } cases[] = {{u"(No search results)", 11},
               {u"(One search result)", 11},
               {u"x", 20},
               {u"(2 seach results)", 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(toUtf8(c.text));
    Label* label = createLabel(parent, kX, kY, c.text, c.fontHeight);
    deviceProcessMessages();
    // A new label is measured at default quality, while setText measures with antialiasing.
    expectPlacedAt(label, kX, kY, extentOf(c.text, c.fontHeight, DEFAULT_QUALITY));
    EXPECT_TRUE(IsWindowVisible(label->window));
    EXPECT_EQ(GetWindowLongW(label->window, GWL_ID), reinterpret_cast<LONG_PTR>(label));
    // The record keeps the height negated, so 11 becomes -11.
    EXPECT_EQ(label->fontHeight, -c.fontHeight);
    EXPECT_EQ(std::u16string(label->text), c.text);
    EXPECT_GT(countOf(label, kNavy), 0) << "navy text";
    // The screen over the label must match its face pixel for pixel.
    EXPECT_TRUE(screenShows(label->window, label->faceContext, 0, 0));
    DestroyWindow(label->window);  // make room for the next case
  }
}

TEST_F(LabelTest, TextLiesOnTheDarkRuledGround) {
  // Blanks show the ground alone: lines on the even rows, white between.
  for (LPCWSTR text : {u" ", u"      "}) {
    Label* label = createLabel(parent, kX, kY, text, 11);
    deviceProcessMessages();
    // A blank still has width, so the loop below checks pixels.
    ASSERT_GT(label->width, 0);
    for (int y = 0; y < label->height; ++y) {
      for (int x = 0; x < label->width; ++x) {
        // The ground rules the face's even rows, row 0 included.
        ASSERT_EQ(GetPixel(label->faceContext, x, y), y % 2 == 0 ? kDarkLineGrey : kWhite)
            << x << "," << y;
      }
    }
    EXPECT_TRUE(screenShows(label->window, label->faceContext, 0, 0));
    DestroyWindow(label->window);
  }
}

TEST_F(LabelTest, SetTextResizesKeepingTheCorner) {
  Label* label = createLabel(parent, kX, kY, u"(No search results)", 11);
  deviceProcessMessages();
  // Counted after creation, so each setText must release the face it replaces.
  const int gdiObjects = deviceLiveGdiObjects();
  // Wider, narrower, a single letter and back, so the label both grows and shrinks from the same
  // corner.
  const LPCWSTR texts[] = {u"(19974 seach results)", u"(One search result)", u"(2 seach results)",
                           u"W", u"(No search results)"};
  for (LPCWSTR text : texts) {
    SCOPED_TRACE(toUtf8(text));
    const int oldWidth = label->width;
    const int oldHeight = label->height;
    setText(label, text);
    deviceProcessMessages();
    EXPECT_EQ(std::u16string(label->text), text);
    expectPlacedAt(label, kX, kY, extentOf(text, 11, ANTIALIASED_QUALITY));
    EXPECT_TRUE(screenShows(label->window, label->faceContext, 0, 0));
    EXPECT_GT(countOf(label, kDarkLineGrey), 0) << "the ground is ruled";
    // What a shorter text uncovers shows the parent again.
    for (int x = label->width; x < oldWidth; ++x) {
      const POINT at = onScreen(parent, kX + x, kY + oldHeight / 2);
      EXPECT_EQ(screenAt(at.x, at.y), kWhite) << x;
    }
    EXPECT_EQ(deviceLiveGdiObjects(), gdiObjects) << "the old face is released";
  }
}

TEST_F(LabelTest, ReleasesItsFaceWithItsWindowOrTheParent) {
  for (const bool destroyParent : {false, true}) {
    SCOPED_TRACE(destroyParent ? "the parent destroyed" : "the label destroyed");
    // A holder per round, so destroying it leaves the fixture's parent in place.
    const HWND holder = make(0, 0, 240, 100, parent);
    deviceProcessMessages();
    const int gdiObjects = deviceLiveGdiObjects();
    const FreedBlockWatch watch;
    Label* label = createLabel(holder, kX, 20, u"(No search results)", 11);
    watch.track(label);
    // A setText first, so one face is replaced before the destruction is checked.
    setText(label, u"(19974 seach results)");
    deviceProcessMessages();
    // The label now holds GDI objects, so the equality after destruction shows they were released.
    ASSERT_GT(deviceLiveGdiObjects(), gdiObjects);
    // Either the label's own window or its holder goes; both paths must release the face and
    // delete the record.
    DestroyWindow(destroyParent ? holder : windowOf(label));
    deviceProcessMessages();
    EXPECT_EQ(deviceLiveGdiObjects(), gdiObjects);
    EXPECT_TRUE(watch.freed(label));
    // Removes the holder in the round that destroyed only the label.
    DestroyWindow(holder);
  }
}

TEST_F(LabelTest, SetTextWithItsOwnText) {
  Label* label = createLabel(parent, kX, kY, u"(One search result)", 11);
  // The argument points into the label's own text, which the call replaces.
  setText(label, label->text.c_str());
  EXPECT_EQ(std::u16string(label->text), u"(One search result)");
  // setText measures with antialiasing even when the text is the same.
  EXPECT_EQ(label->width, extentOf(u"(One search result)", 11, ANTIALIASED_QUALITY).cx);
}

TEST_F(LabelTest, SetTextRaisesTheLabelAboveItsSiblings) {
  Label* label = createLabel(parent, kX, kY, u"(No search results)", 11);
  const HWND sibling = make(kX, kY, 60, 10, parent);  // newer, so above the label
  paintWith(sibling, RGB(255, 0, 0));
  deviceProcessMessages();
  // The first child is the top of the children's order, here the red sibling over the label.
  ASSERT_EQ(GetWindow(parent, GW_CHILD), sibling);
  setText(label, u"(One search result)");
  deviceProcessMessages();
  // After setText the label is the first child, and the screen shows its face rather than red.
  EXPECT_EQ(GetWindow(parent, GW_CHILD), label->window);
  EXPECT_TRUE(screenShows(label->window, label->faceContext, 0, 0));
}

}  // namespace
