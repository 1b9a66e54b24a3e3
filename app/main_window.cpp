/*
 * Starts the program and runs its main window. WinMain registers the resources. startInstance then
 * reads the lookup from the command line and hands it to a copy already running if that copy comes
 * to the front. Otherwise it reads options and settings, picks the dictionary and creates the
 * window. WM_CREATE loads the resource modules, registers the widget classes, runs the screen and
 * font checks, makes the menu bar, loads the dictionary and builds the controls, in that order.
 * The window procedure handles link taps, activation, commands, wheel turns, lookups and closing,
 * while the loop lets Shift+Page keys scroll the pane before accelerators and dispatch.
 */
#include "app/main_window.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "app/app_state.h"
#include "app/dictionary_choice.h"
#include "app/environment_checks.h"
#include "app/lookup.h"
#include "app/main_controls.h"
#include "app/options_file.h"
#include "app/program_resources.h"
#include "app/window_icon.h"
#include "common/utf8.h"
#include "definition/definition_view.h"
#include "definition/frame_window.h"
#include "search/search_command.h"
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

namespace qvdict::app {

using namespace widgets;

namespace {

constexpr int kTextBufferSize = 100;
constexpr COLORREF kCreditColour = 0x808080;
// The blanks leave room for the underlined link word, drawn separately at kEdictLinkRect.
constexpr WCHAR kCreditLine[] = u"Using the            database";

HMODULE loadModule(LPCWSTR name) {
  WCHAR path[kPathSize];
  programFilePath(name, path);
  // Loaded by full path from the program's folder; a failed load returns null as it is.
  return LoadLibraryW(path);
}

HFONT creditFont(bool underline) {
  LOGFONTW description{};
  // A negative height asks for a character height of 9 rather than a cell height.
  description.lfHeight = -9;
  description.lfQuality = ANTIALIASED_QUALITY;
  description.lfUnderline = underline ? 1 : 0;
  // Copies at most LF_FACESIZE - 1 units; the zeroed record supplies the terminator.
  std::u16string_view(u"Arial").copy(description.lfFaceName, LF_FACESIZE - 1);
  return CreateFontIndirectW(&description);
}

void paintMainWindow(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  fillLinedBackground(dc, 0, 0, client.right, client.bottom, true);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kCreditColour);
  HFONT plain = creditFont(false);
  SelectObject(dc, plain);
  // The count leaves out the array's terminator.
  ExtTextOutW(dc, 115, 168, 0, nullptr, kCreditLine, std::size(kCreditLine) - 1, nullptr);
  HFONT underlined = creditFont(true);
  SelectObject(dc, underlined);
  ExtTextOutW(dc, kEdictLinkRect.left, kEdictLinkRect.top, 0, nullptr, u"EDICT", 5, nullptr);
  // The stock font is selected back first, so neither created font is deleted while it is still
  // selected into the paint context.
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(plain);
  DeleteObject(underlined);
  EndPaint(window, &paint);
}

void createMainWindowContent(HWND window) {
  AppState& app = appState();
  qvdict::widgets::widgetsState().mainWindow = window;
  app.ResourceModule = loadModule(u"ag.dll");
  setProgramIconFromArt(app.ResourceModule);
  qvdict::widgets::widgetsState().pictureModule = loadModule(u"picmain.dll");
  INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&init);
  registerPushButtonClass(window, app.ResourceModule);
  registerResultListViewClass(app.ResourceModule);
  registerTitledFrameClass(app.ProgramInstance, window, app.ResourceModule);
  loadPopupFrameImages(window, app.ResourceModule);
  registerSearchComboBoxClasses(window, app.ResourceModule);
  registerPicButtonClass(app.ResourceModule);
  registerLabelClass();
  registerProgressWindowClass(app.ProgramInstance);

  // The checks run after the classes are registered and before the menu bar is made; a No in
  // either ends the process here.
  checkScreenSize(window);
  checkJapaneseFont(window);

  SHMENUBARINFO menuBar{};
  menuBar.cbSize = sizeof menuBar;
  menuBar.hwndParent = window;
  menuBar.nToolBarId = kMenuBarId;
  menuBar.hInstRes = app.ProgramInstance;
  // A failed menu bar leaves MenuBar null, which the menu helpers and the resize in startInstance
  // check.
  app.MenuBar = SHCreateMenuBar(&menuBar) ? menuBar.hwndMB : nullptr;
  app.activateInfo = SHACTIVATEINFO{};
  app.activateInfo.cbSize = sizeof app.activateInfo;

