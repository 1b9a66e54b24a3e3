// The desktop backend: an SDL window showing the screen scaled up, real time, and the desktop's
// pointer, keyboard and input method as the device's input.
#include "platform/device/sdl_backend.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "common/utf8.h"
#include "platform/controls/controls.h"
#include "platform/device/desktop_scale.h"
#include "platform/device/device.h"
#include "platform/device/sdl_sound.h"
#include "platform/device/sdl_window_hints.h"
#include "platform/shell/shell.h"
#include "platform/system/process.h"
#include "platform/window/window.h"

namespace {

constexpr std::uint64_t kMinute = 60000;

SdlBackend* openBackend = nullptr;

// The window manager's frame around the window, in pixels.
struct Frame {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};
// What a frame usually takes, until the window manager tells: a title bar and thin edges.
constexpr Frame kFrameGuess{4, 32, 4, 4};

// Milliseconds until the wall clock's next minute (the navigation bar shows local time).
std::uint64_t untilNextWallMinute() {
  auto sinceEpoch = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  auto intoMinute = static_cast<std::uint64_t>(sinceEpoch.count()) % kMinute;
  return kMinute - intoMinute;
}

bool environmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

void inject(const DesktopInput& input) {
  switch (input.kind) {
    case DesktopInputKind::PenDown: devicePenDown(input.x, input.y); break;
    case DesktopInputKind::PenMove: devicePenMove(input.x, input.y); break;
    case DesktopInputKind::PenUp: devicePenUp(input.x, input.y); break;
    case DesktopInputKind::RightDown: deviceRightDown(input.x, input.y); break;
    case DesktopInputKind::RightUp: deviceRightUp(input.x, input.y); break;
    case DesktopInputKind::MiddleDown: deviceMiddleDown(input.x, input.y); break;
    case DesktopInputKind::MiddleUp: deviceMiddleUp(input.x, input.y); break;
    case DesktopInputKind::KeyDown: deviceKeyDown(input.virtualKey); break;
    case DesktopInputKind::KeyUp: deviceKeyUp(input.virtualKey); break;
    case DesktopInputKind::Text: deviceTypeText(input.text); break;
    case DesktopInputKind::Wheel: deviceWheel(input.x, input.y, input.wheelDelta); break;
    case DesktopInputKind::Composition: deviceComposeText(input.text, input.cursor); break;
    case DesktopInputKind::Close: deviceCloseProgram(); break;
  }
}

}  // namespace

bool desktopDisplayNamed() {
  return environmentSet("DISPLAY") || environmentSet("WAYLAND_DISPLAY");
}

SdlBackend* openDesktopBackend() { return openBackend; }

std::unique_ptr<SdlBackend> openSdlBackend(int width, int height, double scale,
                                           std::string* problem) {
  if (!desktopDisplayNamed()) {
    *problem = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return nullptr;
  }
  // A screen this small is drawn fastest in software straight into the window's shared-memory
  // image: no GL driver is loaded and no driver threads run (the environment can still choose
  // otherwise with SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION).
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The input method shows its candidates; its composition comes as SDL_TEXTEDITING, shown in
  // the focus window (the search box draws it at its caret).
  SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
  SDL_SetHint(SDL_HINT_IME_INTERNAL_EDITING, "0");
  // A dictionary left open must not keep the desktop's screen saver away.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    *problem = SDL_GetError();
    return nullptr;
  }

  auto backend = std::make_unique<SdlBackend>();
  backend->width = width;
  backend->height = height;
  SDL_Rect bounds{};
  bool knownDesktop = SDL_GetDisplayUsableBounds(0, &bounds) == 0;
  DesktopArea usable{bounds.x, bounds.y, bounds.w, bounds.h};
  if (knownDesktop) {
    std::string note;
    scale = fitDesktopScale(width, height, scale, usable, kFrameGuess.left + kFrameGuess.right,
                            kFrameGuess.top + kFrameGuess.bottom, &note);
    if (!note.empty()) std::cerr << note << "\n";
  }
  backend->scale = std::clamp(scale, 1.0, kMostScale);
  int windowWidth = deviceCoordinate(width, backend->scale);
  int windowHeight = deviceCoordinate(height, backend->scale);
  DesktopArea place{static_cast<int>(SDL_WINDOWPOS_CENTERED),
                    static_cast<int>(SDL_WINDOWPOS_CENTERED), windowWidth, windowHeight};
  if (knownDesktop) {
    place = placeDesktopWindow(windowWidth, windowHeight, usable, kFrameGuess.left, kFrameGuess.top,
                               kFrameGuess.right, kFrameGuess.bottom);
  }
  backend->window = SDL_CreateWindow("qvdict", place.x, place.y, windowWidth, windowHeight,
                                     SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (backend->window) {
    SDL_SetWindowMinimumSize(backend->window, width, height);
    keepWindowAspect(backend->window, width, height);
  }
  // Once the window manager has framed the window, its real frame decides where it fits.
  Frame frame{};
  if (backend->window && knownDesktop &&
      SDL_GetWindowBordersSize(backend->window, &frame.top, &frame.left, &frame.bottom,
                               &frame.right) == 0) {
    place = placeDesktopWindow(windowWidth, windowHeight, usable, frame.left, frame.top,
                               frame.right, frame.bottom);
    SDL_SetWindowPosition(backend->window, place.x, place.y);
  }
  if (backend->window) backend->renderer = SDL_CreateRenderer(backend->window, -1, 0);
  if (backend->window && !backend->renderer) {
    backend->renderer = SDL_CreateRenderer(backend->window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (backend->renderer) {
    backend->textureWidth = windowWidth;
    backend->textureHeight = windowHeight;
    backend->texture = SDL_CreateTexture(backend->renderer, SDL_PIXELFORMAT_RGB888,
                                         SDL_TEXTUREACCESS_STREAMING, windowWidth, windowHeight);
  }
  if (!backend->texture) {
    *problem = SDL_GetError();
    return nullptr;  // the destructor closes what was opened
  }
  SDL_StartTextInput();
  backend->startTicks = SDL_GetTicks64();
  Uint32 wakeEvent = SDL_RegisterEvents(1);
  if (wakeEvent != static_cast<Uint32>(-1))
    startDescriptorWatcher(backend->instanceWatcher, wakeEvent);
  openBackend = backend.get();
  return backend;
}

SdlBackend::~SdlBackend() {
  if (openBackend == this) openBackend = nullptr;
  stopDescriptorWatcher(instanceWatcher);
  closeDesktopSound();
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  SDL_Quit();
}

std::uint64_t SdlBackend::now() { return SDL_GetTicks64() - startTicks; }

bool SdlBackend::handleEvent(const SDL_Event& event) {
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
    // A new factor: the device draws everything again, and the run goes on to paint it.
    if (followWindowSize()) return true;
    redraw();
    return false;
  }
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
    redraw();
    return false;
  }
  if (instanceWatcher.eventType != 0 && event.type == instanceWatcher.eventType) return true;
  std::vector<DesktopInput> inputs = translateDesktopEvent(event, scale, inputState);
  for (const DesktopInput& input : inputs) inject(input);
  return !inputs.empty();
}

