// The desktop backend: an SDL window showing the screen scaled up, real time, and the desktop's
// pointer, keyboard and input method as the device's input.
#include "platform/device/sdl_backend.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/device/device.h"
#include "platform/device/sdl_sound.h"
#include "platform/system/process.h"
#include "platform/window/window.h"

namespace {

constexpr std::uint64_t kMinute = 60000;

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
    case DesktopInputKind::KeyDown: deviceKeyDown(input.virtualKey); break;
    case DesktopInputKind::KeyUp: deviceKeyUp(input.virtualKey); break;
    case DesktopInputKind::Text: deviceTypeText(input.text); break;
    // Closing the window is the power button: the process ends, the backend released first.
    case DesktopInputKind::Close: deviceExitProcess(0);
  }
}

}  // namespace

bool desktopDisplayNamed() {
  return environmentSet("DISPLAY") || environmentSet("WAYLAND_DISPLAY");
}

std::unique_ptr<SdlBackend> openSdlBackend(int width, int height, int scale, std::string* problem) {
  if (!desktopDisplayNamed()) {
    *problem = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return nullptr;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // A screen this small is drawn fastest in software straight into the window's shared-memory
  // image: no GL driver is loaded and no driver threads run (the environment can still choose
  // otherwise with SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION).
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The input method shows its own composition and candidates.
  SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
  // A dictionary left open must not keep the desktop's screen saver away.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    *problem = SDL_GetError();
    return nullptr;
  }

  auto backend = std::make_unique<SdlBackend>();
  backend->width = width;
  backend->height = height;
  backend->scale = std::max(scale, 1);
  backend->window =
      SDL_CreateWindow("qvdict", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       width * backend->scale, height * backend->scale, SDL_WINDOW_SHOWN);
  if (backend->window) backend->renderer = SDL_CreateRenderer(backend->window, -1, 0);
  if (backend->window && !backend->renderer) {
    backend->renderer = SDL_CreateRenderer(backend->window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (backend->renderer) {
    backend->texture = SDL_CreateTexture(backend->renderer, SDL_PIXELFORMAT_RGB888,
                                         SDL_TEXTUREACCESS_STREAMING, width, height);
  }
  if (!backend->texture) {
    *problem = SDL_GetError();
    return nullptr;  // the destructor closes what was opened
  }
  SDL_StartTextInput();
  backend->startTicks = SDL_GetTicks64();
  return backend;
}

SdlBackend::~SdlBackend() {
  closeDesktopSound();
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  SDL_Quit();
}

std::uint64_t SdlBackend::now() { return SDL_GetTicks64() - startTicks; }

bool SdlBackend::handleEvent(const SDL_Event& event) {
  if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                        event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
    redraw();
    return false;
  }
  std::vector<DesktopInput> inputs = translateDesktopEvent(event, scale, inputState);
  for (const DesktopInput& input : inputs) inject(input);
  return !inputs.empty();
}

bool SdlBackend::waitForInput(std::uint64_t deadline) {
  for (;;) {
    std::uint64_t time = now();
    if (deadline != kNoDeadline && time >= deadline) return true;
    // Wake for the next timer, the navigation bar's clock turning to the next minute, and the
    // audio device falling idle (it is closed then, so that its thread does not run).
    std::uint64_t nextMinute = (time / kMinute + 1) * kMinute;
    std::uint64_t wake = std::min(deadline, nextMinute);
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
    // A new minute: the device refreshes the clock when it goes idle again.
    if (now() >= nextMinute) return true;
  }
}

void SdlBackend::pollInput() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) handleEvent(event);
}

void SdlBackend::sleep(std::uint32_t ms) { SDL_Delay(ms); }

void SdlBackend::present(const Surface& screen) {
  placeInputMethod();
  if (screen.width != width || screen.height != height) return;
  const std::vector<std::uint32_t>& pixels = screen.pixels;
  std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
  int top = 0;
  int bottom = height;
  if (shown.size() == pixels.size()) {
    auto rowSame = [&](int y) {
      std::size_t offset = static_cast<std::size_t>(y) * width;
      return std::memcmp(&shown[offset], &pixels[offset], rowBytes) == 0;
    };
    while (top < bottom && rowSame(top)) ++top;
    if (top == bottom) return;
    while (bottom > top && rowSame(bottom - 1)) --bottom;
  }
  SDL_Rect band{0, top, width, bottom - top};
  SDL_UpdateTexture(texture, &band, &pixels[static_cast<std::size_t>(top) * width],
                    static_cast<int>(rowBytes));
  shown = pixels;
  redraw();
}

void SdlBackend::placeInputMethod() {
  // The input method's own windows (composition, candidates) go beside the focus window.
  RECT focus{};
  HWND hwnd = GetFocus();
  if (!hwnd || !GetWindowRect(hwnd, &focus)) return;
  SDL_Rect area{focus.left * scale, focus.top * scale, (focus.right - focus.left) * scale,
                (focus.bottom - focus.top) * scale};
  if (SDL_RectEquals(&area, &inputMethodArea)) return;
  inputMethodArea = area;
  SDL_SetTextInputRect(&area);
}

void SdlBackend::redraw() {
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderPresent(renderer);
}

bool SdlBackend::readWindowPixels(std::vector<std::uint32_t>& pixels, int& pixelWidth,
                                  int& pixelHeight) {
  if (SDL_GetRendererOutputSize(renderer, &pixelWidth, &pixelHeight) != 0) return false;
  pixels.assign(static_cast<std::size_t>(pixelWidth) * pixelHeight, 0);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  bool read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(),
                                   pixelWidth * static_cast<int>(sizeof(std::uint32_t))) == 0;
  SDL_RenderPresent(renderer);
  for (std::uint32_t& pixel : pixels) pixel &= 0x00FFFFFF;
  return read;
}
