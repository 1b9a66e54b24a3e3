// Desktop sounds on SDL's silent audio driver: a WAV file is played (waiting only when asked),
// a missing file or one whose header leaves the player's bounds plays nothing, and the audio is
// started for a sound and stopped once silent.
#include "platform/device/sdl_sound.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/machine/backend.h"

namespace {

class DesktopSound : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) GTEST_SKIP() << SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  void TearDown() override { closeDesktopSound(); }
};

TEST_F(DesktopSound, StartsTheAudioForASoundAndStopsItOnceSilent) {
  ASSERT_EQ(desktopSoundCloseTicks(), kNoDeadline);
  EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
  ASSERT_TRUE(playDesktopSound(SOUND_FILE, false, false));
  EXPECT_TRUE(SDL_WasInit(SDL_INIT_AUDIO));
  std::uint64_t closeTicks = desktopSoundCloseTicks();
  ASSERT_NE(closeTicks, kNoDeadline);
  EXPECT_GT(closeTicks, SDL_GetTicks64());
  closeIdleDesktopSound(closeTicks - 1);
  EXPECT_EQ(desktopSoundCloseTicks(), closeTicks) << "stopped before its time";
  SDL_Delay(200);  // the sound (about 70 ms) has played
  closeIdleDesktopSound(closeTicks);
  EXPECT_EQ(desktopSoundCloseTicks(), kNoDeadline);
  EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
}

TEST_F(DesktopSound, WaitingPlayReturnsAfterTheSound) {
  std::uint64_t start = SDL_GetTicks64();
  ASSERT_TRUE(playDesktopSound(SOUND_FILE, true, false));
  EXPECT_GE(SDL_GetTicks64() - start, 60u);  // the file holds 70 ms of sound
}

TEST_F(DesktopSound, AMissingFilePlaysNothingAndStartsNoAudio) {
  EXPECT_FALSE(playDesktopSound("/nonexistent/qvdict/none.wav", false, false));
  EXPECT_EQ(desktopSoundCloseTicks(), kNoDeadline);
  stopDesktopSound();  // nothing playing: nothing happens
}

// A WAV file of silence: the header says `rate`, `channels` and `bits`, the data chunk claims
// `declaredData` bytes and holds `data` bytes.
struct WavHeader {
  std::uint32_t rate = 22050;
  std::uint16_t channels = 1;
  std::uint16_t bits = 16;
  std::uint32_t data = 88200;  // two seconds at the defaults
  std::uint32_t declaredData = 88200;
};

std::string wavBytes(const WavHeader& h) {
  std::string bytes;
  auto put = [&bytes](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
  };
  const std::uint32_t blockAlign = h.channels * ((h.bits + 7) / 8);
  bytes += "RIFF";
  put(36 + h.data, 4);
  bytes += "WAVEfmt ";
  put(16, 4);
  put(1, 2);  // PCM
  put(h.channels, 2);
  put(h.rate, 4);
  put(h.rate * blockAlign, 4);
  put(blockAlign, 2);
  put(h.bits, 2);
  bytes += "data";
  put(h.declaredData, 4);
  bytes.append(h.data, '\0');
  return bytes;
}

std::string writeWav(const std::string& name, const WavHeader& header) {
  const std::string path = ::testing::TempDir() + "qvdict-sound-" + name + ".wav";
  std::ofstream(path, std::ios::binary) << wavBytes(header);
  return path;
}

// A header whose numbers would make the conversion to the device's format cost without bound
// (a rate of 1 Hz made one click cost 593 MB) is refused as unreadable: nothing plays, the
// sound that plays goes on and the audio's closing time stays. The bounds' own edges play.
TEST_F(DesktopSound, AHeaderOutsideTheBoundsPlaysNothingAndChangesNothing) {
  const std::string playing = writeWav("playing", WavHeader{});
  const struct {
    const char* name;
    WavHeader header;
  } refused[] = {
      {"a rate of 1 Hz", {.rate = 1, .data = 3000, .declaredData = 3000}},
      {"a rate of 7999 Hz", {.rate = 7999, .data = 3000, .declaredData = 3000}},
      {"a rate of 192001 Hz", {.rate = 192001, .data = 3000, .declaredData = 3000}},
      {"a rate of 4 GHz", {.rate = 4000000000u, .data = 3000, .declaredData = 3000}},
      {"no channels", {.channels = 0, .data = 3000, .declaredData = 3000}},
      {"9 channels", {.channels = 9, .data = 3000, .declaredData = 3000}},
      {"65535 channels", {.channels = 65535, .data = 3000, .declaredData = 3000}},
      {"0-bit samples", {.bits = 0, .data = 3000, .declaredData = 3000}},
      {"12-bit samples", {.bits = 12, .data = 3000, .declaredData = 3000}},
      {"65535-bit samples", {.bits = 65535, .data = 3000, .declaredData = 3000}},
      {"data one byte past the file", {.data = 3000, .declaredData = 3001}},
      {"data of 4 GiB in a small file", {.data = 3000, .declaredData = 0xFFFFFFFF}},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(playDesktopSound(playing, false, false));
    const std::uint64_t closeTicks = desktopSoundCloseTicks();
    EXPECT_FALSE(playDesktopSound(writeWav("refused", c.header), false, false));
    EXPECT_EQ(desktopSoundCloseTicks(), closeTicks);
    EXPECT_FALSE(playDesktopSound(playing, false, true)) << "the playing sound was stopped";
    stopDesktopSound();
  }
  const struct {
    const char* name;
    WavHeader header;
  } played[] = {
      {"8000 Hz", {.rate = 8000, .data = 800, .declaredData = 800}},
      {"192000 Hz, 8 channels, 24 bits",
       {.rate = 192000, .channels = 8, .bits = 24, .data = 2400, .declaredData = 2400}},
      {"8-bit samples", {.bits = 8, .data = 800, .declaredData = 800}},
  };
  for (const auto& c : played) {
    EXPECT_TRUE(playDesktopSound(writeWav("played", c.header), false, false)) << c.name;
  }
  for (const char* name : {"playing", "refused", "played"})
    std::filesystem::remove(::testing::TempDir() + "qvdict-sound-" + name + ".wav");
}

// With the drivers SDL picks itself, a sound either plays or (on a machine without a sound
// device, as in CI) plays nothing: either way nothing reaches standard error. The audio
// library used to write a dozen lines there when it found no card.
TEST(DesktopSoundDevice, NothingIsPrintedWhateverTheDeviceSays) {
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  const std::string savedDriver = driver ? driver : "";
  ::unsetenv("SDL_AUDIODRIVER");
  const std::string errFile = ::testing::TempDir() + "qvdict-sound-stderr";
  std::fflush(stderr);
  const int savedErr = ::dup(STDERR_FILENO);
  const int file = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(file, 0);
  ::dup2(file, STDERR_FILENO);
  ::close(file);
  const bool played = playDesktopSound(SOUND_FILE, true, false);
  closeDesktopSound();
  std::fflush(stderr);
  ::dup2(savedErr, STDERR_FILENO);
  ::close(savedErr);
  if (!savedDriver.empty()) ::setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1);
  std::ifstream in(errFile);
  const std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(printed, "") << (played ? "played" : "no sound device");
}

}  // namespace
