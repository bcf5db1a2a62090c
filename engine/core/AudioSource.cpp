#include "engine/core/AudioSource.h"

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"

namespace engine {

void AudioSource::PlayOneShot(const AudioClip& sound) {
    if (mute || sound.soundId < 0) return;
    Engine::Current().GetPlatform().PlaySound(sound.soundId, volume);
}

void AudioSource::Play() {
    if (clip) PlayOneShot(*clip);
}

}  // namespace engine
