#include "engine/platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr int kFirstChannels = 16;
// A burst of taps may start many sounds at once; past this the oldest ones are cut.
constexpr int kMostChannels = 64;

}  // namespace

SdlAudio::SdlAudio(Log& log) : log_(log) {
    if (Open()) return;
    const std::string reason = Mix_GetError();
    // No sound device (a server, a container): SDL's silent driver keeps the timing real.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (Open()) {
        log_.Info("No sound device (" + reason + "); sounds play silently");
    } else {
        log_.Error("Sounds cannot be played: " + reason);
    }
}

bool SdlAudio::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    channels_ = Mix_AllocateChannels(kFirstChannels);
    open_ = true;
    return true;
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (Mix_Chunk* chunk : chunks_)
        Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudio::Load(const std::filesystem::path& file) {
    if (!open_) {
        // Nothing can play, but the content is not at fault for that.
        std::error_code code;
        return std::filesystem::is_regular_file(file, code) ? 0 : -1;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (!chunk) return -1;
    chunks_.push_back(chunk);
    return static_cast<int>(chunks_.size()) - 1;
}

void SdlAudio::Play(int soundId, float volume) {
    if (!open_ || soundId < 0 || soundId >= static_cast<int>(chunks_.size())) return;
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0 && channels_ < kMostChannels) {
        const int before = channels_;
        channels_ = Mix_AllocateChannels(std::min(channels_ * 2, kMostChannels));
        channel = channels_ > before ? before : -1;
    }
    if (channel < 0) channel = Mix_GroupOldest(-1);
    if (channel < 0) return;
    // The volume is set before the sound starts, so a quiet sound never begins loud.
    Mix_HaltChannel(channel);
    Mix_Volume(channel,
               static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    Mix_PlayChannel(channel, chunks_[static_cast<size_t>(soundId)], 0);
}

SdlSoundCheck::SdlSoundCheck() {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    // The game plays what a cut-short WAV holds; an author wants to hear of it.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "verystrict");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        openError_ = SDL_GetError();
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        openError_ = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
}

SdlSoundCheck::~SdlSoundCheck() {
    if (!open_) return;
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlSoundCheck::Problem(const std::filesystem::path& file) const {
    if (!open_) return "cannot be checked: the sound mixer does not start (" + openError_ + ")";
    SDL_RWops* in = SDL_RWFromFile(file.c_str(), "rb");
    if (!in) return std::string("cannot be opened as a sound: ") + SDL_GetError();
    // Closed here: the mixer leaves a file of no format it knows open when asked to close it.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(in, 0);
    SDL_RWclose(in);
    if (!chunk) return std::string("cannot be decoded as a sound: ") + Mix_GetError();
    Mix_FreeChunk(chunk);
    return {};
}

}  // namespace engine
