/*
 * Checks the About window that showAboutWindow opens over the main window: its place and size, its
 * two children (a titled frame and a Close button), that a second call reuses the open window, and
 * that the Close button or the owner's destruction takes it down. Before each test the fixture
 * registers the push button class, names the popup fixture's owner as the main window and
 * registers the text resource; after it, the fixture closes any window left open. Painting is
 * checked against drawExpectedContent, which redraws the text and build line on a ruled canvas
 * that is compared with the screen row by row. GDI object counts and a FreedBlockWatch show that
 * closing leaves nothing behind.
 */
#include "widgets/about_window.h"

#include <string>
#include <vector>

#include "canvas.h"
#include "freed_blocks.h"
#include "popup_fixture.h"
#include "widgets/drawing_helpers.h"
#include "widgets/message_pump.h"
#include "widgets/push_button.h"
#include "widgets/push_button_private.h"   // the Close button's texts
#include "widgets/titled_frame_private.h"  // the frame's title
#include "widgets/widgets_state.h"

using namespace qvdict::widgets;

namespace {

// Registered in SetUp behind a byte-order mark; the text test also uses it as the text the window
// must show.
constexpr WCHAR kAboutText[] =
    u"This dictionary uses the EDICT database, compiled by its group of editors; this selection "
    u"holds about "
    u"20,000 words.\r\n\r\nSee the maker's home page for more.\r\nwww.example.org";
// The owner's size, which the About window must match and from which the frame, button and build
// line are placed.
constexpr int kMainWidth = 240;
constexpr int kMainHeight = 268;

// The resource as the program carries it: UTF-16LE, a byte-order mark first, no terminator.
std::vector<BYTE> textResource(std::u16string text) {
  std::vector<BYTE> bytes;
  for (char16_t unit : text) {
    bytes.push_back(static_cast<BYTE>(unit & 0xFF));
    bytes.push_back(static_cast<BYTE>(unit >> 8));
  }
  return bytes;
}

class AboutWindowTest : public PopupTest {
 protected:
  // The push button class must exist before the window creates its Close button, and mainWindow is
  // set so the window gets an owner; a test may register other resource bytes before opening.
  void SetUp() override {
    PopupTest::SetUp();
    registerPushButtonClass(owner, agModule);
    qvdict::widgets::widgetsState().mainWindow = owner;
    deviceRegisterResource(u"TEXT", kAboutTextResource,
                           textResource(std::u16string(u"\uFEFF") + kAboutText));
  }
  void TearDown() override {
    // Closes a window a test left open, so the next test's showAboutWindow makes a fresh one.
    if (aboutWindow() != nullptr) closeAboutWindow();
  }

  // Finds the window by its class name; nullptr once it is closed, which the tests use to see that
  // it went.
  static HWND aboutWindow() { return FindWindowW(u"About Window", nullptr); }
  // How many top-level windows share the window's procedure.
  static int windowsLike(HWND window) {
    // Compares each window's procedure with this one's, walking from the first window at its
    // level; 1 means no second About window was made.
    const LONG_PTR procedure = GetWindowLongW(window, GWL_WNDPROC);
    int count = 0;
    for (HWND w = GetWindow(window, GW_HWNDFIRST); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
      count += GetWindowLongW(w, GWL_WNDPROC) == procedure ? 1 : 0;
    }
    return count;
  }
  static std::vector<HWND> children(HWND window) {
    // Direct children only, in the order GetWindow walks them; a test compares two such lists to
    // see that nothing was rebuilt.
    std::vector<HWND> found;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
      found.push_back(child);
    }
    return found;
  }
  static RECT rectIn(HWND parent, HWND window) {
    // Moves the top-left corner into the parent's client coordinates and keeps the width and
    // height, so the rectangle is the place within the parent.
    RECT rect;
    GetWindowRect(window, &rect);
    POINT corner{rect.left, rect.top};
    ScreenToClient(parent, &corner);
    return RECT{corner.x, corner.y, corner.x + rect.right - rect.left,
                corner.y + rect.bottom - rect.top};
  }
  // The child as high as a push button; the titled frame is far higher.
  static HWND closeButton(HWND about) {
    // Returns nullptr when no child has that height.
    for (HWND child : children(about)) {
      RECT rect;
      GetWindowRect(child, &rect);
      if (rect.bottom - rect.top == kPushButtonHeight) return child;
    }
    return nullptr;
  }
  static void tapCloseButton(HWND about) {
    RECT rect;
    GetWindowRect(closeButton(about), &rect);
    // Taps the button's centre in screen coordinates; processing the messages lets the tap close
    // the window before the caller checks.
    tap(POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    deviceProcessMessages();
  }
  // The screen's pixels over an area of the window, row by row.
  static std::vector<COLORREF> pixels(HWND window, RECT area) {
    // Row by row, so two areas of one size line up pixel for pixel.
    std::vector<COLORREF> out;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) {
        const POINT at = onScreen(window, x, y);
        out.push_back(screenAt(at.x, at.y));
      }
    }
    return out;
  }
  static std::vector<COLORREF> pixels(const Canvas& canvas, RECT area) {
    // Same order as the screen version, so its result compares directly with that one.
    std::vector<COLORREF> out;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) out.push_back(canvas.at(x, y));
    }
    return out;
  }
};

