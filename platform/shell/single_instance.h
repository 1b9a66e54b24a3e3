// The single-instance rule across processes (internal to platform/shell/; the device-level calls
// are in shell.h). Each copy of the program publishes its main window's (class, title) in a
// private folder of the user, with a Unix socket on which it takes requests to raise that window.
// The folder is per namespace: the user, the install folder and the backend.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "platform/win_types.h"

// Connections whose request is still coming in, at most; further ones wait in the backlog.
inline constexpr std::size_t kMaxPendingRequests = 8;
// A connection whose request has not come in whole this long after it was taken is dropped.
inline constexpr std::chrono::milliseconds kRequestDeadline{2000};
// The most data one WM_COPYDATA request to another copy carries, in bytes.
inline constexpr std::size_t kMaxCopyData = 4096;

// How long a FindWindowW that found nothing waits for a copy starting at the same time (which
// holds the namespace's start-up lock from its own FindWindowW until it has published its window).
inline constexpr std::chrono::milliseconds kStartingCopyWait{1000};
// How long SetForegroundWindow on another copy's window waits in all for that copy to connect,
// take the request and answer it; a copy that does not (stopped, hung) is reported as not
// answering.
inline constexpr std::chrono::milliseconds kPeerAnswerWait{1000};

// The user's private runtime folder for the device ($XDG_RUNTIME_DIR/qvdict when that is a
// private folder of the user, else /tmp/qvdict-UID), created with mode 0700 when `create`;
// empty when it is missing, not a folder, a symbolic link, not the user's or open to others.
std::string userRuntimeFolder(bool create);
// A folder that exists (or, with `create`, is made) with mode 0700, owned by the user, not a
// symbolic link.
bool isPrivateFolder(const std::string& path, bool create);
// The namespace folder of this process: the runtime folder / a hash of the install folder and
// the backend. Empty when unusable.
std::string instanceNamespaceFolder(bool create);

// A window of another copy in this namespace with that class (ASCII case ignored; NULL: any)
// and title (NULL: any); NULL when none. Stale records of dead copies are removed on the way.
HWND findPeerWindow(LPCWSTR className, LPCWSTR windowName);
// Whether `hwnd` (lowest bit ignored) is a handle findPeerWindow gave out; if so, asks that copy
// to raise the window into `*asked` (true when the request was delivered).
bool raisePeerWindow(HWND hwnd, bool* asked);
// Whether `hwnd` (lowest bit ignored) is a handle findPeerWindow gave out; if so, hands `data`
// (at most kMaxCopyData bytes) to that window as WM_COPYDATA, *delivered telling whether that
// copy took it within kPeerAnswerWait.
struct COPYDATASTRUCT;
bool sendPeerData(HWND hwnd, const COPYDATASTRUCT* data, bool* delivered);
