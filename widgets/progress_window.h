// ProgressWindow: the small panel (class "PWClass", 200 x 89) that long work shows over its
// owner: the pop-up caption titled "Japanese Dictionary Search", a line of text and a smooth
// progress bar. Each report runs the pending messages, so the screen stays alive while the work
// runs on the user-interface thread. Not modal: the owner stays enabled. One at a time.
#pragma once

#include "platform/winapi.h"
#include "widgets/popup_frame.h"

namespace qvdict::widgets {

inline constexpr int kProgressWindowWidth = 200;
inline constexpr int kProgressWindowHeight = 89;

struct ProgressWindow {
  HWND panel;         // the "PWClass" window, child of the owner; its identifier is this object
  HWND bar;           // the "msctls_progress32" child of the panel
  PopupFrame* frame;  // owned
  int total;          // the count that stands for 100 %
  LPWSTR text;        // owned copy
};

// Registers "PWClass" under the program's instance; once, at start-up.
void registerProgressWindowClass(HINSTANCE instance);

// Builds the panel centred over the owner's client area, shows it with the bar at 0 and runs the
// pending messages. The result is heap-allocated (new); the caller deletes it after
// closeProgressWindow.
ProgressWindow* createProgressWindow(HWND owner, LPCWSTR text, int total);

// Moves the bar to count x 100 / total percent (0 for a total of 0 or less) and runs the pending
// messages; the first report after creation repaints the whole panel.
void setProgress(ProgressWindow* progress, int count);

// Hides the panel, runs the pending messages, then destroys the frame, the bar and the panel and
// frees the text.
void closeProgressWindow(ProgressWindow* progress);

}  // namespace qvdict::widgets
