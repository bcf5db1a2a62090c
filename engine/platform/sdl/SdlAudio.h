#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

class Log;

// One-shot sounds through SDL2_mixer, each on a free channel so they overlap. Without a sound
// device it falls back to SDL's silent one, so sounds still load, start and end on time.
class SdlAudio {
public:
    explicit SdlAudio(Log& log);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // An id for PlaySound, or -1 when the file cannot be read as a sound.
    int Load(const std::filesystem::path& file);
    // Volume 0..1; at 0 the sound still starts, silently.
    void Play(int soundId, float volume);

private:
    bool Open();

    Log& log_;
    bool open_ = false;
    int channels_ = 0;
    std::vector<Mix_Chunk*> chunks_;
};

// Sound files decoded in full by the same mixer the game plays them with, on SDL's silent
// device, for checking content: nothing is heard and no sound device is taken.
class SdlSoundCheck {
public:
    SdlSoundCheck();
    ~SdlSoundCheck();
    SdlSoundCheck(const SdlSoundCheck&) = delete;
    SdlSoundCheck& operator=(const SdlSoundCheck&) = delete;

    // What stops the file from decoding, in words after its name, or "" when it decodes.
    std::string Problem(const std::filesystem::path& file) const;

private:
    bool open_ = false;
    std::string openError_;
};

}  // namespace engine
