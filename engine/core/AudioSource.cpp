#include "engine/core/AudioSource.h"

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"

namespace engine {

void AudioSource::PlayOneShot(const AudioClip& sound) {
    if (sound.soundId < 0) return;
    // A muted source still starts its sounds, silently, as a phone's muted player does.
    Engine::Current().GetPlatform().PlaySound(sound.soundId, mute ? 0.0f : volume);
}

void AudioSource::Play() {
    if (clip) PlayOneShot(*clip);
}

}  // namespace engine
