// widget-scene [--install-dir DIR] --png FILE: shows every control of the widget library in each
// of its states on the headless device and writes one PNG sheet of the screens, for a person to
// look at. Each panel is a fresh 240 x 320 device with a white main window under the navigation
// bar and the art of DIR (ag.dll, picmain.dll); states are reached by stylus and key input.
// States that cannot show at the same time (a pen is in one place only) are taken one after
// another and pasted into the panel where their control lies.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/device.h"
#include "platform/device/png_writer.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface_dc.h"
#include "platform/winapi.h"
#include "tools/widget_scene_layout.h"
#include "tools/widget_scene_stage.h"
#include "widgets/about_window.h"
#include "widgets/drawing_helpers.h"
#include "widgets/label.h"
#include "widgets/message_box.h"
#include "widgets/pic_button.h"
#include "widgets/popup_frame.h"
#include "widgets/progress_window.h"
#include "widgets/push_button.h"
#include "widgets/result_list_view.h"
#include "widgets/search_combo_box.h"
#include "widgets/titled_frame.h"

using namespace qvdict::widgets;

namespace {

using namespace scene;

// The window class that popupFramesPanel registers for its sample pop-ups; popupProcedure handles
// their messages.
constexpr WCHAR kPopupClass[] = u"ScenePopup";
constexpr COLORREF kNoteColour = kNoteRgb;  // a grey reads the same as COLORREF and as RGB
// Resource numbers in the art module, passed to createPicButton for the Previous and Next faces.
constexpr int kPreviousBitmap = 801;
constexpr int kNextBitmap = 800;

// ---- The panels ----

Surface buttonsPanel() {
  // One note per row, written to the left of the buttons, in the order of PushButtonRow and
  // PicButtonRow.
  const char16_t* pushNotes[kPushRowCount] = {u"normal", u"released (tap)", u"pressed (held)",
                                              u"disabled", u"has the focus"};
  const char16_t* picNotes[kPicRowCount] = {u"normal", u"hot (over <)", u"pressed (>)",
                                            u"disabled"};
  std::vector<Note> panelNotes;
  for (int row = 0; row < kPushRowCount; ++row)
    panelNotes.push_back({8, kPushButtonTop[row] + 5, pushNotes[row]});
  for (int row = 0; row < kPicRowCount; ++row)
    panelNotes.push_back({8, kPicButtonTop[row] + 2, picNotes[row]});
  panelNotes.push_back({8, 146, u"Previous / Next, also x2:"});
  // openStage gives each panel a fresh device and main window, so no widget state carries over
  // from another panel.
  const Stage stage = openStage(panelNotes);

  PushButton* push[kPushRowCount];
  for (int row = 0; row < kPushRowCount; ++row) {
    push[row] = createPushButton(stage.main, kPushButtonX, kPushButtonTop[row], u"Search", 12,
                                 nullptr, nullptr);
  }
  PicButton* previous[kPicRowCount];
  PicButton* next[kPicRowCount];
  // Each row has Previous at kPicButtonX and Next right after it, 18 pixels further on.
  for (int row = 0; row < kPicRowCount; ++row) {
    previous[row] = createPicButton(stage.main, kPicButtonX, kPicButtonTop[row], kPicButtonWidth,
                                    kPicButtonHeight, stage.art, kPreviousBitmap, nullptr,
                                    u"Previous Word Definition");
    next[row] = createPicButton(stage.main, kPicButtonX + kPicButtonWidth, kPicButtonTop[row],
                                kPicButtonWidth, kPicButtonHeight, stage.art, kNextBitmap, nullptr,
                                u"Next Word Definition");
  }
  // States that can coexist are set first. A tap (down, then up) leaves the released look, then
  // the disabled and focused buttons are set. The pen is moved off to the corner so nothing shows
  // hover, and that screen becomes the base panel.
  setEnabled(push[kPushNormal], true);
  const POINT released = centreOf(windowOf(push[kPushReleased]));
  penDown(released);
  penUp(released);
  setEnabled(push[kPushDisabled], false);
  takeFocus(push[kPushFocused]);
  setEnabled(previous[kPicDisabled], false);
  setEnabled(next[kPicDisabled], false);
  penAway();
  Surface panel = screenNow();

  // The pen can be in only one place, so each pressed or hot state is made alone. Its window is
  // copied into the panel while the state lasts, then the pen is lifted or moved away before the
  // next state.
  const POINT pressed = centreOf(windowOf(push[kPushPressed]));
  penDown(pressed);
  pasteWindow(panel, windowOf(push[kPushPressed]));
  penUp(pressed);

  // The hot state needs the pen over the button without touching down, so only penMove is used.
  penMove(centreOf(windowOf(previous[kPicHot])));
  pasteWindow(panel, windowOf(previous[kPicHot]));
  penAway();

  const POINT picPressed = centreOf(windowOf(next[kPicPressed]));
  penDown(picPressed);
  pasteWindow(panel, windowOf(next[kPicPressed]));
  penUp(picPressed);
  penAway();

  // The picture buttons again, twice as large, right of their rows.
  for (int row = 0; row < kPicRowCount; ++row) {
    // Panel coordinates are screen coordinates, so the main window's offset kMainTop is added. For
    // row 0, top = 26 + 166 = 192, and the 36 x 15 pair is drawn as 72 x 30 at (164, 185).
    const int top = kMainTop + kPicButtonTop[row];
    magnify(panel, kPicButtonX, top, 2 * kPicButtonWidth, kPicButtonHeight, 2, 164, top - 7);
  }
  return panel;
}

void paintTextSamples(HDC dc) {
  // Twelve styles in two columns of six. x is 8 or 124, and y steps by 16 from 108, so style 7
  // lands at (124, 124).
  for (int style = 0; style < 12; ++style) {
    WCHAR text[16];
    wsprintfW(text, u"Style %d", style);
    drawStyledText(dc, 8 + style / 6 * 116, 108 + style % 6 * 16, text, 12, style, true);
  }
  // Passing false as the last argument draws styles 2 and 4 in their disabled form.
  drawStyledText(dc, 8, 212, u"Style 2 disabled", 12, 2, false);
  drawStyledText(dc, 124, 212, u"Style 4 disabled", 12, 4, false);

  constexpr WCHAR kLong[] = u"a search string far too long for its box";
  HFONT font = createLibraryFont(u"Tahoma", 11, false, ANTIALIASED_QUALITY);
  HGDIOBJ previous = SelectObject(dc, font);
  SetTextColor(dc, kNavy);
  SetBkMode(dc, TRANSPARENT);
  const int widths[] = {150, 80};
  // The same long string is cut to 150 and then to 80 pixels. fitTextWithDots changes cut in
  // place, so each pass starts from a fresh copy; its 64 units are enough for the 40-unit string.
  for (int i = 0; i < 2; ++i) {
    WCHAR cut[64];
    lstrcpyW(cut, kLong);
    fitTextWithDots(dc, widths[i], cut);
    const int y = 250 + i * 18;
    ExtTextOutW(dc, 8, y, 0, nullptr, cut, static_cast<UINT>(lstrlenW(cut)), nullptr);
    // A grey tick at the width the text was fitted to.
    HBRUSH grey = CreateSolidBrush(kNoteColour);
    // A mark 1 pixel wide and 15 high at x = 8 + width, where the fitted text must end.
    RECT tick{8 + widths[i], y, 9 + widths[i], y + 15};
    FillRect(dc, &tick, grey);
    DeleteObject(grey);
  }
  // The old font is put back before the new one is deleted, because a GDI object should not be
  // deleted while it is selected.
  SelectObject(dc, previous);
  DeleteObject(font);
}

Surface labelsPanel() {
  // paintTextSamples is called from the main window's painting after the notes are drawn.
  const Stage stage = openStage({{8, 4, u"labels: Tahoma 11, replaced text, 16"},
                                 {8, 92, u"styled text, styles 0 to 11"},
                                 {8, 236, u"cut with dots to the grey tick"}},
                                paintTextSamples);
  createLabel(stage.main, 8, 20, u"(No search results)", 11);
  // This label is created with one text and then changed with setText, to show how it repaints
  // replaced text.
  Label* replaced = createLabel(stage.main, 8, 38, u"(No search results)", 11);
  setText(replaced, u"(1234 search results)");
  createLabel(stage.main, 8, 56, u"Label of 16 pixels", 16);
  return screenNow();
}

// A callback for createSearchComboBox that does nothing and returns 0.
int ignoreLength(std::int32_t*) { return 0; }

Surface searchBoxPanel() {
  const Stage stage = openStage({{12, 4, u"empty"},
                                 {12, 50, u"typed text, with the focus"},
                                 {12, 96, u"history open, the pen on its second row"}});
  constexpr int kBoxWidth = 144;
  constexpr int kBoxHeight = 21;
  createSearchComboBox(stage.main, 12, 20, kBoxWidth, kBoxHeight, 16, ES_AUTOHSCROLL, ignoreLength);
  SearchComboBox* typed = createSearchComboBox(stage.main, 12, 66, kBoxWidth, kBoxHeight, 16,
                                               ES_AUTOHSCROLL, ignoreLength);
  SearchComboBox* withHistory = createSearchComboBox(stage.main, 12, 112, kBoxWidth, kBoxHeight, 16,
                                                     ES_AUTOHSCROLL, ignoreLength);
  // Five entries fill the third box's history, including Japanese text and one entry longer than
  // the list is wide.
  for (const char16_t* text : {u"water", u"みず", u"a search far too long for the history list",
                               u"kanji 漢字", u"dictionary"}) {
    addToHistory(withHistory, text);
  }
  // Typed text goes to whichever box has the focus, so focusEdit must come first.
  // deviceProcessMessages then lets the box draw the text.
  focusEdit(typed);
  deviceTypeText(u"みず water");
  deviceProcessMessages();

  // The arrow point is 9 pixels in from the box's right edge, at half its height (21 / 2 = 10).
  const POINT arrow = onScreen(windowOf(withHistory), kBoxWidth - 9, kBoxHeight / 2);
  penDown(arrow);
  // Pressing the arrow opens the history list. If its window exists, the pen slides, still down,
  // to the second row (one row height below the first row's top, plus 7). The shot is taken before
  // the pen lifts.
  if (const HWND list = FindWindowW(u"ComboBoxDropDownClass", nullptr); list != nullptr) {
    penMove(onScreen(list, 20, kHistoryFirstRowTop + kHistoryRowHeight + 7));
  }
  Surface panel = screenNow();
  penUp(arrow);
  return panel;
}

int ignoreSelection(int, LPCWSTR) { return 0; }

Surface resultListPanel() {
  const Stage stage =
      openStage({{8, 4, u"rows in colours 0 to 3; row 2 tapped"}, {8, 200, u"no rows"}});
  // Three colours are added; each row below names its colour by number.
  ResultListView* view = createResultListView(stage.main, 8, 20, 224, 160, ignoreSelection);
  for (COLORREF colour : {0xA5A5A5u, 0x800000u, 0xDC0000u}) addColour(view, colour);
  enableKeyTracking(view);
  const struct {
    const char16_t* headword;
    const char16_t* gloss;
    int colour;
  } rows[] = {
      {u"水 【みず】", u"water; fluid", 0},
      {u"水曜日 【すいようび】", u"Wednesday", 0},
      {u"水道 【すいどう】", u"water service; water supply", 0},
      {u"お水 【おみず】", u"water (polite)", 1},
      {u"水泳 【すいえい】", u"swimming", 2},
      {u"水平線 【すいへいせん】", u"horizon (sea)", 3},
      {u"香水 【こうすい】", u"perfume", 0},
      {u"a headword far too long for its column to hold",
       u"and a gloss likewise too long for the list", 0},
      {u"水着 【みずぎ】", u"swimsuit", 0},
      {u"水分 【すいぶん】", u"moisture", 0},
  };
  for (const auto& row : rows) addRow(view, row.headword, row.gloss, row.colour);
  // A second, empty view shows how the list looks with no rows.
  createResultListView(stage.main, 8, 216, 224, 77, ignoreSelection);
  deviceProcessMessages();

  // The row rectangle has to be read from the list control inside the view, not from the view's
  // own window.
  const HWND list = GetWindow(windowOf(view), GW_CHILD);  // the list control inside the panel
  // LVM_GETITEMRECT reads which part is wanted from the rectangle's left member, so LVIR_BOUNDS
  // goes there. Index 2 is the third row.
  RECT rowRect{LVIR_BOUNDS, 0, 0, 0};
  SendMessageW(list, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rowRect));
  // The tap lands 40 pixels into the list, at the row's vertical middle.
  const POINT row = onScreen(list, 40, (rowRect.top + rowRect.bottom) / 2);
  penDown(row);
  penUp(row);
  return screenNow();
}

