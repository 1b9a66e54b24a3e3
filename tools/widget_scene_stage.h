// The stage of widget-scene's panels: a fresh headless device with the widget classes registered
// as the program's start-up registers them, a white main window under the navigation bar that
// shows the tool's notes, and the stylus and screen helpers the panels are made with.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/winapi.h"
#include "tools/widget_scene_layout.h"

namespace scene {

// A line of the tool's own text on the main window (client coordinates).
struct Note {
  int x;
  int y;
  std::u16string text;
};

struct Stage {
  HWND main = nullptr;
  HMODULE art = nullptr;  // ag.dll; picmain.dll is widgetsState().pictureModule
};

// Where ag.dll and picmain.dll are read from (default: the build's install folder).
void setInstallFolder(const std::string& folder);

// Closes the previous stage and sets the device up afresh: the main window (also
// widgetsState().mainWindow) painting white, the notes and then `painting`; the art loaded; every
// widget class registered; the About text as a resource. Ends the tool (exit code 1) when the art
// cannot be loaded.
Stage openStage(std::vector<Note> notes = {}, void (*painting)(HDC dc) = nullptr);

// Destroys the stage's main window and with it every window of the panel (children and owned
// pop-ups), which frees the widgets; a fresh device would only forget them.
void closeStage();

// The notes' two-colour font and colour (kNoteRgb), for notes on other windows.
HFONT createNoteFont();
void drawNote(HDC dc, int x, int y, std::u16string_view text);

POINT onScreen(HWND window, int x, int y);
POINT centreOf(HWND window);

// Stylus input at a screen point, each followed by the messages it causes.
void penDown(POINT at);
void penMove(POINT at);
void penUp(POINT at);
// The pen moves to an empty corner and time passes for the controls that poll it.
void penAway();

// The screen once every waiting message has run, the navigation bar drawn.
Surface screenNow();
// Copies what the screen shows of the window into the same place of the panel.
void pasteWindow(Surface& panel, HWND window);
// Draws the w x h block at (x, y) of the panel again, `factor` times larger, at (toX, toY).
void magnify(Surface& panel, int x, int y, int w, int h, int factor, int toX, int toY);

}  // namespace scene
