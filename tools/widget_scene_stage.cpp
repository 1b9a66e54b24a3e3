/*
 * Sets up the headless device for each widget-scene panel and gives the panel code its input and
 * capture helpers. openStage closes any open stage and resets the device. It keeps the panel's
 * notes and painting callback for mainProcedure, loads ag.dll and picmain.dll from the install
 * folder, makes a main window under the navigation bar and registers the widget classes with it.
 * Every pen helper processes messages after its input, so deviceScreen already shows the result
 * when screenNow or pasteWindow reads it. setInstallFolder affects only stages opened after it is
 * called.
 */
#include "tools/widget_scene_stage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/about_text.h"
#include "common/utf8.h"
#include "platform/device/device.h"
#include "widgets/about_window.h"
#include "widgets/drawing_helpers.h"
#include "widgets/label.h"
#include "widgets/message_box.h"
#include "widgets/message_pump.h"
#include "widgets/pic_button.h"
#include "widgets/popup_frame.h"
#include "widgets/program_files.h"
#include "widgets/progress_window.h"
#include "widgets/push_button.h"
#include "widgets/result_list_view.h"
#include "widgets/search_combo_box.h"
#include "widgets/titled_frame.h"
#include "widgets/widgets_state.h"

using namespace qvdict::widgets;

#ifndef QVDICT_INSTALL_DIR
#error "QVDICT_INSTALL_DIR must name the default install folder"
#endif

namespace scene {

namespace {

constexpr WCHAR kMainClass[] = u"SceneMain";
constexpr COLORREF kNoteColour = kNoteRgb;  // a grey reads the same as COLORREF and as RGB
// 320 - 26 = 294 pixels, the part of the screen below kMainTop.
constexpr int kMainHeight = kScreenHeight - kMainTop;

// What the main window paints over its white ground: the tool's notes, then a panel's own drawing.
std::vector<Note> notes;
// Set by openStage for each panel; null means the panel draws nothing of its own.
void (*panelPainting)(HDC dc) = nullptr;

// Comes from the build; setInstallFolder replaces it for stages opened later.
std::string installFolder = QVDICT_INSTALL_DIR;

// The main window of the stage that is open, or none.
HWND stageMain = nullptr;

// Each unit is written low byte first, so 0x0041 gives 0x41 and then 0x00.
std::vector<BYTE> utf16Bytes(std::u16string_view text) {
  std::vector<BYTE> bytes;
  for (char16_t unit : text)
    bytes.insert(bytes.end(), {static_cast<BYTE>(unit & 0xFF), static_cast<BYTE>(unit >> 8)});
  return bytes;
}

LRESULT CALLBACK mainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  // Whitens an area the size of the whole screen, larger than the client area, so the window
  // starts out fully white.
  PatBlt(dc, 0, 0, kScreenWidth, kScreenHeight, WHITENESS);
  HFONT font = createNoteFont();
  HGDIOBJ previous = SelectObject(dc, font);
  for (const Note& note : notes) drawNote(dc, note.x, note.y, note.text);
  SelectObject(dc, previous);
  DeleteObject(font);
  // The panel's own drawing comes after the notes, so it lies on top of them.
  if (panelPainting != nullptr) panelPainting(dc);
  EndPaint(window, &paint);
  return 0;
}

}  // namespace

void setInstallFolder(const std::string& folder) { installFolder = folder; }

HFONT createNoteFont() { return createLibraryFont(u"Tahoma", 11, false, NONANTIALIASED_QUALITY); }

void drawNote(HDC dc, int x, int y, std::u16string_view text) {
  SetTextColor(dc, kNoteColour);
  SetBkMode(dc, TRANSPARENT);
  ExtTextOutW(dc, x, y, 0, nullptr, text.data(), static_cast<UINT>(text.size()), nullptr);
}

void closeStage() {
  if (stageMain != nullptr) DestroyWindow(stageMain);
  stageMain = nullptr;
}

