#include "engine/platform/sdl/SdlAudio.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "tests/support/TempFolder.h"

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

    // More at once than the voices hold, silent ones among them, and ids never given.
    for (int i = 0; i < 80; ++i)
        audio.Play(light, i % 2 ? 1.0f : 0.0f);
    audio.Play(-1, 1);
    audio.Play(light + 1, 1);
    EXPECT_TRUE(log.Errors().empty());
}

// A file that begins as a WAV file is taken at load, before its sound is read; a damaged one is
// told once, naming the file, when it first plays, and stays silent.
TEST(SdlAudioTest, ADamagedSoundIsToldWhenItFirstPlays) {
    testing_support::TempFolder folder("sdl-audio-damaged");
    const auto wav = folder.Path() / "damaged.wav";
    std::ofstream(wav, std::ios::binary) << std::string("RIFF\x20\0\0\0WAVEfmt \x10\0\0\0\x01", 21);
    engine::Log log;
    log.SetEcho(false);
    log.SetCapture(true);
    engine::SdlAudio audio(log);
    const int sound = audio.Load(wav);
    ASSERT_GE(sound, 0);
    EXPECT_TRUE(log.Errors().empty());
    audio.Play(sound, 1);
    audio.Play(sound, 1);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors().front().find(wav.string()), std::string::npos) << log.Errors().front();
}

void AppendLittleEndian(std::string& bytes, uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A tenth of a second of a constant level at half of full scale, 16-bit mono at 22,050 Hz:
// after any resampling the device sees the same level.
std::string HalfScaleWav() {
    const uint32_t frames = 2205;
    std::string bytes = "RIFF";
    AppendLittleEndian(bytes, 36 + frames * 2, 4);
    bytes += "WAVEfmt ";
    AppendLittleEndian(bytes, 16, 4);
    AppendLittleEndian(bytes, 1, 2);  // PCM
    AppendLittleEndian(bytes, 1, 2);
    AppendLittleEndian(bytes, 22050, 4);
    AppendLittleEndian(bytes, 22050 * 2, 4);
    AppendLittleEndian(bytes, 2, 2);
    AppendLittleEndian(bytes, 16, 2);
    bytes += "data";
    AppendLittleEndian(bytes, frames * 2, 4);
    for (uint32_t i = 0; i < frames; ++i)
        AppendLittleEndian(bytes, 16384, 2);
    return bytes;
}

// What reaches the device, through SDL's driver that writes it to a file: each sound at its
// volume, overlapping ones added, and the sum held to full scale.
TEST(SdlAudioTest, TheDeviceGetsEachSoundAtItsVolumeAddedUpAndClipped) {
    testing_support::TempFolder folder("sdl-audio");
    const auto wav = folder.Path() / "half.wav";
    std::ofstream(wav, std::ios::binary) << HalfScaleWav();
    struct Case {
        const char* what;
        int plays;
        float volume;
        float level;
    };
    const Case cases[] = {
        {"one at full volume", 1, 1.0f, 0.5f},
        {"one at half volume", 1, 0.5f, 0.25f},
        {"one at no volume", 1, 0.0f, 0.0f},
        {"three at once", 3, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto output = folder.Path() / (std::string(c.what) + ".raw");
        // A millisecond a buffer: the driver runs far faster than the sound lasts.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);
        {
            engine::Log log;
            log.SetEcho(false);
            log.SetCapture(true);
            engine::SdlAudio audio(log);
            const int sound = audio.Load(wav);
            ASSERT_GE(sound, 0);
            for (int i = 0; i < c.plays; ++i)
                audio.Play(sound, c.volume);
            ASSERT_TRUE(log.Errors().empty()) << log.Errors().front();
            ASSERT_TRUE(log.Infos().empty()) << log.Infos().front();
            // Well past the sound's tenth of a second of stereo floats at 48 kHz or less.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            std::error_code code;
            while (std::filesystem::file_size(output, code) < 200000 &&
                   std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
        std::ifstream in(output, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        ASSERT_GE(bytes.size(), 200000u);
        std::vector<float> samples(bytes.size() / sizeof(float));
        std::copy(bytes.data(), bytes.data() + samples.size() * sizeof(float),
                  reinterpret_cast<char*>(samples.data()));
        // The level the sound holds while it sounds: the median, as resampling rings at its
        // edges.
        std::vector<float> sounding;
        for (const float sample : samples) {
            EXPECT_LE(std::fabs(sample), 1.0f);
            if (std::fabs(sample) > 0.01f) sounding.push_back(std::fabs(sample));
        }
        std::sort(sounding.begin(), sounding.end());
        const float level = sounding.empty() ? 0.0f : sounding[sounding.size() / 2];
        EXPECT_NEAR(level, c.level, 0.01f);
    }
}

}  // namespace
