#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

struct AnimationClip;

// Plays named clips on its object in game time, one at a time; a clip that ends holds its
// last values.
class Animation : public ComponentOf<Animation> {
public:
    static constexpr std::string_view kTypeName = "Animation";
    std::vector<std::string> clips;  // the names this object may play
    std::string playOnAwake;         // a clip started when the object wakes, or ""

    // Starts a clip from its beginning; false (and an error line) when the object has no clip
    // of that name.
    bool Play(std::string_view clipName);
    void Stop();
    bool IsPlaying() const { return playing_ != nullptr; }
    bool IsPlaying(std::string_view clipName) const;
    // Advances the playing clip; called once a frame by the engine.
    void Advance(float dt);

    Animation() = default;
    Animation(const Animation& other)
        : ComponentOf<Animation>(other), clips(other.clips), playOnAwake(other.playOnAwake) {}

protected:
    void Awake() override;

private:
    const AnimationClip* playing_ = nullptr;
    float time_ = 0;
};

}  // namespace engine