Stage openStage(std::vector<Note> panelNotes, void (*painting)(HDC)) {
  // Closing first means a panel never sees an earlier panel's main window.
  closeStage();
  deviceSetUp();
  notes = std::move(panelNotes);
  panelPainting = painting;
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW mainClass{};
  mainClass.lpfnWndProc = mainProcedure;
  mainClass.hInstance = instance;
  mainClass.lpszClassName = kMainClass;
  RegisterClassW(&mainClass);

  Stage stage;
  stage.art = LoadLibraryW(fromUtf8(installFolder + "/ag.dll").c_str());
  WidgetsState& shared = widgetsState();
  shared.pictureModule = LoadLibraryW(fromUtf8(installFolder + "/picmain.dll").c_str());
  // Without both modules the widgets have no art to draw, so the tool stops with exit code 1.
  if (stage.art == nullptr || shared.pictureModule == nullptr) {
    std::fprintf(stderr, "widget-scene: no ag.dll and picmain.dll in %s\n", installFolder.c_str());
    std::exit(1);
  }
  // Stored with a trailing slash and cut to kPathSize - 1 units.
  shared.installDirectory = fromUtf8(installFolder + "/").substr(0, kPathSize - 1);

  stage.main = CreateWindowExW(0, kMainClass, u"Japanese Dictionary", WS_VISIBLE, 0, kMainTop,
                               kScreenWidth, kMainHeight, nullptr, nullptr, instance, nullptr);
  shared.mainWindow = stage.main;
  stageMain = stage.main;
  const INITCOMMONCONTROLSEX listViews{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&listViews);
  registerPushButtonClass(stage.main, stage.art);
  registerPicButtonClass(stage.art);
  registerLabelClass();
  registerSearchComboBoxClasses(stage.main, stage.art);
  registerResultListViewClass(stage.art);
  registerTitledFrameClass(instance, stage.main, stage.art);
  loadPopupFrameImages(stage.main, stage.art);
  registerProgressWindowClass(instance);
  // kAboutText is registered as a TEXT resource under kAboutTextResource, as UTF-16 bytes.
  deviceRegisterResource(u"TEXT", kAboutTextResource, utf16Bytes(qvdict::app::kAboutText));
  // Lets the new window and its registrations settle before any panel code runs.
  deviceProcessMessages();
  return stage;
}

POINT onScreen(HWND window, int x, int y) {
  POINT point{x, y};
  ClientToScreen(window, &point);
  return point;
}

// Uses screen coordinates, which are the ones the pen helpers take.
POINT centreOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

void penDown(POINT at) {
  devicePenDown(at.x, at.y);
  deviceProcessMessages();
}
void penMove(POINT at) {
  devicePenMove(at.x, at.y);
  deviceProcessMessages();
}
void penUp(POINT at) {
  devicePenUp(at.x, at.y);
  deviceProcessMessages();
}

void penAway() {
  // (2, 318) is the screen's bottom-left corner, clear of every panel's controls; the device then
  // waits 50.
  penMove(POINT{2, kScreenHeight - 2});
  deviceWait(50);
}

Surface screenNow() {
  deviceProcessMessages();
  // The navigation bar is refreshed before the screen is read, so every shot includes it.
  deviceRefreshNavigationBar(true);
  return deviceScreen();
}

void pasteWindow(Surface& panel, HWND window) {
  deviceProcessMessages();
  RECT rect{};
  GetWindowRect(window, &rect);
  const Surface& screen = deviceScreen();
  // The window's screen rectangle is clamped to the 240 x 320 screen. Panel and screen share
  // coordinates, so each pixel is copied to the same place.
  for (int y = std::max<int>(rect.top, 0); y < std::min<int>(rect.bottom, kScreenHeight); ++y) {
    for (int x = std::max<int>(rect.left, 0); x < std::min<int>(rect.right, kScreenWidth); ++x) {
      panel.at(x, y) = screen.at(x, y);
    }
  }
}

// Nearest-neighbour scaling: each source pixel fills a factor x factor block. With factor 2, the
// pixel at (x + 3, y + 1) fills columns 6 to 7 and rows 2 to 3 of the target. Source and target
// must not overlap, because it reads the panel while writing to it.
void magnify(Surface& panel, int x, int y, int w, int h, int factor, int toX, int toY) {
  for (int row = 0; row < h * factor; ++row) {
    for (int column = 0; column < w * factor; ++column) {
      panel.at(toX + column, toY + row) = panel.at(x + column / factor, y + row / factor);
    }
  }
}

}  // namespace scene
