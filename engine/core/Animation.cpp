#include "engine/core/Animation.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

void Animation::Awake() {
    if (!playOnAwake.empty()) Play(playOnAwake);
}

bool Animation::Play(std::string_view clipName) {
    Engine& engine = Engine::Current();
    const bool known = std::find(clips.begin(), clips.end(), clipName) != clips.end();
    const AnimationClip* clip = known ? engine.GetAssets().FindClip(clipName) : nullptr;
    if (!clip) {
        engine.GetLog().Error(Object().Path() + ": no animation clip \"" + std::string(clipName) +
                              "\"");
        return false;
    }
    playing_ = clip;
    time_ = 0;
    clip->Apply(Object(), 0);
    return true;
}

void Animation::Stop() {
    playing_ = nullptr;
}

bool Animation::IsPlaying(std::string_view clipName) const {
    return playing_ && playing_->name == clipName;
}

void Animation::Advance(float dt) {
    if (!playing_) return;
    time_ += dt;
    const AnimationClip* clip = playing_;
    clip->Apply(Object(), time_);
    if (!clip->loop && time_ >= clip->length && playing_ == clip) playing_ = nullptr;
}

}  // namespace engine