// Pop-ups that draw a PopupFrame as the message box does and pass it the stylus.
struct SamplePopup {
  // Stays null until CreateWindowExW returns, so messages sent during creation match no entry.
  HWND window = nullptr;
  // Created after the window exists. While it is null, popupProcedure passes every message to
  // DefWindowProcW.
  OwnedPopupFrame frame;
  const char16_t* note = u"";
};
constexpr int kPopupWidth = 210;
constexpr int kPopupHeight = 50;
// A global, so the window procedure can find a pop-up from its window handle.
std::vector<SamplePopup> popups;

LRESULT CALLBACK popupProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  SamplePopup* popup = nullptr;
  // Scans all entries for this window; popup stays null for a window not yet recorded.
  for (SamplePopup& candidate : popups) popup = candidate.window == window ? &candidate : popup;
  if (popup == nullptr || popup->frame == nullptr)
    return DefWindowProcW(window, message, wParam, lParam);
  // WM_PAINT draws the background, caption and border, then the note on top. The three pointer
  // messages go to the frame, which tracks the caption and close-box states.
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      fillLinedBackground(dc, 2, kPopupCaptionHeight, kPopupWidth - 2, kPopupHeight - 22, true);
      paintCaption(popup->frame.get(), dc);
      drawPopupBorder(window, dc);
      HFONT font = createNoteFont();
      HGDIOBJ previous = SelectObject(dc, font);
      drawNote(dc, 12, 28, popup->note);
      SelectObject(dc, previous);
      DeleteObject(font);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_MOUSEMOVE: onPointerMove(popup->frame.get(), lParam); return 0;
    case WM_LBUTTONDOWN: onPointerDown(popup->frame.get(), lParam); return 0;
    case WM_LBUTTONUP:
      onPointerUp(popup->frame.get(), lParam);  // a close request is ignored: the sample stays
      return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

