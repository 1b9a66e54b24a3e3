/*
 * Start-up checks that ask before going on. A screen other than exactly 240 by 320, or no
 * installed face with the expected Japanese name, brings a Yes/No box whose No ends the process
 * with code 0; the font check first opens its help page. openHelpPage asks the shell to open a
 * file under the program's folder. When that fails, it tells the user whether the file is missing
 * or nothing could show it.
 */
#include "app/environment_checks.h"

#include <string>
#include <string_view>

#include "widgets/message_box.h"
#include "widgets/program_files.h"

namespace qvdict::app {

using namespace widgets;

namespace {

constexpr int kExpectedWidth = 240;
constexpr int kExpectedHeight = 320;
constexpr WCHAR kJapaneseFace[] = u"MS Gothic";

constexpr WCHAR kScreenMessage[] =
    u"This Dictionary is designed to run on a device with a 240x320 pixel screen!\n\n"
    u"Click 'Yes' to start anyway. Click 'No' to exit.";
constexpr WCHAR kFontMessage[] =
    u"The Japanese font (MS Gothic) required to run this software are currently not installed on "
    u"this device.\n\n"
    u"Click 'Yes' to start the Dictionary anyway. Click 'No' for instructions for installing the "
    u"required fonts.";

// Stops the enumeration (0) at a face named exactly "MS Gothic".
int CALLBACK findJapaneseFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM) {
  // Compares unit by unit up to and including the terminator, so a longer name that only begins
  // the same way does not match. Any difference answers 1, which goes on to the next face.
  for (int i = 0;; ++i) {
    if (font->lfFaceName[i] != kJapaneseFace[i]) return 1;
    if (kJapaneseFace[i] == 0) return 0;
  }
}

}  // namespace

void checkScreenSize(HWND mainWindow) {
  HDC screen = GetDC(nullptr);
  const int width = GetDeviceCaps(screen, HORZRES);
  const int height = GetDeviceCaps(screen, VERTRES);
  ReleaseDC(nullptr, screen);
  // Only the exact portrait size passes; a 320 by 240 screen is asked about too.
  if (width == kExpectedWidth && height == kExpectedHeight) return;
  if (showMessageBox(mainWindow, kScreenMessage, kMessageBoxYesNo) == kAnswerNo) ExitProcess(0);
}

void checkJapaneseFont(HWND mainWindow) {
  HDC screen = GetDC(nullptr);
  const int result = EnumFontFamiliesW(screen, nullptr, findJapaneseFace, 0);
  ReleaseDC(nullptr, screen);
  // The enumeration returns the callback's last answer: 0 means the face was found and stopped it,
  // and 1 means the last face seen did not match.
  if (result != 1) return;
  if (showMessageBox(mainWindow, kFontMessage, kMessageBoxYesNo) == kAnswerNo) {
    openHelpPage(mainWindow, u"help/japanese_ppc.htm");
    ExitProcess(0);
  }
}

void openHelpPage(HWND owner, LPCWSTR page) {
  WCHAR path[kPathSize];
  programFilePath(page, path);
  SHELLEXECUTEINFO info{};
  info.cbSize = sizeof info;
  // The shell is asked to show no error of its own, so the message below is the user's notice.
  info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOCLOSEPROCESS;
  info.hwnd = owner;
  info.lpVerb = u"open";
  info.lpFile = path;
  if (ShellExecuteEx(&info)) return;
  // The page's name without its folder, and why it could not be opened as far as can be told
  // here: the file is missing, or nothing on this system opens pages.
  std::u16string_view name(page);
  // With no slash, npos plus one wraps to 0 and the whole name stays; "help/help.htm" gives
  // "help.htm".
  name = name.substr(name.find_last_of(u"/\\") + 1);
  // Opening the file for reading tells a missing file apart from one the shell had nothing to show
  // with.
  const HANDLE file =
      CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  const bool missing = file == INVALID_HANDLE_VALUE;
  if (!missing) CloseHandle(file);
  std::u16string text = u"The help page ";
  text += name;
  text += missing ? u" could not be opened: it is missing from the program's folder."
                  : u" could not be opened: no program to show it was found.";
  showMessageBox(owner, text.c_str(), kMessageBoxOk);
}

}  // namespace qvdict::app
