// The device's shell: the menu bar and pop-up menus, the tap-and-hold gesture, the activate and
// setting-change helpers, the clipboard, opening documents, playing sounds, and the calls behind
// the single-instance rule. Values are those of the public Win32 and handheld shell interfaces.
// Device-level calls (no Win32 counterpart) are at the end; platform/shell/README.md explains
// the pieces and the menu bar description format.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/win_types.h"

// ---- Menu bar ----------------------------------------------------------------------------------

struct SHMENUBARINFO {
  DWORD cbSize;
  HWND hwndParent;
  DWORD dwFlags;
  UINT nToolBarId;
  HINSTANCE hInstRes;
  int nBmpId;
  int cBmpImages;
  HWND hwndMB;
  COLORREF clrBk;
};
using PSHMENUBARINFO = SHMENUBARINFO*;

// SHMENUBARINFO.dwFlags.
inline constexpr DWORD SHCMBF_EMPTYBAR = 0x0001;
inline constexpr DWORD SHCMBF_HIDDEN = 0x0002;
inline constexpr DWORD SHCMBF_HIDESIPBUTTON = 0x0004;
inline constexpr DWORD SHCMBF_COLORBK = 0x0008;
// nToolBarId names a menu: each of its pop-ups becomes a button labelled with the pop-up's text.
inline constexpr DWORD SHCMBF_HMENU = 0x0010;

// Messages to the menu bar. SHCMBM_GETSUBMENU: lParam = a button's command identifier; returns
// that button's pop-up menu (the menu object itself: changes made to it show the next time it
// opens), NULL for an unknown button. SHCMBM_GETMENU: the whole menu of the bar.
inline constexpr UINT SHCMBM_SETSUBMENU = 0x0400 + 400;
inline constexpr UINT SHCMBM_GETSUBMENU = 0x0400 + 401;
inline constexpr UINT SHCMBM_GETMENU = 0x0400 + 402;

// Button values of a menu bar description.
inline constexpr int I_IMAGENONE = -2;
inline constexpr BYTE TBSTATE_CHECKED = 0x01;
inline constexpr BYTE TBSTATE_PRESSED = 0x02;
inline constexpr BYTE TBSTATE_ENABLED = 0x04;
inline constexpr BYTE TBSTATE_HIDDEN = 0x08;
inline constexpr BYTE TBSTYLE_BUTTON = 0x00;
inline constexpr BYTE TBSTYLE_SEP = 0x01;
inline constexpr BYTE TBSTYLE_CHECK = 0x02;
inline constexpr BYTE TBSTYLE_DROPDOWN = 0x08;
inline constexpr BYTE TBSTYLE_AUTOSIZE = 0x10;
// Sub-menu index of a button without a pop-up.
inline constexpr WORD NOMENU = 0xFFFF;

// Reads the menu bar description (RCDATA nToolBarId, see the README) and the menu it names from
// hInstRes, and creates the bar: a window along the bottom of the screen, the full width and 26
// rows high, owned by hwndParent, with one button per described button. A tap on a button opens
// its pop-up above the bar; a chosen item posts WM_COMMAND (its identifier) to hwndParent. A
// button without a pop-up posts its own command. Fills hwndMB; FALSE when the description or
// the menu is missing or malformed (hwndMB is then NULL).
BOOL SHCreateMenuBar(SHMENUBARINFO* info);

// Height of the menu bar window in pixels.
inline constexpr int MENU_BAR_HEIGHT = 26;

// ---- Pop-up menus ------------------------------------------------------------------------------

struct TPMPARAMS {
  UINT cbSize;
  RECT rcExclude;
};
using LPTPMPARAMS = TPMPARAMS*;