bool SdlBackend::waitForInput(std::uint64_t deadline) {
  for (;;) {
    std::uint64_t time = now();
    if (deadline != kNoDeadline && time >= deadline) return true;
    // Wake for the next timer, the navigation bar's clock turning to the next minute, the
    // audio device falling idle (it is closed then, so that its thread does not run) and the
    // deadline of a connection from another copy whose request is still coming in (dropped
    // then, which makes room for one waiting); another copy's request wakes it through the
    // watcher's event.
    std::uint64_t nextMinute = time + untilNextWallMinute();
    armDescriptorWatcher(instanceWatcher, deviceInstanceRequestDescriptors());
    std::uint64_t wake = std::min(deadline, nextMinute);
    const long long untilRequestDeadline = deviceMsUntilInstanceRequestDeadline();
    const std::uint64_t requestDeadline =
        untilRequestDeadline < 0 ? kNoDeadline
                                 : time + static_cast<std::uint64_t>(untilRequestDeadline);
    wake = std::min(wake, requestDeadline);
    std::uint64_t soundTicks = desktopSoundCloseTicks();
    if (soundTicks != kNoDeadline)
      wake = std::min(wake, soundTicks > startTicks ? soundTicks - startTicks : 0);
    int timeout =
        wake <= time ? 0 : static_cast<int>(std::min<std::uint64_t>(wake - time, INT_MAX));

    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeout)) {
      bool injected = handleEvent(event);
      while (SDL_PollEvent(&event)) injected = handleEvent(event) || injected;
      if (injected) return true;
      continue;
    }
    closeIdleDesktopSound(SDL_GetTicks64());
    // A new minute: the device refreshes the clock when it goes idle again; a connection past
    // its deadline is dropped there.
    if (now() >= nextMinute || now() >= requestDeadline) return true;
  }
}

void SdlBackend::pollInput() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) handleEvent(event);
}

void SdlBackend::sleep(std::uint32_t ms) { SDL_Delay(ms); }

void SdlBackend::present(const Surface& screen) {
  placeInputMethod();
  showTitle();
  showIcon();
  if (screen.width != width || screen.height != height) return;
  if (screen.deviceWidth != textureWidth || screen.deviceHeight != textureHeight) {
    SDL_Texture* resized =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                          screen.deviceWidth, screen.deviceHeight);
    if (!resized) return;
    SDL_DestroyTexture(texture);
    texture = resized;
    textureWidth = screen.deviceWidth;
    textureHeight = screen.deviceHeight;
    shown.clear();
    placePicture();
  }
  const std::vector<std::uint32_t>& pixels = screen.pixels;
  const int stride = screen.deviceWidth;
  std::size_t rowBytes = static_cast<std::size_t>(stride) * sizeof(std::uint32_t);
  int top = 0;
  int bottom = screen.deviceHeight;
  if (shown.size() == pixels.size()) {
    auto rowSame = [&](int y) {
      std::size_t offset = static_cast<std::size_t>(y) * stride;
      return std::memcmp(&shown[offset], &pixels[offset], rowBytes) == 0;
    };
    while (top < bottom && rowSame(top)) ++top;
    if (top == bottom) return;
    while (bottom > top && rowSame(bottom - 1)) --bottom;
  }
  SDL_Rect band{0, top, stride, bottom - top};
  SDL_UpdateTexture(texture, &band, &pixels[static_cast<std::size_t>(top) * stride],
                    static_cast<int>(rowBytes));
  shown = pixels;
  redraw();
}