TEST_F(AboutWindowTest, OpensOverTheMainWindowWithItsFrameAndCloseButton) {
  showAboutWindow();
  deviceProcessMessages();
  HWND about = aboutWindow();
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(IsWindowVisible(about));
  EXPECT_EQ(GetWindow(about, GW_OWNER), owner);
  RECT rect;
  GetWindowRect(about, &rect);
  // The window lies exactly over the owner: 0 to 240 across and 26 to 294 down.
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 26);
  EXPECT_EQ(rect.right, kMainWidth);
  EXPECT_EQ(rect.bottom, 26 + kMainHeight);
  ASSERT_EQ(children(about).size(), 2u);
  HWND button = closeButton(about);
  ASSERT_NE(button, nullptr);
  const RECT buttonRect = rectIn(about, button);
  // The button stands 170 from the left and 25 above the bottom, here row 243.
  EXPECT_EQ(buttonRect.left, 170);
  EXPECT_EQ(buttonRect.top, kMainHeight - 25);
  // The button's ID holds a pointer to its PushButton record, read here for its label and
  // explanation.
  const auto* pushButton = reinterpret_cast<const PushButton*>(GetWindowLongW(button, GWL_ID));
  EXPECT_EQ(std::u16string(pushButton->label), u"Close");
  EXPECT_EQ(std::u16string(pushButton->explanation), u"Close this window");
  // The frame is whichever of the two children is not the button.
  HWND frame = children(about)[0] == button ? children(about)[1] : children(about)[0];
  // The frame's record is kept in its user data instead.
  const auto* titled = reinterpret_cast<const TitledFrame*>(GetWindowLongW(frame, GWL_USERDATA));
  ASSERT_NE(titled, nullptr);
  EXPECT_EQ(titled->title.value(), u"Brisol's Japanese Dictionary");
  const RECT frameRect = rectIn(about, frame);
  // The frame is inset 10 on each side and starts at row 6; its bottom, 6 + 268 - 37 = 237, leaves
  // room for the button and the build line.
  EXPECT_EQ(frameRect.left, 10);
  EXPECT_EQ(frameRect.top, 6);
  EXPECT_EQ(frameRect.right, 230);
  EXPECT_EQ(frameRect.bottom, 6 + kMainHeight - 37);
}