inline constexpr UINT TPM_LEFTBUTTON = 0x0000;
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_CENTERALIGN = 0x0004;
inline constexpr UINT TPM_RIGHTALIGN = 0x0008;
inline constexpr UINT TPM_TOPALIGN = 0x0000;
inline constexpr UINT TPM_VCENTERALIGN = 0x0010;
inline constexpr UINT TPM_BOTTOMALIGN = 0x0020;
inline constexpr UINT TPM_HORIZONTAL = 0x0000;
inline constexpr UINT TPM_VERTICAL = 0x0040;
inline constexpr UINT TPM_NONOTIFY = 0x0080;
inline constexpr UINT TPM_RETURNCMD = 0x0100;

// Shows `menu` at the screen point (x, y) placed by the alignment flags and kept on the screen,
// and runs its own message loop (other messages of the thread are dispatched meanwhile) until an
// item is chosen or the menu is dismissed (a pen-down outside it, Escape, WM_QUIT, which is
// posted again). With TPM_RETURNCMD it returns the chosen item's identifier, or 0; otherwise it
// posts WM_COMMAND to `owner` and returns TRUE when an item was chosen. Pop-up items of `menu`
// are not opened (the device's menus are one level deep). `params` is accepted and ignored.
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params);
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                    const RECT* ignored);

// ---- Gestures -----------------------------------------------------------------------------------

struct SHRGINFO {
  DWORD cbSize;
  HWND hwndClient;
  POINT ptDown;
  DWORD dwFlags;
};
using PSHRGINFO = SHRGINFO*;

inline constexpr DWORD SHRG_RETURNCMD = 0x0001;
inline constexpr DWORD SHRG_NOTIFYPARENT = 0x0002;
inline constexpr DWORD SHRG_LONGDELAY = 0x0008;
inline constexpr DWORD SHRG_NOANIMATION = 0x0010;

inline constexpr UINT GN_CONTEXTMENU = 1000;

// Called on a pen-down (ptDown in hwndClient's client coordinates): waits, dispatching the
// thread's other messages, until the pen goes up or moves more than TAP_HOLD_SLOP pixels (then
// 0, and the pen message that ended the wait is left for the caller's window) or has stayed
// TAP_HOLD_MS (then GN_CONTEXTMENU with SHRG_RETURNCMD). Without SHRG_RETURNCMD a recognised
// gesture is reported as WM_CONTEXTMENU to hwndClient (its parent with SHRG_NOTIFYPARENT) and
// the result of that message is returned. A desktop right-button press counts at once.
DWORD SHRecognizeGesture(SHRGINFO* info);

inline constexpr DWORD TAP_HOLD_MS = 500;
inline constexpr int TAP_HOLD_SLOP = 5;

// ---- Activation and settings --------------------------------------------------------------------

struct SHACTIVATEINFO {
  DWORD cbSize;
  HWND hwndLastFocus;
  UINT fSipUp : 1;
  UINT fSipOnDeactivation : 1;
  UINT fActive : 1;
  UINT fReserved : 29;
};
using PSHACTIVATEINFO = SHACTIVATEINFO*;

inline constexpr DWORD SHA_INPUTDIALOG = 0x00000001;

// The device has no input panel: both record the activation state and return TRUE.
BOOL SHHandleWMActivate(HWND hwnd, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info, DWORD flags);
BOOL SHHandleWMSettingChange(HWND hwnd, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info);

// ---- Clipboard ---------------------------------------------------------------------------------

inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT CF_UNICODETEXT = 13;

// One opening at a time: OpenClipboard fails while the clipboard is open (by this program or,
// on the desktop, held by the script's "clipboard" command). Only CF_UNICODETEXT is kept.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Needs the clipboard open; frees its data and makes the opener the owner.
BOOL EmptyClipboard();
// Needs the clipboard open. `data` must be a LocalAlloc block holding a terminated UTF-16 text;
// the clipboard owns it from then on (and frees it when the data is replaced). Returns `data`,
// or NULL on failure (the caller keeps the block then).
HANDLE SetClipboardData(UINT format, HANDLE data);
// Needs the clipboard open. The clipboard's block (a terminated UTF-16 text), valid until the
// clipboard's data changes; NULL when there is no such data.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
HWND GetClipboardOwner();

