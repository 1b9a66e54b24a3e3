// WAV files through SDL audio: loaded, converted to the device's format and queued. SDL's audio
// is started for the first sound and stopped again after a while of silence; when it cannot
// start (no sound card), sounds stay off for the rest of the run instead of trying each time,
// and nothing is printed about it.
#include "platform/device/sdl_sound.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <vector>

#include "platform/device/wav_bounds.h"
#include "platform/machine/backend.h"

namespace {

// How long the audio stays open after a sound has ended.
constexpr std::uint64_t kLingerMs = 10000;

struct DesktopAudio {
  bool unavailable = false;
  SDL_AudioDeviceID device = 0;
  SDL_AudioSpec spec{};
  std::uint64_t closeTicks = kNoDeadline;
};

DesktopAudio& audio() {
  static DesktopAudio state;
  return state;
}

// ALSA's library writes its errors to standard error itself (a machine without a sound card
// gets a dozen lines from SDL's attempt to open the default device). Its error handler is set
// to one that says nothing, in the library SDL loads (the same soname gives the same library).
void errorLeftUnsaid(const char*, int, const char*, int, const char*, ...) {}

void silenceAlsaErrors() {
  static bool done = false;
  if (done) return;
  done = true;
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa) return;  // no ALSA: nothing of it can speak; the library stays loaded for SDL
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto setHandler = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
    setHandler(errorLeftUnsaid);
}

bool openAudio() {
  DesktopAudio& a = audio();
  if (a.device) return true;
  if (a.unavailable) return false;
  silenceAlsaErrors();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    a.unavailable = true;
    return false;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = 44100;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = 1024;
  // No changes allowed: SDL converts to whatever the hardware takes.
  a.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &a.spec, 0);
  if (!a.device) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    a.unavailable = true;
  }
  return a.device != 0;
}

void shutAudio() {
  DesktopAudio& a = audio();
  if (a.device) {
    SDL_CloseAudioDevice(a.device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  a.device = 0;
  a.closeTicks = kNoDeadline;
}

struct WavFile {
  SDL_AudioSpec spec{};
  std::vector<Uint8> samples;
};

// A file whose header leaves the bounds of wav_bounds.h is not read.
bool loadWav(const std::string& path, WavFile& wav) {
  if (!wavFileWithinBounds(path)) return false;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(path.c_str(), &wav.spec, &buffer, &length)) return false;
  wav.samples.assign(buffer, buffer + length);
  SDL_FreeWAV(buffer);
  return true;
}

// The samples in the device's format; false when they cannot be converted.
bool convert(WavFile& wav, const SDL_AudioSpec& target) {
  SDL_AudioCVT conversion;
  int built = SDL_BuildAudioCVT(&conversion, wav.spec.format, wav.spec.channels, wav.spec.freq,
                                target.format, target.channels, target.freq);
  if (built < 0) return false;
  if (built == 0) return true;
  std::size_t length = wav.samples.size();
  wav.samples.resize(length * static_cast<std::size_t>(conversion.len_mult));
  conversion.buf = wav.samples.data();
  conversion.len = static_cast<int>(length);
  if (SDL_ConvertAudio(&conversion) != 0) return false;
  wav.samples.resize(static_cast<std::size_t>(conversion.len_cvt));
  return true;
}

std::uint64_t durationMs(std::size_t bytes, const SDL_AudioSpec& spec) {
  std::uint64_t bytesPerSecond =
      static_cast<std::uint64_t>(spec.freq) * spec.channels * (SDL_AUDIO_BITSIZE(spec.format) / 8);
  return bytesPerSecond ? bytes * 1000 / bytesPerSecond : 0;
}

}  // namespace

bool playDesktopSound(const std::string& path, bool wait, bool noStop) {
  WavFile wav;
  if (!loadWav(path, wav) || !openAudio()) return false;
  DesktopAudio& a = audio();
  a.closeTicks = SDL_GetTicks64() + kLingerMs;
  if (noStop && SDL_GetQueuedAudioSize(a.device) > 0) return false;
  if (!convert(wav, a.spec)) return false;
  SDL_ClearQueuedAudio(a.device);
  if (SDL_QueueAudio(a.device, wav.samples.data(), static_cast<Uint32>(wav.samples.size())) != 0)
    return false;
  SDL_PauseAudioDevice(a.device, 0);
  std::uint64_t duration = durationMs(wav.samples.size(), a.spec);
  a.closeTicks = SDL_GetTicks64() + duration + kLingerMs;
  if (wait) SDL_Delay(static_cast<Uint32>(duration));
  return true;
}

void stopDesktopSound() {
  DesktopAudio& a = audio();
  if (a.device) SDL_ClearQueuedAudio(a.device);
}

std::uint64_t desktopSoundCloseTicks() { return audio().device ? audio().closeTicks : kNoDeadline; }

void closeIdleDesktopSound(std::uint64_t ticks) {
  DesktopAudio& a = audio();
  if (!a.device || ticks < a.closeTicks) return;
  if (SDL_GetQueuedAudioSize(a.device) > 0) {
    a.closeTicks = ticks + kLingerMs;
    return;
  }
  shutAudio();
}

void closeDesktopSound() {
  shutAudio();
  audio().unavailable = false;
}
