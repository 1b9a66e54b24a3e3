// Desktop sounds on SDL's silent audio driver: a WAV file is played (waiting only when asked),
// a missing file plays nothing, and the audio is started for a sound and stopped once silent.
#include "platform/device/sdl_sound.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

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

}  // namespace