// Unicode text to and from the clipboard in one call (no Win32 counterpart): the one way the
// edit's Cut, Copy and Paste and the program's copy commands use the calls above.
// Opens the clipboard for `owner` (NULL: none), empties it and, unless `text` is empty, puts a
// terminated copy of `text` there as CF_UNICODETEXT in a LocalAlloc block. An empty text leaves
// the clipboard empty. False when the clipboard cannot be opened (it stays as it was) or the
// copy cannot be made (the clipboard is left empty).
bool writeClipboardText(HWND owner, std::u16string_view text);
// The clipboard's Unicode text, up to its terminator or the end of its block. False when the
// clipboard cannot be opened or holds no text (`text` is left as it was).
bool readClipboardText(HWND owner, std::u16string& text);
// The X primary selection's text (what is selected in any program, as middle-click pastes it);
// the headless device keeps one of its own, empty until a script sets it. False when the desktop
// cannot be asked for it; an empty selection is an empty text.
bool readPrimarySelectionText(std::u16string& text);

// ---- Opening documents
// ---------------------------------------------------------------------------

struct SHELLEXECUTEINFO {
  DWORD cbSize;
  ULONG fMask;
  HWND hwnd;
  LPCWSTR lpVerb;
  LPCWSTR lpFile;
  LPCWSTR lpParameters;
  LPCWSTR lpDirectory;
  int nShow;
  HINSTANCE hInstApp;
  LPVOID lpIDList;
  LPCWSTR lpClass;
  HANDLE hkeyClass;  // a registry key on other systems; unused here
  DWORD dwHotKey;
  HANDLE hIcon;
  HANDLE hProcess;
};
using LPSHELLEXECUTEINFO = SHELLEXECUTEINFO*;
using SHELLEXECUTEINFOW = SHELLEXECUTEINFO;

inline constexpr ULONG SEE_MASK_CLASSNAME = 0x00000001;
inline constexpr ULONG SEE_MASK_NOCLOSEPROCESS = 0x00000040;
inline constexpr ULONG SEE_MASK_FLAG_DDEWAIT = 0x00000100;
inline constexpr ULONG SEE_MASK_FLAG_NO_UI = 0x00000400;

// Opens lpFile (a device path with "\" or "/", or a URL) with the verb "open" (or none) without
// waiting. On the headless device it records "open PATH" in the shell events (PATH as a host
// path); on the desktop it starts the page opener (xdg-open) directly with the path as its one
// argument, never through a shell. hProcess is always NULL (no process handle is given out).
BOOL ShellExecuteEx(SHELLEXECUTEINFO* info);
inline BOOL ShellExecuteExW(SHELLEXECUTEINFO* info) { return ShellExecuteEx(info); }

// ---- Sounds ------------------------------------------------------------------------------------

inline constexpr UINT SND_SYNC = 0x0000;
inline constexpr UINT SND_ASYNC = 0x0001;
inline constexpr UINT SND_NODEFAULT = 0x0002;
inline constexpr UINT SND_MEMORY = 0x0004;
inline constexpr UINT SND_LOOP = 0x0008;
inline constexpr UINT SND_NOSTOP = 0x0010;

// Plays the WAV file `path`. Headless: records "sound PATH" (a host path) in the shell events and
// returns TRUE. With a sound player installed (the desktop), hands the path to it. A NULL path
// stops the sound playing and records nothing. SND_MEMORY is refused.
BOOL sndPlaySoundW(LPCWSTR path, UINT flags);

// ---- Device-level calls (no Win32 counterpart)
// -----------------------------------------------------

// Shell events: "open PATH" and "sound PATH" lines, oldest first, in the order they happened.
// Taking them empties the log (the script command print-events prints and takes them).
std::vector<std::string> deviceTakeShellEvents();
// Also appends every shell event, as it happens, to the file at `path` (emptied first), so that
// events stay readable after the program has ended itself. False when the file cannot be made. An
// event that cannot be written ends the run with a message and exit code 2.
bool deviceMirrorShellEvents(const std::string& path);

