// FrameWindow: a child window that paints through an off-screen bitmap of its own size: a ruled
// ground with a rounded grey border, then the client's drawing, then one copy to the screen, so
// the pane never flickers. Taps and pointer moves go to two further callbacks. Destroying the
// window (or its parent) frees the frame with its bitmap and DC.
#pragma once

#include "platform/winapi.h"

namespace qvdict::definition {

// Draws the content into the frame's bitmap; the frame's state is passed along.
using FramePaintCallback = int (*)(HDC dc, int state);
// Button: 1 for a tap or the left button, 2 for the right button. Pointer move: the position
// packed as in WM_MOUSEMOVE.
using FrameInputCallback = int (*)(int value);

struct FrameWindow {
  int width;
  int height;
  HDC memoryDC;
  HBITMAP bitmap;
  FramePaintCallback paint;        // may be absent
  FrameInputCallback button;       // may be absent
  FrameInputCallback pointerMove;  // must be present
  int state;
  HWND window;
};

// Creates the frame (class "FWClass") as a visible child of parent; state 1.
FrameWindow* createFrameWindow(HWND parent, int x, int y, int width, int height,
                               FramePaintCallback paint, FrameInputCallback button,
                               FrameInputCallback pointerMove);

// Asks for a repaint: -1 always repaints; any other value only when it changes the state.
void setState(FrameWindow* frame, int value);

}  // namespace qvdict::definition
