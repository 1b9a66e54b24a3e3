#include "widgets/about_window.h"

#include "widgets/drawing_helpers.h"
#include "widgets/message_pump.h"
#include "widgets/push_button.h"
#include "widgets/titled_frame.h"
#include "widgets/widgets_state.h"

namespace qvdict::widgets {

namespace {

constexpr WCHAR kClassName[] = u"About Window";
constexpr WCHAR kProductTitle[] = u"Brisol's Japanese Dictionary";
constexpr WCHAR kByteOrderMark = 0xFEFF;
constexpr COLORREF kAboutTextColour = 0xA80000;
constexpr COLORREF kBuildColour = 0x808080;
constexpr int kBuild[] = {1, 0, 554};
constexpr int kTextLeft = 22;
constexpr int kTextTop = 28;
constexpr int kTextRightMargin = 24;
constexpr int kTextBottom = 500;
constexpr int kBuildAboveBottom = 27;

// The open window and its text; all none while closed. The frame and the Close button are freed
// with the window.
struct AboutWindowState {
  HWND window;
  const WCHAR* text;  // the resource's units, not terminated
  int textLength;     // in UTF-16 units, byte-order mark included
};

AboutWindowState about{};

void loadAboutText() {
  about.text = nullptr;
  about.textLength = 0;
  const HMODULE program = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(program, MAKEINTRESOURCEW(kAboutTextResource), u"TEXT");
  if (found == nullptr) return;
  const DWORD size = SizeofResource(program, found);
  HGLOBAL loaded = LoadResource(program, found);
  about.text = static_cast<const WCHAR*>(LockResource(loaded));
  about.textLength = about.text != nullptr ? static_cast<int>(size / 2) : 0;
}

void paintAboutWindow(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  // The ruled lines stay on the window's even rows whatever part is painted.
  const RECT& update = paint.rcPaint;
  const int top = update.top - (update.top & 1);
  fillLinedBackground(dc, update.left, top, update.right - update.left, update.bottom - top, true);

  RECT windowRect;
  GetWindowRect(window, &windowRect);
  const int width = windowRect.right - windowRect.left;
  const int height = windowRect.bottom - windowRect.top;

  HFONT textFont = createLibraryFont(u"Arial", 11, false, ANTIALIASED_QUALITY);
  SelectObject(dc, textFont);
  SetTextColor(dc, kAboutTextColour);
  SetBkMode(dc, TRANSPARENT);
  // The byte-order mark is never drawn.
  const WCHAR* text = about.text;
  int length = about.textLength;
  if (length > 0 && text[0] == kByteOrderMark) {
    ++text;
    --length;
  }
  if (length > 0) {
    RECT area{kTextLeft, kTextTop, width - kTextRightMargin, kTextBottom};
    DrawTextW(dc, text, length, &area, DT_WORDBREAK);
  }

  HFONT buildFont = createLibraryFont(u"Arial", 10, false, ANTIALIASED_QUALITY);
  SelectObject(dc, buildFont);
  SetTextColor(dc, kBuildColour);
  WCHAR build[32];
  const int buildLength = wsprintfW(build, u"Build: %d.%d.%d", kBuild[0], kBuild[1], kBuild[2]);
  ExtTextOutW(dc, kTextLeft, height - kBuildAboveBottom, 0, nullptr, build,
              static_cast<UINT>(buildLength), nullptr);

  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(textFont);
  DeleteObject(buildFont);
  EndPaint(window, &paint);
}

LRESULT CALLBACK aboutWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    paintAboutWindow(window);
    return 0;
  }
  // Escape, on the window or on its button, closes it as its Close button does.
  const bool escape = (message == WM_KEYDOWN && wParam == VK_ESCAPE) ||
                      (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL);
  if (escape && window == about.window) {
    closeAboutWindow();
    return 0;
  }
  // Closed, or destroyed with the main window: the next showAboutWindow opens a new one.
  if (message == WM_NCDESTROY && window == about.window) about = AboutWindowState{};
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

void showAboutWindow() {
  if (about.window != nullptr) return;
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW windowClass{};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = aboutWindowProcedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kClassName;
  RegisterClassW(&windowClass);  // fails harmlessly when an earlier opening registered it

  RECT mainRect{};
  const HWND mainWindow = widgetsState().mainWindow;
  GetWindowRect(mainWindow, &mainRect);
  const int width = mainRect.right - mainRect.left;
  const int height = mainRect.bottom - mainRect.top;
  about.window = CreateWindowExW(0, kClassName, u"", WS_POPUP, mainRect.left, mainRect.top, width,
                                 height, mainWindow, nullptr, instance, nullptr);
  loadAboutText();
  createTitledFrame(about.window, 10, 6, 220, height - 37, kProductTitle);
  createPushButton(about.window, 170, height - 25, u"Close", 11, closeAboutWindow,
                   u"Close this window");
  UpdateWindow(about.window);
  ShowWindow(about.window, SW_SHOW);
}

int closeAboutWindow() {
  // The Close button goes with the window, inside its own click callback.
  DestroyWindow(about.window);
  about = AboutWindowState{};
  return 0;
}

}  // namespace qvdict::widgets
