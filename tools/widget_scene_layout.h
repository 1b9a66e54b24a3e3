// The geometry of widget-scene's sheet, shared by the tool and its test: a grid of 240 x 320
// device screens ("panels"), each with a caption line above it, and where the buttons panel puts
// the buttons of each state.
#pragma once

namespace scene {

inline constexpr int kScreenWidth = 240;
inline constexpr int kScreenHeight = 320;
inline constexpr int kColumns = 4;
inline constexpr int kGap = 8;
inline constexpr int kCaptionHeight = 16;

// The panels, in sheet order (left to right, then down).
enum Panel {
  kButtonsPanel,
  kLabelsPanel,
  kSearchBoxPanel,
  kResultListPanel,
  kPopupFramesPanel,
  kTitledFramesPanel,
  kQuestionBoxPanel,
  kNoticeBoxPanel,
  kProgressPanel,
  kAboutPanel,
  kPanelCount
};

inline constexpr int kRows = (kPanelCount + kColumns - 1) / kColumns;
inline constexpr int kSheetWidth = kGap + kColumns * (kScreenWidth + kGap);
inline constexpr int kSheetHeight = kGap + kRows * (kCaptionHeight + kScreenHeight + kGap);

// The top-left corner of a panel's screen on the sheet.
inline constexpr int panelLeft(int panel) {
  return kGap + panel % kColumns * (kScreenWidth + kGap);
}
inline constexpr int panelTop(int panel) {
  return kGap + panel / kColumns * (kCaptionHeight + kScreenHeight + kGap) + kCaptionHeight;
}

// Every panel's main window covers the screen below the navigation bar.
inline constexpr int kMainTop = 26;

// The buttons panel, in the main window's client coordinates: one "Search" push button per row
// and one Previous/Next picture-button pair per row, each row in one state.
enum PushButtonRow {
  kPushNormal,
  kPushReleased,
  kPushPressed,
  kPushDisabled,
  kPushFocused,
  kPushRowCount
};
inline constexpr int kPushButtonX = 112;
inline constexpr int kPushButtonTop[kPushRowCount] = {8, 36, 64, 92, 120};

enum PicButtonRow { kPicNormal, kPicHot, kPicPressed, kPicDisabled, kPicRowCount };
inline constexpr int kPicButtonX = 112;  // Previous; Next follows at + kPicButtonWidth
inline constexpr int kPicButtonWidth = 18;
inline constexpr int kPicButtonHeight = 15;
inline constexpr int kPicButtonTop[kPicRowCount] = {166, 198, 230, 262};

// Notes the tool writes on its own windows are in this grey only (two-colour text), so that
// everything else on a panel is the widgets' drawing.
inline constexpr unsigned kNoteRgb = 0x606060;

}  // namespace scene
