#include "engine/platform/sdl/SdlAudio.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"

namespace {

// Whatever the machine has for sound (SDL's silent driver on one without), sounds load from
// their files, what is not a sound is refused, and a burst of overlapping sounds is fine.
TEST(SdlAudioTest, LoadsSoundsRefusesOtherFilesAndOverlapsABurst) {
    engine::Log log;
    log.SetEcho(false);
    log.SetCapture(true);
    engine::SdlAudio audio(log);
    ASSERT_TRUE(log.Errors().empty()) << log.Errors().front();

    const int light = audio.Load(STILLFRAME_TEST_FIXTURES "/content-basic/sounds/Light Up.wav");
    EXPECT_GE(light, 0);
    EXPECT_EQ(audio.Load(STILLFRAME_TEST_FIXTURES "/drawing/not-a-picture.png"), -1);
    EXPECT_EQ(audio.Load(STILLFRAME_TEST_FIXTURES "/drawing/missing.wav"), -1);

    // More at once than the first channels hold, silent ones among them, and ids never given.
    for (int i = 0; i < 80; ++i)
        audio.Play(light, i % 2 ? 1.0f : 0.0f);
    audio.Play(-1, 1);
    audio.Play(light + 1, 1);
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