Surface popupFramesPanel() {
  const Stage stage = openStage();
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW popupClass{};
  popupClass.lpfnWndProc = popupProcedure;
  popupClass.hInstance = instance;
  popupClass.lpszClassName = kPopupClass;
  RegisterClassW(&popupClass);
  enum { kNormal, kCaptionOver, kCloseOver, kClosePressed, kCaptionPressed, kCount };
  const char16_t* states[kCount] = {u"normal", u"pen over the caption", u"pen over the close box",
                                    u"pen down on the close box", u"pen down on the caption"};
  popups.clear();
  // The vector is sized before any window is made. Each window is recorded only after
  // CreateWindowExW returns.
  popups.resize(kCount);
  for (int i = 0; i < kCount; ++i) {
    popups[i].note = states[i];
    // The pop-ups are stacked 57 pixels apart, starting at y = kMainTop + 6. Their tops are 32,
    // 89, 146, 203 and 260, and the last one ends at 310, inside the 320-pixel screen.
    popups[i].window =
        CreateWindowExW(0, kPopupClass, u"", WS_POPUP, 15, kMainTop + 6 + i * 57, kPopupWidth,
                        kPopupHeight, stage.main, nullptr, instance, nullptr);
    popups[i].frame = createPopupFrame(popups[i].window, kPopupWidth, kPopupCaptionHeight,
                                       u"Japanese Dictionary");
    ShowWindow(popups[i].window, SW_SHOW);
  }
  // With the pen away, every pop-up shows its normal look in the base panel.
  penAway();
  Surface panel = screenNow();

  // In client coordinates, 15 pixels in from the right of the 210-pixel pop-up gives x = 195, at
  // caption height.
  const POINT closeBoxCentre{kPopupWidth - 15, 11};
  penMove(onScreen(popups[kCaptionOver].window, 100, 10));
  pasteWindow(panel, popups[kCaptionOver].window);
  penMove(onScreen(popups[kCloseOver].window, closeBoxCentre.x, closeBoxCentre.y));
  pasteWindow(panel, popups[kCloseOver].window);
  // The pen first moves to the point, so the frame sees it over that part, and then goes down. The
  // window is pasted while the pen is held.
  for (int i : {kClosePressed, kCaptionPressed}) {
    const POINT at = i == kClosePressed
                         ? onScreen(popups[i].window, closeBoxCentre.x, closeBoxCentre.y)
                         : onScreen(popups[i].window, 100, 10);
    penMove(at);
    penDown(at);
    pasteWindow(panel, popups[i].window);
    penUp(at);
  }
  penAway();
  // The windows are destroyed while their entries and frames still exist, so messages sent during
  // destruction still find their frame.
  for (SamplePopup& popup : popups) DestroyWindow(popup.window);
  popups.clear();  // and their frames
  return panel;
}

