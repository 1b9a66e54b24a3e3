// Sounds on the desktop (internal to platform/device/): WAV files played through SDL audio
// without waiting. SDL's audio is started for a sound and stopped again once it has been silent
// a while, so that an idle program runs no audio threads.
#pragma once

#include <cstdint>
#include <string>

// Plays the WAV file at `path`, replacing what is playing. `wait`: returns when it has played.
// `noStop`: refuses while another sound plays. False when the file cannot be read, its header
// leaves the bounds of wav_bounds.h, or there is no audio (nothing else happens then).
bool playDesktopSound(const std::string& path, bool wait, bool noStop);
// Stops what is playing.
void stopDesktopSound();
// When (SDL ticks) the audio may be stopped; kNoDeadline when it is not running.
std::uint64_t desktopSoundCloseTicks();
// Stops the audio if its time has come (`ticks`: SDL ticks now).
void closeIdleDesktopSound(std::uint64_t ticks);
// Stops the audio now (the backend's release); the next sound tries to start it again.
void closeDesktopSound();
