/*
 * Tests the push button: its size from its label, the face piece and label placement for each
 * state, pen and Enter clicks with their sounds, capture and delay, the focus rules, a callback
 * that destroys its own button, and the release of memory and GDI objects. The fixture registers
 * the class with the art module and sends every sound request to `recordSound`. Clicks go to
 * `recordClick`, which reads the button through `clicked`, so `makeButton` sets `clicked` before
 * any click can happen. The recorders are globals that SetUp clears. TearDown destroys any button
 * still held in `button` and restores the sound player.
 */
#include "widgets/push_button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "canvas.h"
#include "controls_on_screen.h"
#include "freed_blocks.h"
#include "widgets/drawing_helpers.h"
#include "widgets/program_files.h"
#include "widgets/push_button_private.h"  // the tests look at the button's state and face
#include "widgets/widgets_state.h"

using namespace qvdict::widgets;

namespace {

// Sounds as the platform is asked to play them.
struct PlayedSound {
  std::string path;
  UINT flags;
  // Defaulted equality lets whole vectors of sounds be compared in one EXPECT_EQ.
  bool operator==(const PlayedSound&) const = default;
};

// Lets gtest print a sound when a comparison fails.
std::ostream& operator<<(std::ostream& out, const PlayedSound& sound) {
  return out << sound.path << " flags " << sound.flags;
}

// The requests in the order they were made; SetUp clears them.
std::vector<PlayedSound> sounds;

// Keeps each request as it would reach the platform, host path and flags, and returns true.
bool recordSound(const std::string& hostPath, UINT flags) {
  sounds.push_back(PlayedSound{hostPath, flags});
  return true;
}

// Sound `number` played from the fixture's install folder, without waiting.
PlayedSound sound(int number) {
  // For example, sound(6) is {"/opt/qvdict/res/6.wav", SND_ASYNC}.
  return PlayedSound{"/opt/qvdict/res/" + std::to_string(number) + ".wav", SND_ASYNC};
}

// What the click callback saw, in order.
struct Click {
  // The button's state at the moment the callback ran.
  PushButtonState state;
  HWND capture;
  // Lets the Enter test measure the delay before the click.
  DWORD time;
  // How many sounds had played before the callback, which shows whether the click sound comes
  // first.
  std::size_t soundsBefore;
};

std::vector<Click> clicks;
PushButton* clicked = nullptr;  // the button whose callback records

int recordClick() {
  // `clicked` must point at a live button before any click reaches this.
  clicks.push_back(Click{clicked->state, GetCapture(), GetTickCount(), sounds.size()});
  return 0;
}

// The button's owner destroys it inside the callback, which frees the button. A watch keeps the
// freed record's bytes; the callback leaves in its window field a live window of the test's
// (`decoy`), so that any later write to the record, or any later use of its window, shows.
HWND decoy = nullptr;
const FreedBlockWatch* freedBlocks = nullptr;
bool freedInCallback = false;
unsigned char afterCallback[sizeof(PushButton)];
int destroyOnClick() {
  auto* record = reinterpret_cast<unsigned char*>(clicked);
  // The field's offset is taken while the record is still live, because destroyPushButton frees it
  // on the next line.
  const auto windowField = reinterpret_cast<unsigned char*>(&clicked->window) - record;
  destroyPushButton(clicked);
  // Asked at once, so the result shows that the destroy freed the block while still inside the
  // callback.
  freedInCallback = freedBlocks->freed(clicked);
  // Puts the decoy's handle into the freed record's window field. If the handler later uses that
  // field, the test's window gets the call.
  std::memcpy(record + windowField, &decoy, sizeof decoy);
  // Snapshot of the whole record, compared later by untouchedSinceCallback to catch any write made
  // after the callback returned.
  std::memcpy(afterCallback, record, sizeof(PushButton));
  // An empty entry, so `clicks.size()` still counts this call.
  clicks.push_back(Click{});
  return 0;
}

bool untouchedSinceCallback(const PushButton* button) {
  return std::memcmp(afterCallback, static_cast<const void*>(button), sizeof(PushButton)) == 0;
}

int labelWidth(LPCWSTR label, int fontHeight) {
  Canvas canvas(1, 1);
  HFONT font = createLibraryFont(u"Tahoma", fontHeight, true, ANTIALIASED_QUALITY);
  SelectObject(canvas.dc, font);
  SIZE size{};
  // Measures with the same face and size the button is given, so the expected width can be worked
  // out independently.
  GetTextExtentExPointW(canvas.dc, label, lstrlenW(label), 0, nullptr, nullptr, &size);
  // Puts the stock font back first, so the font is no longer selected when it is deleted.
  SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
  return size.cx;
}

// Bounding box (left, top, right, bottom exclusive) of the pixels of exactly `colour`.
RECT boxOf(HDC dc, int left, int right, int height, COLORREF colour) {
  // Starts inverted, so if no pixel matches the box comes back empty with left greater than right.
  // Pixels at x 12 to 14 on row 3 give {12, 3, 15, 4}.
  RECT box{1 << 20, 1 << 20, -1, -1};
  for (int y = 0; y < height; ++y) {
    for (int x = left; x < right; ++x) {
      if (GetPixel(dc, x, y) != colour) continue;
      box.left = std::min<LONG>(box.left, x);
      box.top = std::min<LONG>(box.top, y);
      box.right = std::max<LONG>(box.right, x + 1);
      box.bottom = std::max<LONG>(box.bottom, y + 1);
    }
  }
  return box;
}

class PushButtonTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // A zero result means the class was not registered.
    ASSERT_NE(registerPushButtonClass(parent, art), 0);
    clicks.clear();
    clicked = nullptr;
    sounds.clear();
    deviceSetSoundPlayer(recordSound);
  }
  void TearDown() override {
    if (button != nullptr) destroyPushButton(button);
    deviceSetSoundPlayer(nullptr);
    ControlTest::TearDown();
  }

  PushButton* button = nullptr;

  void makeButton(LPCWSTR label = u"Search", int fontHeight = 12,
                  ClickCallback onClick = recordClick) {
    button = createPushButton(parent, 162, 143, label, fontHeight, onClick,
                              u"Search dictionary for selected string");
    clicked = button;
    // Runs the first paint, so the face is drawn before any check.
    deviceProcessMessages();
  }

  // Row 11 is the middle of the 22-pixel height; `outside` is 5 pixels past the right edge on the
  // same row.
  POINT inside() const { return onScreen(button->window, button->width / 2, 11); }
  POINT outside() const { return onScreen(button->window, button->width + 5, 11); }

  void tap(POINT at) {
    devicePenDown(at.x, at.y);
    devicePenUp(at.x, at.y);
    deviceProcessMessages();
  }
  void pressEnter() {
    deviceKeyDown(VK_RETURN);
    deviceKeyUp(VK_RETURN);
    deviceProcessMessages();
  }

  // The face column of bitmap 4 whose left and right ends the button's face shows; -1 for none.
  int shownColumn() const {
    // Bitmap 4 holds four 30-pixel-wide pieces. Each piece's first 10 columns are the left end and
    // columns 20 to 29 are the right end.
    ModuleBitmap faces(art, 4);
    for (int column : {0, 30, 60, 90}) {
      bool same = true;
      for (int y = 0; y < kPushButtonHeight && same; ++y) {
        // For column 30, face x 0 to 9 must match bitmap x 30 to 39, and the face's last 10
        // columns must match x 50 to 59; the stretched middle is not compared.
        for (int x = 0; x < 10 && same; ++x) {
          same = GetPixel(button->faceContext, x, y) == faces.at(column + x, y) &&
                 GetPixel(button->faceContext, button->width - 10 + x, y) ==
                     faces.at(column + 20 + x, y);
        }
      }
      if (same) return column;
    }
    return -1;
  }

  // Where the label's fully covered pixels of `colour` lie in the face, and where they lie when
  // the label is drawn at (x, y) on its own.
  RECT labelBox(COLORREF colour) const {
    // x 10 to width − 10 leaves out both ends, so only the label's pixels are counted.
    return boxOf(button->faceContext, 10, button->width - 10, kPushButtonHeight, colour);
  }
  RECT expectedLabelBox(int x, int y, COLORREF colour) const {
    // Draws the label alone, in the font and colour the test expects, on a canvas the size of the
    // face. The two boxes can then be compared pixel for pixel. Only exactly matching pixels
    // count, so antialiased edges do not matter.
    Canvas canvas(button->width, kPushButtonHeight);
    HFONT font = createLibraryFont(u"Tahoma", 12, true, ANTIALIASED_QUALITY);
    SelectObject(canvas.dc, font);
    SetBkMode(canvas.dc, TRANSPARENT);
    SetTextColor(canvas.dc, colour);
    ExtTextOutW(canvas.dc, x, y, 0, nullptr, button->label.c_str(),
                static_cast<UINT>(button->label.size()), nullptr);
    SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    return boxOf(canvas.dc, 10, button->width - 10, kPushButtonHeight, colour);
  }
};