Surface titledFramesPanel() {
  const Stage stage = openStage({{24, 40, u"with a title; the parent shows"},
                                 {24, 56, u"through the inside"},
                                 {24, 190, u"without a title"}});
  // The notes at y 40 and 56 lie inside this frame, where the parent shows through.
  createTitledFrame(stage.main, 10, 8, 220, 130, u"Brisol's Japanese Dictionary");
  createTitledFrame(stage.main, 10, 160, 220, 120, nullptr);
  return screenNow();
}

// The message box waits inside showMessageBox; a timer takes the screen once the box shows and
// answers it with Enter (and destroys it, should it stay open).
Surface boxShot;
// Set once the shot is taken, and reset for each message box.
bool boxShotTaken = false;
// Counts timer ticks after the shot, to give up on a box that ignores Enter.
int ticksAfterShot = 0;

// Runs on every timer tick while showMessageBox waits. It does nothing until the box is visible,
// so the shot shows the box drawn.
void CALLBACK shootAndAnswer(HWND, UINT, UINT_PTR, DWORD) {
  HWND box = FindWindowW(u"MyMessageBox", nullptr);
  if (box == nullptr || !IsWindowVisible(box)) return;
  if (!boxShotTaken) {
    boxShot = screenNow();
    boxShotTaken = true;
    deviceKeyDown(VK_RETURN);
    deviceKeyUp(VK_RETURN);
  } else if (++ticksAfterShot == 50) {
    std::fprintf(stderr, "widget-scene: the message box did not take Enter\n");
    DestroyWindow(box);
  }
}