TEST_F(AboutWindowTest, OpensOnceClosesWithItsButtonAndOpensAgainTheSame) {
  showAboutWindow();
  deviceProcessMessages();
  HWND first = aboutWindow();
  const std::vector<HWND> firstChildren = children(first);
  // The first window's look on the screen, kept to compare with the reopened one.
  const std::vector<COLORREF> firstLook = pixels(first, RECT{0, 0, kMainWidth, kMainHeight});

  showAboutWindow();  // already open: nothing changes
  deviceProcessMessages();
  // A second call keeps the same window and children and makes no second window with this
  // procedure.
  EXPECT_EQ(aboutWindow(), first);
  EXPECT_EQ(children(first), firstChildren);
  EXPECT_EQ(windowsLike(first), 1);

  // Closing must destroy the window and each child with it.
  tapCloseButton(first);
  EXPECT_FALSE(IsWindow(first));
  EXPECT_EQ(aboutWindow(), nullptr);
  for (HWND child : firstChildren) EXPECT_FALSE(IsWindow(child));

  showAboutWindow();
  deviceProcessMessages();
  HWND second = aboutWindow();
  ASSERT_NE(second, nullptr);
  // The reopened window is a new window that paints the same pixels.
  EXPECT_NE(second, first);
  EXPECT_EQ(pixels(second, RECT{0, 0, kMainWidth, kMainHeight}), firstLook) << "the same content";
}

// The text and the build line as the window should show them, drawn on a ruled canvas.
void drawExpectedContent(const Canvas& canvas, LPCWSTR text) {
  // Draws what the window is expected to paint, with the same fonts, colours and positions, so the
  // tests compare pixel for pixel.
  fillLinedBackground(canvas.dc, 0, 0, canvas.width, canvas.height, true);
  SetBkMode(canvas.dc, TRANSPARENT);
  HFONT textFont = createLibraryFont(u"Arial", 11, false, ANTIALIASED_QUALITY);
  SelectObject(canvas.dc, textFont);
  SetTextColor(canvas.dc, 0xA80000);
  // The text column runs from x 22 to 216 starting at row 28, wrapped at words; its bottom, 500,
  // lies below the window so it never clips.
  RECT area{22, 28, kMainWidth - 24, 500};
  DrawTextW(canvas.dc, text, -1, &area, DT_WORDBREAK);
  HFONT buildFont = createLibraryFont(u"Arial", 10, false, ANTIALIASED_QUALITY);
  SelectObject(canvas.dc, buildFont);
  SetTextColor(canvas.dc, 0x808080);
  // The build line sits at x 22, 27 rows above the bottom (row 241), in grey; 14 is its length in
  // characters.
  ExtTextOutW(canvas.dc, 22, kMainHeight - 27, 0, nullptr, u"Build: 1.0.554", 14, nullptr);
  // The stock font goes back in before both fonts are deleted, so neither is deleted while
  // selected.
  SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(textFont);
  DeleteObject(buildFont);
}

// Inside the frame's hole (x 16 to 223 from row 22) and below the frame left of the Close button.
constexpr RECT kTextArea{16, 22, 224, 200};
// Rows 237 to 267 under the frame, stopping at x 168 so the Close button from x 170 stays out.
constexpr RECT kBuildArea{0, 6 + kMainHeight - 37, 168, kMainHeight};