  // The menu bar exists by now, so loading can set the Full Dictionary check mark. A common-word
  // dictionary that fails to load ends the process here, before any control is made.
  loadChosenDictionaryOrExit(window);
  definition::showEntry(-1);
  createControls(window, app.ResourceModule);
  // The keyboard goes down from the search box into the result list and back up from its first
  // row.
  search::SearchControls& controls = search::searchState().controls;
  setFocusBelow(controls.searchBox, windowOf(controls.resultList));
  setFocusAbove(controls.resultList, windowOf(controls.searchBox));
  setOption(kStartMarkerSlot, 1);
}

bool inEdictLink(LPARAM position) {
  // Coordinates are cast through short so that a point left of or above the client area stays
  // negative. The rectangle's right and bottom edges count as outside.
  const int x = static_cast<short>(LOWORD(position));
  const int y = static_cast<short>(HIWORD(position));
  return x >= kEdictLinkRect.left && x < kEdictLinkRect.right && y >= kEdictLinkRect.top &&
         y < kEdictLinkRect.bottom;
}

// A wheel turn nobody under the pointer took: over the definition pane it scrolls the glosses.
void turnWheel(WPARAM wParam, LPARAM lParam) {
  definition::FrameWindow* pane = search::searchState().controls.definitionPane;
  if (pane == nullptr) return;
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  RECT area;
  GetWindowRect(pane->window, &area);
  // Wheel positions are in screen coordinates, so they are compared with the pane's window
  // rectangle directly.
  if (!PtInRect(&area, point)) return;
  // WHEEL_DELTA is 120 and a positive delta turns away from the user: +120 gives -1 (up), -240
  // gives 2 (down), and a delta below 120 gives 0.
  const int notchesDown = -GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
  if (definition::scrollGlosses(pane->memoryDC, notchesDown)) definition::setState(pane, -1);
}