void SdlBackend::placeInputMethod() {
  // The input method's own windows (composition, candidates) go beside the focus window.
  RECT focus{};
  HWND hwnd = GetFocus();
  if (!hwnd || !GetWindowRect(hwnd, &focus)) return;
  // An edit tells where its caret is: the candidates open below it.
  DWORD caret = 0;
  SendMessageW(hwnd, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&caret));
  LRESULT at = SendMessageW(hwnd, EM_POSFROMCHAR, caret, 0);
  if (at != -1 && at != 0) {
    int caretX = focus.left + static_cast<short>(LOWORD(at));
    if (caretX >= focus.left && caretX < focus.right) focus.left = caretX;
    focus.right = std::min<LONG>(focus.right, focus.left + 1);
  }
  SDL_Rect area{inputState.pictureLeft + deviceCoordinate(focus.left, scale),
                inputState.pictureTop + deviceCoordinate(focus.top, scale),
                deviceCoordinate(focus.right, scale) - deviceCoordinate(focus.left, scale),
                deviceCoordinate(focus.bottom, scale) - deviceCoordinate(focus.top, scale)};
  if (SDL_RectEquals(&area, &inputMethodArea)) return;
  inputMethodArea = area;
  SDL_SetTextInputRect(&area);
}

void SdlBackend::showTitle() {
  HWND main = deviceProgramWindow();
  if (!main) return;
  int length = GetWindowTextLengthW(main);
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(main, text.data(), length + 1)));
  if (text.empty() || text == title) return;
  title = text;
  SDL_SetWindowTitle(window, toUtf8(title).c_str());
}

void SdlBackend::showIcon() {
  const DeviceIcon& icon = deviceProgramIcon();
  if (icon.pixels == iconPixels) return;
  iconPixels = icon.pixels;
  if (iconPixels.empty()) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      iconPixels.data(), icon.width, icon.height, 32,
      icon.width * static_cast<int>(sizeof(std::uint32_t)), SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

void SdlBackend::raise() {
  if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window);
  SDL_RaiseWindow(window);
}

void SdlBackend::placePicture() {
  int outputWidth = 0;
  int outputHeight = 0;
  if (SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight) != 0) return;
  inputState.pictureLeft = std::max(0, (outputWidth - textureWidth) / 2);
  inputState.pictureTop = std::max(0, (outputHeight - textureHeight) / 2);
}

bool SdlBackend::followWindowSize() {
  int outputWidth = 0;
  int outputHeight = 0;
  if (SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight) != 0) return false;
  double fitting = std::min(static_cast<double>(outputWidth) / width,
                            static_cast<double>(outputHeight) / height);
  // The largest factor whose picture the window holds whole (the picture's edges are rounded).
  fitting = std::clamp(std::floor(fitting * 1000) / 1000, 1.0, kMostScale);
  while (fitting > 1.0 && (deviceCoordinate(width, fitting) > outputWidth ||
                           deviceCoordinate(height, fitting) > outputHeight))
    fitting = std::max(1.0, fitting - 0.001);
  placePicture();
  if (fitting == scale) return false;
  scale = fitting;
  deviceSetScale(scale);
  return true;
}

void SdlBackend::redraw() {
  SDL_SetRenderDrawColor(renderer, 0x40, 0x44, 0x4c, 0xFF);
  SDL_RenderClear(renderer);
  SDL_Rect picture{inputState.pictureLeft, inputState.pictureTop, textureWidth, textureHeight};
  SDL_RenderCopy(renderer, texture, nullptr, &picture);
  SDL_RenderPresent(renderer);
}

bool SdlBackend::readWindowPixels(std::vector<std::uint32_t>& pixels, int& pixelWidth,
                                  int& pixelHeight) {
  if (SDL_GetRendererOutputSize(renderer, &pixelWidth, &pixelHeight) != 0) return false;
  pixels.assign(static_cast<std::size_t>(pixelWidth) * pixelHeight, 0);
  SDL_SetRenderDrawColor(renderer, 0x40, 0x44, 0x4c, 0xFF);
  SDL_RenderClear(renderer);
  SDL_Rect picture{inputState.pictureLeft, inputState.pictureTop, textureWidth, textureHeight};
  SDL_RenderCopy(renderer, texture, nullptr, &picture);
  bool read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(),
                                   pixelWidth * static_cast<int>(sizeof(std::uint32_t))) == 0;
  SDL_RenderPresent(renderer);
  for (std::uint32_t& pixel : pixels) pixel &= 0x00FFFFFF;
  return read;
}