Surface messageBoxPanel(LPCWSTR text, int kind) {
  const Stage stage = openStage();
  // Reset here because this panel is built twice, once for the Yes/No box and once for the OK box.
  boxShotTaken = false;
  ticksAfterShot = 0;
  // A timer with no window calls shootAndAnswer every 50 ms. It is killed once showMessageBox
  // returns.
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, shootAndAnswer);
  showMessageBox(stage.main, text, kind);
  KillTimer(nullptr, timer);
  // If the box never became visible, the panel is whatever the screen shows now.
  return boxShotTaken ? boxShot : screenNow();
}

Surface progressPanel() {
  const Stage stage = openStage();
  ProgressWindow* progress = createProgressWindow(stage.main, u"Searching....", 100);
  // 45 in a range of 100, matching the 45 % in the caption.
  setProgress(progress, 45);
  Surface panel = screenNow();
  closeProgressWindow(progress);
  return panel;
}

Surface aboutPanel() {
  // The returned stage is not needed, because showAboutWindow takes no parent.
  openStage();
  showAboutWindow();
  Surface panel = screenNow();
  closeAboutWindow();
  return panel;
}

// ---- The sheet ----

constexpr std::uint32_t kSheetColour = 0xC8CCD4;

void drawCaption(HDC dc, int panel, std::u16string_view caption) {
  // The caption sits in the strip above the screen. Panel 5 (column 1, row 1) has left 256 and top
  // 368, so its caption is drawn at (258, 353).
  ExtTextOutW(dc, panelLeft(panel) + 2, panelTop(panel) - kCaptionHeight + 1, 0, nullptr,
              caption.data(), static_cast<UINT>(caption.size()), nullptr);
}