LRESULT CALLBACK mainWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: createMainWindowContent(window); return 0;
    case WM_PAINT: paintMainWindow(window); return 0;
    case WM_LBUTTONDOWN:
      if (inEdictLink(lParam)) openHelpPage(window, u"help/edict_doc.htm");
      return 0;
    case WM_ACTIVATE:
      SHHandleWMActivate(window, wParam, lParam, &appState().activateInfo, 0);
      focusSearchBox();
      return 0;
    case WM_SETTINGCHANGE:
      SHHandleWMSettingChange(window, wParam, lParam, &appState().activateInfo);
      return 0;
    case WM_COMMAND:
      if (handleCommand(LOWORD(wParam))) return 0;
      return DefWindowProcW(window, message, wParam, lParam);
    case WM_MOUSEWHEEL: turnWheel(wParam, lParam); return 0;
    case WM_COPYDATA: return receiveLookup(window, reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    // The desktop's close box ends the program as Tasks > Exit does: options written, code 0.
    case WM_CLOSE: handleCommand(kExitCommand); return 0;
    case WM_DESTROY:
      // The menu bar is its own window and is destroyed here. PostQuitMessage(0) ends the loop in
      // WinMain with code 0.
      if (appState().MenuBar != nullptr) DestroyWindow(appState().MenuBar);
      PostQuitMessage(0);
      return 0;
    default:
      // The lookup message and its retry timer land here because they match none of the cases
      // above.
      if (handleLookupMessage(window, message, wParam)) return 0;
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

// The program file's directory: its path cut after the last backslash.
void computeInstallDirectory() {
  WCHAR directory[kPathSize];
  GetModuleFileNameW(appState().ProgramInstance, directory, kPathSize);
  // For example, a path ending "\qvdict\qvdict.exe" is cut just after its last backslash, which is
  // kept. A path with no backslash is kept whole.
  int cut = -1;
  for (int i = 0; directory[i] != 0; ++i) {
    if (directory[i] == u'\\') cut = i;
  }
  if (cut >= 0) directory[cut + 1] = 0;
  qvdict::widgets::widgetsState().installDirectory = directory;
}

// Says why this copy runs although another one does: the other did not take the request to come
// to the front (stopped, hung), or was still starting after a wait.
void reportOtherCopyIgnored() {
  const InstanceContactReport report = deviceLastInstanceContact();
  // Other contact results print nothing, including a run with no other copy.
  if (report.contact == InstanceContact::NoAnswer) {
    std::fprintf(stderr,
                 "qvdict: the copy already running (process %ld) did not answer within a second; "
                 "this copy runs on its own\n",
                 report.pid);
  } else if (report.contact == InstanceContact::StillStarting) {
    std::fprintf(stderr,
                 "qvdict: another copy (process %ld) was still starting after a second; this copy "
                 "runs on its own\n",
                 report.pid);
  }
}

bool startInstance(HINSTANCE instance, LPCWSTR commandLine, int showCommand) {
  AppState& app = appState();
  app.ProgramInstance = instance;
  WCHAR className[kTextBufferSize];
  WCHAR title[kTextBufferSize];
  LoadStringW(instance, kClassNameString, className, kTextBufferSize);
  LoadStringW(instance, kTitleString, title, kTextBufferSize);
  // A missing class-name string falls back to the built-in class name.
  if (className[0] == 0)
    std::copy(std::begin(kMainWindowClass), std::end(kMainWindowClass), className);

  // The text to look up is read before anything else: the selection is what it was when the
  // user asked.
  const ProgramCommandLine parsed = parseProgramCommandLine(commandLine);
  const std::u16string lookup = textToLookUp(parsed);
  // Only a window with this exact class and title counts as another copy.
  if (HWND running = FindWindowW(className, title)) {
    // The running copy searches the text; it answers only once it took it, so that this copy
    // searches it itself when the other does not answer.
    if (!lookup.empty()) sendLookupToCopy(running, lookup);
    // The running window's handle is passed with its low bit set. This copy ends, returning false
    // so that WinMain exits with 0, only when bringing that window forward succeeds.
    if (SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(running) | 1)))
      return false;
  }
  reportOtherCopyIgnored();

  computeInstallDirectory();
  readOptions();
  readSettings();
  // The command line's override wins over the saved choice. It must be set before CreateWindowExW,
  // whose WM_CREATE loads that dictionary.
  app.FullDictionary =
      fullDictionaryOverride(parsed.options.c_str()).value_or(app.Settings.fullDictionary);

  WNDCLASSW windowClass{};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = mainWindowProcedure;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  windowClass.lpszClassName = className;
  RegisterClassW(&windowClass);

  HWND window = CreateWindowExW(0, className, title, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
  // Returning false makes WinMain end with 0 without entering the loop.
  if (window == nullptr) return false;

  if (app.MenuBar != nullptr) {
    RECT main;
    RECT bar;
    GetWindowRect(window, &main);
    GetWindowRect(app.MenuBar, &bar);
    // The window is shortened by the menu bar's height: a window ending at 320 with a 26-pixel bar
    // ends at 294.
    const int bottom = main.bottom - (bar.bottom - bar.top);
    MoveWindow(window, main.left, main.top, main.right - main.left, bottom - main.top, FALSE);
  }
  ShowWindow(window, showCommand);
  UpdateWindow(window);
  focusSearchBox();
  definition::setShowRomaji(getOption(kShowRomajiSlot) != 0);
  setOptionCheck(kShowRomajiCommand, definition::definitionState().showRomaji);
  setCopyItemsEnabled(false);
  setOptionCheck(kFullDictionaryCommand, app.FullDictionary);
  // A command-line lookup waits for the window through the same queue as one from another copy.
  if (!lookup.empty()) lookUpWhenFree(window, lookup);
  return true;
}

}  // namespace

}  // namespace qvdict::app

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int showCommand) {
  qvdict::app::registerProgramResources();
  if (!qvdict::app::startInstance(instance, commandLine, showCommand)) return 0;
  HACCEL accelerators = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(3));
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0)) {
    // Shift+Page keys are taken before accelerators and dispatch, so no focused control sees them.
    if (qvdict::app::scrollDefinitionPage(message)) continue;
    if (!TranslateAcceleratorW(message.hwnd, accelerators, &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  // The loop ends on WM_QUIT, whose wParam carries the PostQuitMessage code.
  return static_cast<int>(message.wParam);
}
