// Desktop sounds on SDL's silent audio driver: a WAV file is played (waiting only when asked),
// a missing file plays nothing, and the audio is started for a sound and stopped once silent.
#include "platform/device/sdl_sound.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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