// The desktop backend's hooks. With none installed (the headless device), the clipboard is an
// in-memory one, pages are recorded, sounds are recorded.
struct ClipboardHost {
  // The desktop clipboard's text, UTF-8; false when it holds no text.
  bool (*readText)(std::string* text);
  // Puts UTF-8 text on the desktop clipboard (an empty text empties it).
  void (*writeText)(const std::string& text);
  // The desktop's primary selection, UTF-8; false when it cannot be read.
  bool (*readSelection)(std::string* text);
};
// NULL restores the in-memory clipboard.
void deviceSetClipboardHost(const ClipboardHost* host);
// Puts `text` on the clipboard as another program would (the script's "clipboard" command):
// false, and nothing changes, while this program has the clipboard open.
bool deviceSetClipboardTextFromOutside(const std::u16string& text);
// Selects `text` in another program, as far as the headless device's primary selection goes (the
// script's "selection" command).
void deviceSetPrimarySelectionFromOutside(const std::u16string& text);
// The clipboard's Unicode text, if it holds any (the script's "print-clipboard" command).
bool deviceClipboardText(std::u16string* text);

// Sound player of the desktop: plays the WAV file (a host path) without waiting; returns false
// when it cannot. NULL restores recording.
using SoundPlayer = bool (*)(const std::string& hostPath, UINT flags);
void deviceSetSoundPlayer(SoundPlayer player);

// Pages: true makes ShellExecuteEx start the page opener (the desktop); false (the default)
// records instead. The opener is a program name looked up on PATH, or a path; default "xdg-open".
void deviceSetLaunchPages(bool launch);
void deviceSetPageOpener(const std::string& program);

// Single instance (README.md). Publishes a top-level window's (class, title) for other copies of
// the program run by the same user from the same install folder on the same backend: their
// FindWindowW finds it, and their SetForegroundWindow on it asks this copy to raise it.
// SHCreateMenuBar publishes the bar's owner, the program's main window.
void devicePublishInstanceWindow(HWND hwnd);
// Withdraws every published window (removes this copy's record and socket).
void deviceUnpublishInstanceWindows();
// Takes the raise requests waiting on this copy's socket (an idle hook of the device, so this
// happens whenever the queue goes idle). A request from another user or a malformed one is ignored.
void deviceServeInstanceRequests();
// The folder where the copies of this namespace publish (empty when there is none yet).
std::string deviceInstanceFolder();
// The descriptors on which a request may come in (the listening socket while it can take one
// more connection, and the connections still being read), for a backend that waits for them
// besides its own events; readable ones are served at the next deviceServeInstanceRequests.
std::vector<int> deviceInstanceRequestDescriptors();
// Called after a request raised a window of this copy (the desktop raises its own window too).
void deviceSetInstanceRaisedHook(void (*hook)());
// Milliseconds until the earliest connection still being read is dropped at its deadline (then
// the listening socket takes a waiting one), -1 when none is pending: a backend that waits for
// the descriptors above wakes then too.
long long deviceMsUntilInstanceRequestDeadline();

// What this copy's last look for another copy came to, for the program to tell the user: the
// other copy's process (0: none) and what happened. A FindWindowW that finds no window of another
// copy waits at most a second for a copy that is starting at the same time; SetForegroundWindow on
// a window of another copy waits at most a second in all for it to take the request.
enum class InstanceContact { None, Raised, NoAnswer, StillStarting };
struct InstanceContactReport {
  InstanceContact contact = InstanceContact::None;
  long pid = 0;
};
InstanceContactReport deviceLastInstanceContact();

// Installs the shell's device hooks once: the window manager's hooks for windows of other
// copies (FindWindowW, SetForegroundWindow) and the idle hook serving raise requests.
void installShellDeviceHooks();
