#include "engine/platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/base/Log.h"

namespace engine {

namespace {

// A burst of taps may start many sounds at once; past this the oldest ones are cut.
constexpr size_t kMostVoices = 64;
// About 23 ms a callback at 44.1 kHz: short enough for a tap's sound to feel immediate, long
// enough that the audio thread wakes rarely while the screen is still.
constexpr Uint16 kDeviceSamples = 1024;

// The file's whole sound, as it is stored, or nothing with SDL's reason in `problem`.
bool ReadWav(const std::filesystem::path& file, SDL_AudioSpec& spec, std::vector<uint8_t>& data,
             std::string& problem) {
    SDL_RWops* in = SDL_RWFromFile(file.c_str(), "rb");
    if (!in) {
        problem = std::string("cannot be opened as a sound: ") + SDL_GetError();
        return false;
    }
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(in, 1, &spec, &buffer, &length)) {
        problem = std::string("cannot be decoded as a sound: ") + SDL_GetError();
        return false;
    }
    data.assign(buffer, buffer + length);
    SDL_FreeWAV(buffer);
    return true;
}

// Whether the file begins as a WAV file does; its sound is read when it first plays.
bool HasWavHeader(const std::filesystem::path& file) {
    char head[12] = {};
    std::ifstream in(file, std::ios::binary);
    return in.read(head, sizeof head) && std::memcmp(head, "RIFF", 4) == 0 &&
           std::memcmp(head + 8, "WAVE", 4) == 0;
}

}  // namespace

struct SdlAudio::Sound {
    // Still to be read when it first plays; empty once read.
    std::filesystem::path file;
    SDL_AudioSpec spec{};
    std::vector<uint8_t> stored;
    // In the device's format, made when the sound first plays; never changed after, so the
    // audio thread reads it without a lock.
    std::vector<float> samples;
    bool converted = false;
};

// What the audio thread touches, guarded by SDL's device lock.
struct SdlAudio::Mixer {
    struct Voice {
        const float* samples = nullptr;  // null: the voice is free
        size_t length = 0;
        size_t played = 0;
        float volume = 1;
        uint64_t started = 0;
    };
    std::array<Voice, kMostVoices> voices;
    uint64_t starts = 0;
    int channels = 2;
    int rate = 44100;

    static void SDLCALL Fill(void* self, Uint8* stream, int bytes) {
        auto& mixer = *static_cast<Mixer*>(self);
        auto* out = reinterpret_cast<float*>(stream);
        const size_t count = static_cast<size_t>(bytes) / sizeof(float);
        std::fill(out, out + count, 0.0f);
        for (Voice& voice : mixer.voices) {
            if (!voice.samples) continue;
            const size_t take = std::min(count, voice.length - voice.played);
            const float* from = voice.samples + voice.played;
            for (size_t i = 0; i < take; ++i)
                out[i] += from[i] * voice.volume;
            voice.played += take;
            if (voice.played == voice.length) voice.samples = nullptr;
        }
        for (size_t i = 0; i < count; ++i)
            out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
};

SdlAudio::SdlAudio(Log& log) : log_(log), mixer_(std::make_unique<Mixer>()) {}

SdlAudio::~SdlAudio() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::LeaveToExit() {
    if (!device_) return false;
    // Once paused, SDL calls the mixer no more, so it and the sounds may go.
    SDL_PauseAudioDevice(device_, 1);
    device_ = 0;
    return true;
}

void SdlAudio::OpenDevice() {
    if (tried_) return;
    tried_ = true;
    if (TryOpen()) return;
    const std::string reason = SDL_GetError();
    // No sound device (a server, a container): SDL's silent driver keeps the timing real.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (TryOpen()) {
        log_.Info("No sound device (" + reason + "); sounds play silently");
    } else {
        log_.Error("Sounds cannot be played: " + reason);
    }
}

bool SdlAudio::TryOpen() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = kDeviceSamples;
    wanted.callback = &Mixer::Fill;
    wanted.userdata = mixer_.get();
    SDL_AudioSpec got{};
    // The device's own rate and channels, so SDL converts nothing on the audio thread.
    device_ =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &got,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE |
                                SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (!device_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    mixer_->channels = got.channels;
    mixer_->rate = got.freq;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

int SdlAudio::Load(const std::filesystem::path& file) {
#ifdef __EMSCRIPTEN__
    // A page fetches the sounds after its first frame (web/fetched-later.js).
    std::error_code code;
    if (!std::filesystem::is_regular_file(file, code)) return -1;
#else
    if (!HasWavHeader(file)) return -1;
#endif
    auto sound = std::make_unique<Sound>();
    sound->file = file;
    sounds_.push_back(std::move(sound));
    return static_cast<int>(sounds_.size()) - 1;
}

void SdlAudio::Play(int soundId, float volume) {
    if (soundId < 0 || soundId >= static_cast<int>(sounds_.size())) return;
    OpenDevice();
    if (!device_) return;
    Sound& sound = *sounds_[static_cast<size_t>(soundId)];
    if (!sound.converted) {
        sound.converted = true;
        std::string problem;
        if (!sound.file.empty() && !ReadWav(sound.file, sound.spec, sound.stored, problem)) {
            log_.Error(sound.file.string() + " " + problem);
            sound.file.clear();
            return;
        }
        sound.file.clear();
        SDL_AudioStream* stream =
            SDL_NewAudioStream(sound.spec.format, sound.spec.channels, sound.spec.freq,
                               AUDIO_F32SYS, static_cast<Uint8>(mixer_->channels), mixer_->rate);
        if (stream &&
            SDL_AudioStreamPut(stream, sound.stored.data(),
                               static_cast<int>(sound.stored.size())) == 0 &&
            SDL_AudioStreamFlush(stream) == 0) {
            sound.samples.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)) /
                                 sizeof(float));
            const int got = SDL_AudioStreamGet(stream, sound.samples.data(),
                                               static_cast<int>(sound.samples.size() * 4));
            sound.samples.resize(got > 0 ? static_cast<size_t>(got) / sizeof(float) : 0);
        }
        if (stream) SDL_FreeAudioStream(stream);
        if (sound.samples.empty()) {
            log_.Error(std::string("A sound cannot be converted for the device: ") +
                       SDL_GetError());
        }
        // What is converted is played; the file's own copy is no longer needed.
        sound.stored = {};
    }
    if (sound.samples.empty()) return;

    SDL_LockAudioDevice(device_);
    Mixer::Voice* voice = &mixer_->voices[0];
    for (Mixer::Voice& candidate : mixer_->voices) {
        if (!candidate.samples) {
            voice = &candidate;
            break;
        }
        if (candidate.started < voice->started) voice = &candidate;
    }
    *voice = {sound.samples.data(), sound.samples.size(), 0, std::clamp(volume, 0.0f, 1.0f),
              ++mixer_->starts};
    SDL_UnlockAudioDevice(device_);
}

std::string SdlAudio::Problem(const std::filesystem::path& file) {
    SDL_AudioSpec spec{};
    std::vector<uint8_t> data;
    std::string problem;
    ReadWav(file, spec, data, problem);
    return problem;
}

SdlSoundCheck::SdlSoundCheck() {
    // The game plays what a cut-short WAV holds; an author wants to hear of it.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "verystrict");
}

std::string SdlSoundCheck::Problem(const std::filesystem::path& file) const {
    return SdlAudio::Problem(file);
}

}  // namespace engine
