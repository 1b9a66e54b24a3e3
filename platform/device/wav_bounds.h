// The bounds a WAV file's header must keep before the desktop's player decodes it (internal to
// platform/device/). The player converts every sound to the audio device's format in memory,
// so a header that claims a sample rate of 1 Hz, thousands of channels or odd sample sizes, or a
// data chunk longer than the file, would make one click cost without limit; such a file counts
// as unreadable.
#pragma once

#include <string>

// Rates from telephone quality to studio quality; 1 to 8 channels; 4-bit (ADPCM), 8, 16, 24, 32
// and 64-bit samples.
inline constexpr int kMinWavSampleRate = 8000;
inline constexpr int kMaxWavSampleRate = 192000;
inline constexpr int kMaxWavChannels = 8;

// Whether the file at `path` is a RIFF WAVE file whose format chunk keeps those bounds and whose
// data chunk (after it) lies wholly within the file. Reads only the chunk headers.
bool wavFileWithinBounds(const std::string& path);
