// ProgressWindow: the small panel (class "PWClass", 200 x 89) that long work shows over its
// owner: the pop-up caption titled "Japanese Dictionary Search", a line of text and a smooth
// progress bar. Each report runs the pending messages, so the screen stays alive while the work
// runs on the user-interface thread. Not modal: the owner stays enabled. One at a time. The
// window belongs to its panel: closing it, or destroying the owner, frees it.
#pragma once

#include "platform/winapi.h"

namespace qvdict::widgets {

inline constexpr int kProgressWindowWidth = 200;
inline constexpr int kProgressWindowHeight = 89;

// The window's record (progress_window_private.h).
struct ProgressWindow;

// Registers "PWClass" under the program's instance; once, at start-up.
void registerProgressWindowClass(HINSTANCE instance);

// Builds the panel centred over the owner's client area, shows it with the bar at 0 and runs the
// pending messages. The window lives until closeProgressWindow or until the owner is destroyed.
ProgressWindow* createProgressWindow(HWND owner, LPCWSTR text, int total);

// Moves the bar to count x 100 / total percent (0 for a total of 0 or less) and runs the pending
// messages; the first report after creation repaints the whole panel.
void setProgress(ProgressWindow* progress, int count);

// Hides the panel, runs the pending messages, then destroys the panel with its bar, which frees
// the window with its frame and text.
void closeProgressWindow(ProgressWindow* progress);

}  // namespace qvdict::widgets
