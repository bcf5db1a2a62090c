#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Log;

// One-shot sounds through SDL alone: WAV files read with SDL_LoadWAV and mixed by a small
// callback, so that no mixer library and its codecs load with the game. Loading a sound looks
// at its file's header only; the sound is read and converted to the device's rate the first
// time it plays, so the start neither holds nor resamples any.
// Without a sound device it falls back to SDL's silent one, so sounds still start and end on time.
class SdlAudio {
public:
    explicit SdlAudio(Log& log);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the sound device, if it is not open yet. Playing opens it too.
    void OpenDevice();
    bool TriedDevice() const { return tried_; }
    // An id for Play, or -1 when the file is no WAV file. One whose sound turns out damaged is
    // an error on the log when it first plays, and silent.
    int Load(const std::filesystem::path& file);
    // Volume 0..1; at 0 the sound still starts, silently.
    void Play(int soundId, float volume);
    // For the process's exit: silences the device for good and leaves it open, so destroying
    // this waits for no audio thread. True when a device was open.
    bool LeaveToExit();

    // What stops the WAV file from decoding, in words after its name, or "" when it decodes.
    static std::string Problem(const std::filesystem::path& file);

private:
    struct Sound;
    struct Mixer;

    bool TryOpen();

    Log& log_;
    bool tried_ = false;
    uint32_t device_ = 0;
    std::vector<std::unique_ptr<Sound>> sounds_;
    std::unique_ptr<Mixer> mixer_;
};

// Sound files decoded in full by the same reader the game plays them with, for checking
// content: nothing is heard and no sound device is taken.
class SdlSoundCheck {
public:
    SdlSoundCheck();

    // What stops the file from decoding, in words after its name, or "" when it decodes.
    std::string Problem(const std::filesystem::path& file) const;
};

}  // namespace engine
