// PopupFrame: the caption and border that the program's pop-up windows (the message box and the
// progress window) draw themselves: a 20-pixel bitmap strip with an icon, the title and a close
// box, inside a two-tone 1-pixel border. The frame tracks the stylus over the caption: the title
// and icon light up while the stylus is over the caption row, the close box shows an over and a
// pressed face, and a release inside the close box is reported as a close request.
#pragma once

#include <memory>

#include "platform/winapi.h"

namespace qvdict::widgets {

inline constexpr int kPopupCaptionHeight = 20;

// Bitmaps of the resource module used by every frame.
inline constexpr int kCaptionStripBitmap = 810;  // 20 rows high; ends and a middle column
inline constexpr int kCloseBoxBitmap = 820;      // 19 x 14 cells: normal, over, pressed
inline constexpr int kCaptionIconBitmap = 850;   // 12 x 12 cells: normal, lit
inline constexpr int kCloseBoxWidth = 19;
inline constexpr int kCloseBoxHeight = 14;
inline constexpr int kCaptionIconSize = 12;

// The frame's record (popup_frame_private.h), owned by its pop-up through an OwnedPopupFrame.
struct PopupFrame;
struct PopupFrameDeleter {
  void operator()(PopupFrame* frame) const;
};
using OwnedPopupFrame = std::unique_ptr<PopupFrame, PopupFrameDeleter>;

// Loads bitmaps 810, 820 and 850 from the resource module, each into its own memory device
// context compatible with the window's. Called once at start-up with the main window; a later
// call replaces the images. A bitmap that is missing is never drawn.
void loadPopupFrameImages(HWND window, HMODULE resourceModule);

// A new frame in the normal states, with its own copy of the title (at most 255 characters; a
// longer title is cut). The pop-up keeps it while its window lives.
OwnedPopupFrame createPopupFrame(HWND window, int width, int captionHeight, LPCWSTR title);

// Draws the strip, the title with its icon and the close box; with no device context, into the
// window's own.
void paintCaption(PopupFrame* frame, HDC dc);

// The three stylus messages, each given the message's position word (client coordinates).
// onPointerMove returns 1 while the stylus is over the close box; onPointerUp returns 1 for a
// release inside the close box (a close request). A press on the caption row outside the close
// box releases the stylus capture and runs the pending messages before it returns.
int onPointerMove(PopupFrame* frame, LPARAM position);
void onPointerDown(PopupFrame* frame, LPARAM position);
int onPointerUp(PopupFrame* frame, LPARAM position);

// A 1-pixel 0xC00000 outline round the client area with a 1-pixel white line inside it.
void drawPopupBorder(HWND window, HDC dc);

}  // namespace qvdict::widgets