Surface composeSheet(const std::vector<Surface>& screens,
                     const std::vector<std::u16string>& captions) {
  // The sheet is 1000 x 1040: three rows of four 240 x 320 screens, each with a 16-pixel caption
  // strip, and 8-pixel gaps between them. Cells with no panel keep the sheet colour.
  Surface sheet(kSheetWidth, kSheetHeight, kSheetColour);
  for (int panel = 0; panel < kPanelCount; ++panel) {
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        // A straight pixel copy, so every screen must be a full 240 x 320 surface.
        sheet.at(panelLeft(panel) + x, panelTop(panel) + y) = screens[panel].at(x, y);
      }
    }
  }
  // A DC over the whole sheet, clipped to its bounds, used only for the caption text.
  HDC dc = createSurfaceDC(sheet, POINT{0, 0}, Region::fromRect(0, 0, kSheetWidth, kSheetHeight));
  HFONT font = createLibraryFont(u"Tahoma", 12, true, ANTIALIASED_QUALITY);
  HGDIOBJ previous = SelectObject(dc, font);
  SetTextColor(dc, RGB(0x20, 0x20, 0x40));
  SetBkMode(dc, TRANSPARENT);
  for (int panel = 0; panel < kPanelCount; ++panel) drawCaption(dc, panel, captions[panel]);
  SelectObject(dc, previous);
  DeleteObject(font);
  releaseSurfaceDC(dc);
  return sheet;
}

}  // namespace

int main(int argc, char** argv) {
  std::string png;
  // An unknown argument, or an option with no value after it, clears png and stops parsing. That
  // leads to the usage message and exit code 2.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc) {
      png = argv[++i];
    } else if (std::strcmp(argv[i], "--install-dir") == 0 && i + 1 < argc) {
      setInstallFolder(argv[++i]);
    } else {
      png.clear();
      break;
    }
  }
  if (png.empty()) {
    std::fprintf(stderr, "usage: widget-scene [--install-dir DIR] --png FILE\n");
    return 2;
  }

  // The panels are built one after another. Each call opens its own stage, which closes the one
  // before it.
  std::vector<Surface> screens(kPanelCount);
  std::vector<std::u16string> captions(kPanelCount);
  screens[kButtonsPanel] = buttonsPanel();
  captions[kButtonsPanel] = u"Push buttons; picture buttons";
  screens[kLabelsPanel] = labelsPanel();
  captions[kLabelsPanel] = u"Labels; styled text; cut with dots";
  screens[kSearchBoxPanel] = searchBoxPanel();
  captions[kSearchBoxPanel] = u"Search box";
  screens[kResultListPanel] = resultListPanel();
  captions[kResultListPanel] = u"Result list";
  screens[kPopupFramesPanel] = popupFramesPanel();
  captions[kPopupFramesPanel] = u"Pop-up frame: caption, close box";
  screens[kTitledFramesPanel] = titledFramesPanel();
  captions[kTitledFramesPanel] = u"Titled frames";
  screens[kQuestionBoxPanel] = messageBoxPanel(
      u"This Dictionary is designed to run on a device with a 240x320 pixel screen!\n\n"
      u"Click 'Yes' to start anyway. Click 'No' to exit.",
      kMessageBoxYesNo);
  captions[kQuestionBoxPanel] = u"Message box: Yes / No";
  screens[kNoticeBoxPanel] =
      messageBoxPanel(u"The dictionary file edict.qvd cannot be read.", kMessageBoxOk);
  captions[kNoticeBoxPanel] = u"Message box: OK";
  screens[kProgressPanel] = progressPanel();
  captions[kProgressPanel] = u"Progress window at 45 %";
  screens[kAboutPanel] = aboutPanel();
  captions[kAboutPanel] = u"About window";
  // Destroys the last panel's main window once every screen has been taken.
  closeStage();

  const Surface sheet = composeSheet(screens, captions);
  if (!writePng(png, sheet)) {
    std::fprintf(stderr, "widget-scene: cannot write %s\n", png.c_str());
    return 1;
  }
  std::printf("%d x %d sheet of %d panels written to %s\n", kSheetWidth, kSheetHeight, kPanelCount,
              png.c_str());
  return 0;
}
