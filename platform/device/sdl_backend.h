// The desktop backend: the screen in a real window, drawn by the device at the window's scale, the
// pointer as the stylus, the keyboard and the desktop's input method, real time. Event-driven:
// waiting for input blocks in SDL until an event or the next deadline.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/descriptor_watcher.h"
#include "platform/device/sdl_input.h"
#include "platform/machine/backend.h"

// Whether a desktop display may be there at all (DISPLAY or WAYLAND_DISPLAY set).
bool desktopDisplayNamed();

struct SdlBackend : Backend {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int width = 0;  // the device's screen (logical pixels)
  int height = 0;
  double scale = 1;  // as the screen is drawn now: it follows the window's size
  // The texture's size (the screen's device pixels).
  int textureWidth = 0;
  int textureHeight = 0;
  std::uint64_t startTicks = 0;
  DesktopInputState inputState;
  // The screen as last uploaded, so that an unchanged screen is not uploaded again.
  std::vector<std::uint32_t> shown;
  // Where the input method was last told the text goes (window pixels).
  SDL_Rect inputMethodArea{0, 0, 0, 0};
  // The window's title as last set (the program's main window's text).
  std::u16string title;
  // The program's icon as last given to the window.
  std::vector<std::uint32_t> iconPixels;
  // Wakes the event wait when another copy of the program asks this one to raise its window.
  DescriptorWatcher instanceWatcher;

  ~SdlBackend() override;
  std::uint64_t now() override;
  bool waitForInput(std::uint64_t deadline) override;
  void pollInput() override;
  void sleep(std::uint32_t ms) override;
  void present(const Surface& screen) override;

  // Turns one SDL event into device input; true when it injected any, or when a request of
  // another copy came in (served as the device goes idle). Closing the window is the close box
  // of the program's main window (deviceCloseProgram).
  bool handleEvent(const SDL_Event& event);
  // Titles the window with the program's main window's text (when it has one).
  void showTitle();
  // Gives the window the program's icon (deviceSetProgramIcon) when it has changed.
  void showIcon();
  // Brings the window to the front, restored if it was minimised.
  void raise();
  // Draws the last uploaded screen into the window again, centred where the window is wider or
  // taller than the screen's aspect.
  void redraw();
  // The window has a new size: the factor becomes the largest at which the screen fits it (at
  // least 1), and the device draws at it. True when the factor changed.
  bool followWindowSize();
  // Centres the picture (the texture) in the window's output.
  void placePicture();
  // Tells the input method where the focus window is, so its windows show beside it.
  void placeInputMethod();
  // For tests: the window's pixels (0x00RRGGBB, row after row) as last drawn; false when they
  // cannot be read.
  bool readWindowPixels(std::vector<std::uint32_t>& pixels, int& pixelWidth, int& pixelHeight);
};

// The desktop backend open now, if any.
SdlBackend* openDesktopBackend();

// Starts SDL (video and events; audio starts with the first sound) and opens the window "qvdict"
// (titled after the program's main window once it exists) showing a `width` x `height` screen
// at `scale` (0: the largest that fits the desktop comfortably, fitDesktopScale; a scale that does
// not fit is reduced, with a note on standard error), wholly inside the desktop's usable area; the
// window can be resized, never below the screen's own size. Null, with the reason in *problem,
// when there is no display.
std::unique_ptr<SdlBackend> openSdlBackend(int width, int height, double scale,
                                           std::string* problem);