TEST_F(AboutWindowTest, ShowsTheTextWithoutItsByteOrderMarkAndTheBuildLine) {
  // Each case registers its own bytes; a leading byte-order mark must not show, and with nothing
  // left the window still draws the build line.
  const struct {
    const char* name;
    std::u16string resource;
    std::u16string shown;
  } cases[] = {
      {"byte-order mark and text", std::u16string(u"\uFEFF") + kAboutText, kAboutText},
      {"a byte-order mark alone", u"\uFEFF", u""},
      {"an empty resource", u"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaced before opening, and the window is closed at the end of each case, so every case
    // opens a window over its own resource.
    deviceRegisterResource(u"TEXT", kAboutTextResource, textResource(c.resource));
    showAboutWindow();
    deviceProcessMessages();
    HWND about = aboutWindow();
    Canvas expected(kMainWidth, kMainHeight);
    drawExpectedContent(expected, c.shown.c_str());
    EXPECT_TRUE(pixels(about, kTextArea) == pixels(expected, kTextArea));
    EXPECT_TRUE(pixels(about, kBuildArea) == pixels(expected, kBuildArea));
    // Some grey must be there, so the comparison above cannot pass on two bare grounds alone.
    EXPECT_GT(countPixels(about, kBuildArea, 0x808080), 0);
    closeAboutWindow();
  }
}

TEST_F(AboutWindowTest, ARepaintFromAnOddRowKeepsTheRulesOnEvenRows) {
  showAboutWindow();
  deviceProcessMessages();
  HWND about = aboutWindow();
  // A band starting on odd row 41, inside the text column.
  const RECT band{30, 41, 221, 48};
  const std::vector<COLORREF> painted = pixels(about, band);
  // Blackens the screen through a window DC without invalidating, so only what the repaint below
  // redraws loses its black.
  HDC dc = GetDC(about);
  PatBlt(dc, 0, 0, kMainWidth, kMainHeight, BLACKNESS);
  ReleaseDC(about, dc);
  // Only the band is invalidated, with erasing; the ruling must follow the window's rows rather
  // than the update area's top, so a repaint from row 41 still rules the even rows.
  InvalidateRect(about, &band, TRUE);
  deviceProcessMessages();
  EXPECT_TRUE(pixels(about, band) == painted);
  for (int y = band.top; y < band.bottom; ++y) {
    const POINT at = onScreen(about, 220, y);  // right of the text column
    // For example row 41 stays white and row 42 dark grey, as a ruling from row 0 gives.
    EXPECT_EQ(screenAt(at.x, at.y), y % 2 ? kWhite : kDarkLineGrey) << y;
  }
}

TEST_F(AboutWindowTest, OpeningAndClosingAHundredTimesLeavesNoGdiObjects) {
  showAboutWindow();
  deviceProcessMessages();
  // One round runs before counting, so any difference comes from the hundred rounds that follow.
  tapCloseButton(aboutWindow());
  const int before = deviceLiveGdiObjects();
  for (int i = 0; i < 100; ++i) {
    showAboutWindow();
    deviceProcessMessages();
    ASSERT_NE(aboutWindow(), nullptr);
    tapCloseButton(aboutWindow());
    // Each tap must close the window, or the next showAboutWindow would only reuse it.
    ASSERT_EQ(aboutWindow(), nullptr);
  }
  EXPECT_EQ(deviceLiveGdiObjects(), before);
}

TEST_F(AboutWindowTest, GoesWithTheMainWindowAndOpensAgainOverTheNextOne) {
  // Counted before the window opens, so destroying the owner must release everything the window
  // made.
  const int gdiObjects = deviceLiveGdiObjects();
  showAboutWindow();
  deviceProcessMessages();
  const HWND about = aboutWindow();
  ASSERT_NE(about, nullptr);
  std::vector<const void*> records;  // the frame and the Close button
  // Each child's ID value is taken as its record's address and watched for being deleted.
  for (HWND child : children(about))
    records.push_back(reinterpret_cast<const void*>(GetWindowLongW(child, GWL_ID)));
  ASSERT_EQ(records.size(), 2u);
  const FreedBlockWatch watch;
  for (const void* record : records) watch.track(record);
  // Destroying the owner must take the owned About window with it, deleting both records and
  // releasing its GDI objects.
  DestroyWindow(owner);
  EXPECT_FALSE(IsWindow(about));
  for (const void* record : records) EXPECT_TRUE(watch.freed(record));
  EXPECT_EQ(deviceLiveGdiObjects(), gdiObjects);

  // A new owner in the old one's place replaces the fixture's owner and is named the main window,
  // so the next About window belongs to it.
  owner = CreateWindowExW(0, u"Owner", u"Owner", WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr,
                          instance(), nullptr);
  qvdict::widgets::widgetsState().mainWindow = owner;
  showAboutWindow();
  deviceProcessMessages();
  ASSERT_NE(aboutWindow(), nullptr) << "a new About window opens";
  EXPECT_EQ(GetWindow(aboutWindow(), GW_OWNER), owner);
}

}  // namespace
