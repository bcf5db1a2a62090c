#pragma once

#include <memory>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"

namespace engine {

// Plays sounds through the platform; one-shots overlap. A muted source plays them silently.
class AudioSource : public ComponentOf<AudioSource> {
public:
    static constexpr std::string_view kTypeName = "AudioSource";
    std::shared_ptr<const AudioClip> clip;
    bool mute = false;
    float volume = 1;

    void PlayOneShot(const AudioClip& sound);
    void Play();
};

}  // namespace engine
