#include "engine/routine/Tween.h"

#include <utility>

namespace engine {

namespace {

// Frame deltas are floats; thirty sixtieths must finish a half-second tween on frame thirty,
// not one frame later for want of a rounding error.
constexpr double kTimeSlack = 1e-6;

double NonNegative(double seconds) {
    return seconds > 0 ? seconds : 0;
}

}  // namespace

Tween::Tween(std::weak_ptr<Lifetime> target, std::function<float()> get,
             std::function<void(float)> set, float endValue, float duration)
    : target_(std::move(target)),
      get_(std::move(get)),
      set_(std::move(set)),
      duration_(NonNegative(duration)),
      endValue_(endValue) {}

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (!started_) delayLeft_ = NonNegative(seconds);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return *this;
}

bool Tween::TargetAlive() const {
    auto life = target_.lock();
    return life && life->alive;
}

Tween::Progress Tween::Advance(float dt) {
    if (!TargetAlive()) return Progress::Dropped;

    double step = dt;
    if (delayLeft_ > 0) {
        if (delayLeft_ > step + kTimeSlack) {
            delayLeft_ -= step;
            return Progress::Running;
        }
        step = NonNegative(step - delayLeft_);
        delayLeft_ = 0;
    }
    if (!started_) {
        started_ = true;
        startValue_ = get_ ? get_() : endValue_;
    }

    elapsed_ += step;
    if (elapsed_ + kTimeSlack >= duration_) {
        if (set_) set_(endValue_);
        return Progress::Finished;
    }
    const float t = static_cast<float>(elapsed_ / duration_);
    if (set_) set_(startValue_ + (endValue_ - startValue_) * Evaluate(ease_, t));
    return Progress::Running;
}

}  // namespace engine