// RECT has no ==.
bool sameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// If two pieces had the same ends, shownColumn could not tell them apart.
TEST_F(PushButtonTest, ArtHasFourDistinctFaces) {
  // The face checks below tell the faces apart by their ends.
  ModuleBitmap faces(art, 4);
  ASSERT_EQ(faces.width, 120);
  ASSERT_EQ(faces.height, 22);
  for (int a = 0; a < 120; a += 30) {
    for (int b = a + 30; b < 120; b += 30) {
      bool same = true;
      for (int y = 0; y < 22; ++y) {
        for (int x = 0; x < 10; ++x) {
          same = same && faces.at(a + x, y) == faces.at(b + x, y) &&
                 faces.at(a + 20 + x, y) == faces.at(b + 20 + x, y);
        }
      }
      EXPECT_FALSE(same) << "faces " << a << " and " << b;
    }
  }
}

TEST_F(PushButtonTest, SizesItselfToItsLabel) {
  const struct {
    LPCWSTR label;
    int fontHeight;
  } cases[] = {{u"Search", 12}, {u" OK ", 11},  {u" Yes ", 11},
               {u"Close", 11},  {u"Close", 20}, {u"W", 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(toUtf8(c.label) + " " + std::to_string(c.fontHeight));
    PushButton* b = createPushButton(parent, 30, 40, c.label, c.fontHeight, nullptr, nullptr);
    // The face is the label's width plus 28, that is 14 on each side, matching the label's x of 14
    // when released.
    EXPECT_EQ(b->width, labelWidth(c.label, c.fontHeight) + 28);
    EXPECT_EQ(b->height, 22);
    RECT rect{};
    GetWindowRect(b->window, &rect);
    EXPECT_EQ(rect.left, kParentLeft + 30);
    EXPECT_EQ(rect.top, kParentTop + 40);
    EXPECT_EQ(rect.right - rect.left, b->width);
    EXPECT_EQ(rect.bottom - rect.top, 22);
    EXPECT_TRUE(IsWindowVisible(b->window));
    // The window's ID slot holds the PushButton pointer, and its instance is the art module.
    EXPECT_EQ(GetWindowLongW(b->window, GWL_ID), reinterpret_cast<LONG_PTR>(b));
    EXPECT_EQ(GetWindowLongW(b->window, GWL_HINSTANCE), reinterpret_cast<LONG_PTR>(art));
    EXPECT_TRUE(GetWindowLongW(b->window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(b->state, PushButtonState::Released);
    EXPECT_TRUE(b->enabled);
    EXPECT_EQ(std::u16string(b->label), c.label);
    // A different address shows the button keeps its own copy of the label.
    EXPECT_NE(b->label.c_str(), c.label) << "the label is copied";
    destroyPushButton(b);
  }
}

// The steps run in order on one button, each starting from the state the one before left. A new
// button is Released (column 30), but enabling it gives Normal (column 0). When pressed, the label
// moves to (15, 5) and turns blue.
TEST_F(PushButtonTest, FaceFollowsTheState) {
  makeButton();
  const POINT in = inside();
  const POINT out = outside();
  const struct {
    const char* step;
    std::function<void()> act;
    PushButtonState state;
    int column;
    COLORREF text;
    POINT textAt;
  } steps[] = {
      {"created", [] {}, PushButtonState::Released, 30, kNavy, {14, 3}},
      {"disabled",
       [&] { setEnabled(button, false); },
       PushButtonState::Disabled,
       90,
       kDisabledButtonGrey,
       {14, 3}},
      {"enabled", [&] { setEnabled(button, true); }, PushButtonState::Normal, 0, kNavy, {14, 3}},
      {"pen down",
       [&] { devicePenDown(in.x, in.y); },
       PushButtonState::Pressed,
       60,
       kBlue,
       {15, 5}},
      {"slid off",
       [&] { devicePenMove(out.x, out.y); },
       PushButtonState::Released,
       30,
       kNavy,
       {14, 3}},
      {"lifted outside",
       [&] { devicePenUp(out.x, out.y); },
       PushButtonState::Released,
       30,
       kNavy,
       {14, 3}},
      {"tapped", [&] { tap(in); }, PushButtonState::Released, 30, kNavy, {14, 3}},
      {"Enter",
       [&] {
         takeFocus(button);
         pressEnter();
       },
       PushButtonState::Normal,
       0,
       kNavy,
       {14, 3}},
      {"disabled, pen down",
       [&] {
         setEnabled(button, false);
         devicePenDown(in.x, in.y);
       },
       PushButtonState::Disabled,
       90,
       kDisabledButtonGrey,
       {14, 3}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    s.act();
    deviceProcessMessages();
    EXPECT_EQ(button->state, s.state);
    EXPECT_EQ(shownColumn(), s.column);
    EXPECT_TRUE(sameRect(labelBox(s.text), expectedLabelBox(s.textAt.x, s.textAt.y, s.text)));
    EXPECT_TRUE(screenShows(button->window, button->faceContext, 0, 0));
  }
}

TEST_F(PushButtonTest, PenClicksWithSoundsAndCapture) {
  const struct {
    const char* name;
    bool enabled;
    // Each entry is one pen move, in pixels past the right edge; 0 brings the pen back inside.
    std::vector<int> movesAway;  // pixels right of the button's right edge; 0: back inside
    bool liftInside;
    std::size_t clicks;
    std::vector<int> sounds;
  } cases[] = {
      {"tap", true, {}, true, 1, {2, 6}},
      {"slide off, lift outside", true, {5}, false, 0, {2}},
      {"slide off and back, lift inside", true, {5, 0}, true, 1, {2, 6}},
      {"disabled tap", false, {}, true, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clicks.clear();
    sounds.clear();
    makeButton();
    setEnabled(button, c.enabled);
    const POINT in = inside();
    devicePenDown(in.x, in.y);
    deviceProcessMessages();
    EXPECT_EQ(GetCapture(), c.enabled ? button->window : nullptr);
    EXPECT_EQ(button->state, c.enabled ? PushButtonState::Pressed : PushButtonState::Disabled);
    for (int away : c.movesAway) {
      const POINT to = away == 0 ? in : onScreen(button->window, button->width + away, 11);
      devicePenMove(to.x, to.y);
      deviceProcessMessages();
      EXPECT_EQ(GetCapture(), nullptr) << "sliding off lets the pen go";
      EXPECT_EQ(button->state, PushButtonState::Released);
    }
    const POINT lift = c.liftInside ? in : onScreen(button->window, button->width + 5, 11);
    devicePenUp(lift.x, lift.y);
    deviceProcessMessages();
    EXPECT_EQ(GetCapture(), nullptr);
    ASSERT_EQ(clicks.size(), c.clicks);
    std::vector<PlayedSound> expected;
    for (int n : c.sounds) expected.push_back(sound(n));
    EXPECT_EQ(sounds, expected);
    if (c.clicks == 1) {
      // The callback comes last: the sound played, the pen let go, the face Released.
      EXPECT_EQ(clicks[0].soundsBefore, expected.size());
      EXPECT_EQ(clicks[0].capture, nullptr);
      EXPECT_EQ(clicks[0].state, PushButtonState::Released);
    }
    destroyPushButton(button);
    button = nullptr;
  }
}

TEST_F(PushButtonTest, EnterKeyClicksAfterTheDelayWithoutSound) {
  makeButton();
  takeFocus(button);
  ASSERT_EQ(GetFocus(), button->window);
  const DWORD before = GetTickCount();
  pressEnter();
  ASSERT_EQ(clicks.size(), 1u);
  // The click comes at least kPushButtonKeyDelayMs after the key, and in the Normal state, not the
  // Released one a pen click leaves.
  EXPECT_GE(clicks[0].time, before + kPushButtonKeyDelayMs);
  EXPECT_EQ(clicks[0].state, PushButtonState::Normal);
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(button->state, PushButtonState::Normal);
}

TEST_F(PushButtonTest, KeysThatDoNotClick) {
  const struct {
    const char* name;
    WPARAM key;
    bool penHeldDown;
    bool enabled;
  } cases[] = {
      {"Enter while pressed", VK_RETURN, true, true},
      {"Enter while disabled", VK_RETURN, false, false},
      {"another key", VK_DOWN, false, true},
      {"space", VK_SPACE, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clicks.clear();
    makeButton();
    takeFocus(button);
    if (c.penHeldDown) {
      devicePenDown(inside().x, inside().y);
      deviceProcessMessages();
    }
    // The order matters: focus taken while disabled would be refused, so the button is disabled
    // only after it has the focus.
    if (!c.enabled)
      setEnabled(button, false);  // after the focus was taken: a disabled button refuses it
    ASSERT_EQ(GetFocus(), button->window);
    const PushButtonState state = button->state;
    const DWORD before = GetTickCount();
    deviceKeyDown(c.key);
    deviceKeyUp(c.key);
    deviceProcessMessages();
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(button->state, state);
    // An unchanged tick count shows the handler never waited.
    EXPECT_EQ(GetTickCount(), before) << "no delay";
    // The pen is slid off before it is lifted, so no click comes and the capture is let go before
    // the destroy.
    if (c.penHeldDown) {
      devicePenMove(outside().x, outside().y);
      devicePenUp(outside().x, outside().y);
      deviceProcessMessages();
    }
    destroyPushButton(button);
    button = nullptr;
  }
}

TEST_F(PushButtonTest, FocusOnlyWhileEnabled) {
  makeButton();
  takeFocus(button);
  EXPECT_EQ(GetFocus(), button->window);
  SetFocus(parent);
  setEnabled(button, false);
  takeFocus(button);
  // A disabled button refuses the focus, so no window keeps it.
  EXPECT_EQ(GetFocus(), nullptr) << "a disabled button gives the focus up";
  setEnabled(button, true);
  SetFocus(parent);
  const POINT in = inside();
  deviceRightDown(in.x, in.y);
  deviceRightUp(in.x, in.y);
  deviceProcessMessages();
  // A right-button press also gives the button the focus.
  EXPECT_EQ(GetFocus(), button->window) << "the right button takes the focus";
}

TEST_F(PushButtonTest, OwnerMayDestroyTheButtonInItsCallback) {
  const struct {
    const char* name;
    bool byKey;
  } cases[] = {{"pen", false}, {"Enter", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clicks.clear();
    const FreedBlockWatch watch;
    freedBlocks = &watch;
    freedInCallback = false;
    // A fresh decoy for each case, whose first paint runs before `log` is cleared. From there on,
    // only messages the handler sends to it are recorded.
    decoy = make(0, 0, 10, 10, parent);
    deviceProcessMessages();
    log.clear();
    // Taken before the button exists, so equality afterwards means the destroy in the callback
    // released everything.
    const int gdiBefore = deviceLiveGdiObjects();
    makeButton(u"Close", 11, destroyOnClick);
    watch.track(button);
    const HWND window = button->window;
    if (c.byKey) {
      takeFocus(button);
      pressEnter();
    } else {
      tap(inside());
    }
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_TRUE(freedInCallback) << "destroying the button frees it";
    // `button` points at freed memory here; only its bytes, which the watch keeps, are compared.
    EXPECT_TRUE(untouchedSinceCallback(button))
        << "the handler wrote to the button after its callback";
    EXPECT_TRUE(messagesOf(decoy, {WM_PAINT}).empty())
        << "the handler used the button's window after its callback";
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(deviceLiveGdiObjects(), gdiBefore);
    button = nullptr;
  }
}

TEST_F(PushButtonTest, CreatingAndDestroyingLeavesNoGdiObjects) {
  const int before = deviceLiveGdiObjects();
  for (int i = 0; i < 100; ++i) {
    // A different y each time, so no two buttons share a position.
    PushButton* b =
        createPushButton(parent, 10, 10 + i, u"Close", 11, recordClick, u"Close this window");
    deviceProcessMessages();
    destroyPushButton(b);
  }
  EXPECT_EQ(deviceLiveGdiObjects(), before);
}

TEST_F(PushButtonTest, WithoutItsArtDrawsOnlyTheLabel) {
  // A resource module that could not be loaded: no face pieces, a working button all the same.
  ASSERT_NE(registerPushButtonClass(parent, nullptr), 0);
  makeButton();
  // With no pieces, the face keeps its blank black ground at both the end and the middle.
  EXPECT_EQ(GetPixel(button->faceContext, 0, 0), 0x000000u) << "no left end";
  EXPECT_EQ(GetPixel(button->faceContext, button->width / 2, 0), 0x000000u) << "no middle";
  EXPECT_TRUE(sameRect(labelBox(kNavy), expectedLabelBox(14, 3, kNavy)));
  EXPECT_TRUE(screenShows(button->window, button->faceContext, 0, 0));
  tap(inside());
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(PushButtonTest, DestroyingItsWindowOrTheParentFreesTheButton) {
  for (const bool destroyParent : {false, true}) {
    SCOPED_TRACE(destroyParent ? "the parent destroyed" : "the button's window destroyed");
    const HWND holder = make(0, 0, 240, 100, parent);
    deviceProcessMessages();
    const int gdiObjects = deviceLiveGdiObjects();
    const FreedBlockWatch watch;
    PushButton* made = createPushButton(holder, 10, 10, u"Search", 12, recordClick,
                                        u"Search dictionary for selected string");
    watch.track(made);
    deviceProcessMessages();
    // Checked first so that the equality after the destroy proves objects were released, not that
    // none were made.
    ASSERT_GT(deviceLiveGdiObjects(), gdiObjects);
    // Either path must free the button: its own window destroyed directly, or the holder taking
    // its child with it.
    DestroyWindow(destroyParent ? holder : windowOf(made));
    EXPECT_TRUE(watch.freed(made));
    EXPECT_EQ(deviceLiveGdiObjects(), gdiObjects) << "the font, face DC and bitmap are released";
    DestroyWindow(holder);
  }
}

TEST_F(PushButtonTest, KeepsItsOwnCopyOfTheExplanation) {
  for (const LPCWSTR explanation : {u"Search dictionary for selected string", LPCWSTR{nullptr}}) {
    SCOPED_TRACE(explanation != nullptr ? "with an explanation" : "without one");
    PushButton* made = createPushButton(parent, 30, 40, u"Search", 12, nullptr, explanation);
    // A null explanation is kept as an empty string, and a given one is copied, never kept as the
    // caller's pointer.
    EXPECT_EQ(std::u16string(explanationOf(made)), explanation != nullptr ? explanation : u"");
    EXPECT_NE(explanationOf(made), explanation);
    EXPECT_EQ(windowOf(made), made->window);
    destroyPushButton(made);
  }
}

TEST(PushButtonSound, PathIsUnderTheInstallDirectory) {
  // A plain TEST has no fixture, so the device is set up here.
  deviceSetUp();
  const struct {
    LPCWSTR directory;
    int number;
    std::string path;
  } cases[] = {
      {u"\\opt\\qvdict\\", 2, "/opt/qvdict/res/2.wav"},
      {u"\\home\\me\\", 6, "/home/me/res/6.wav"},
      {u"\\a\\", 0, "/a/res/0.wav"},
  };
  sounds.clear();
  deviceSetSoundPlayer(recordSound);
  const std::u16string installDirectory = qvdict::widgets::widgetsState().installDirectory;
  for (const auto& c : cases) {
    qvdict::widgets::widgetsState().installDirectory = c.directory;
    playSound(c.number);
  }
  // A directory that fills the buffer: the path is cut, never written past it.
  qvdict::widgets::widgetsState().installDirectory.assign(kPathSize - 1, u'x');
  playSound(2);
  deviceSetSoundPlayer(nullptr);
  // Restored before the assertions, so a failure cannot leave the changed directory to the tests
  // that follow.
  qvdict::widgets::widgetsState().installDirectory = installDirectory;  // for the tests that follow
  ASSERT_EQ(sounds.size(), 4u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(sounds[i], (PlayedSound{cases[i].path, SND_ASYNC}));
  }
  EXPECT_EQ(sounds[3].path.size(), static_cast<std::size_t>(kPathSize - 1));
}

}  // namespace
