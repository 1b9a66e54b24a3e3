// sndPlaySoundW: headless runs record the sound; the desktop hands it to its sound player.
#include "common/utf8.h"
#include "platform/shell/shell.h"
#include "platform/shell/shell_events.h"
#include "platform/system/errors.h"
#include "platform/system/paths.h"

namespace {

SoundPlayer& soundPlayer() {
  static SoundPlayer player = nullptr;
  return player;
}

}  // namespace

BOOL sndPlaySoundW(LPCWSTR path, UINT flags) {
  if (flags & SND_MEMORY) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  SoundPlayer player = soundPlayer();
  if (!path || !*path) {
    // Stop what is playing; an empty path tells the player so.
    if (player) player(std::string(), flags);
    return TRUE;
  }
  std::string file = hostPath(path);
  if (player) return player(file, flags) ? TRUE : FALSE;
  recordShellEvent("sound " + file);
  return TRUE;
}

void deviceSetSoundPlayer(SoundPlayer player) { soundPlayer() = player; }
