// The shell's hooks on the desktop: clipboard text through SDL (UTF-8; the shell converts to and
// from UTF-16), WAV sounds through SDL audio without waiting, and pages handed to the opener.
#include "platform/device/sdl_shell_hooks.h"

#include <SDL.h>

#include <string>

#include "platform/device/sdl_backend.h"
#include "platform/device/sdl_sound.h"
#include "platform/shell/shell.h"

namespace {

bool readDesktopClipboard(std::string* text) {
  if (!SDL_HasClipboardText()) return false;
  char* utf8 = SDL_GetClipboardText();
  if (!utf8) return false;
  *text = utf8;
  SDL_free(utf8);
  return true;
}

void writeDesktopClipboard(const std::string& text) { SDL_SetClipboardText(text.c_str()); }

// An empty selection (nothing selected anywhere) reads as an empty text.
bool readDesktopSelection(std::string* text) {
  char* utf8 = SDL_GetPrimarySelectionText();
  if (!utf8) return false;
  *text = utf8;
  SDL_free(utf8);
  return true;
}

bool playSound(const std::string& hostPath, UINT flags) {
  if (hostPath.empty()) {
    stopDesktopSound();
    return true;
  }
  // A missing or unreadable file plays nothing and says nothing.
  return playDesktopSound(hostPath, !(flags & SND_ASYNC), (flags & SND_NOSTOP) != 0);
}

// Another copy of the program raised the main window: the desktop window comes to the front.
void raiseDesktopWindow() {
  if (SdlBackend* backend = openDesktopBackend()) backend->raise();
}

const ClipboardHost kDesktopClipboard{readDesktopClipboard, writeDesktopClipboard,
                                      readDesktopSelection};

}  // namespace

void installDesktopShellHooks() {
  deviceSetClipboardHost(&kDesktopClipboard);
  deviceSetSoundPlayer(playSound);
  deviceSetLaunchPages(true);
  deviceSetInstanceRaisedHook(raiseDesktopWindow);
}
