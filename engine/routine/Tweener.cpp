#include "engine/routine/Tweener.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

bool SameLifetime(const std::weak_ptr<Lifetime>& a, const std::weak_ptr<Lifetime>& b) {
    // Ownership order still tells expired targets apart, where comparing lock() would not.
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

Tween& Tweener::To(std::weak_ptr<Lifetime> target, std::function<float()> get,
                   std::function<void(float)> set, float endValue, float duration) {
    tweens_.push_back(std::unique_ptr<Tween>(
        new Tween(std::move(target), std::move(get), std::move(set), endValue, duration)));
    return *tweens_.back();
}

void Tweener::Step(float dt) {
    // A Step from inside a callback would move tweens twice in one frame.
    if (stepping_) return;
    stepping_ = true;
    struct SteppingReset {
        Tweener& tweener;
        ~SteppingReset() {
            tweener.stepping_ = false;
            tweener.FreeRemoved();
        }
    } steppingReset{*this};

    if (!(dt > 0)) dt = 0;
    // Tweens added from here on are appended and left for the next Step.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween& tween = *tweens_[i];
        if (tween.removed_) continue;
        const Tween::Progress progress = tween.Advance(dt);
        // Killed from its own setter: it ends where it is, uncompleted.
        if (tween.removed_ || progress == Tween::Progress::Running) continue;
        tween.removed_ = true;
        if (progress == Tween::Progress::Finished && tween.onComplete_) {
            auto onComplete = std::move(tween.onComplete_);
            onComplete();
        }
    }
}

void Tweener::Kill(const std::weak_ptr<Lifetime>& target) {
    for (auto& tween : tweens_) {
        if (SameLifetime(tween->target_, target)) tween->removed_ = true;
    }
    // During a Step one of them may be the tween whose setter is calling us.
    if (!stepping_) FreeRemoved();
}

std::size_t Tweener::Count() const {
    return static_cast<std::size_t>(std::count_if(
        tweens_.begin(), tweens_.end(), [](const auto& tween) { return !tween->removed_; }));
}

void Tweener::FreeRemoved() {
    std::erase_if(tweens_, [](const auto& tween) { return tween->removed_; });
}

}  // namespace engine
