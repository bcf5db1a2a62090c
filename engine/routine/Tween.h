#pragma once

#include <functional>
#include <memory>

#include "engine/base/Handle.h"
#include "engine/routine/Ease.h"

namespace engine {

// One float animated from wherever it is when the tween starts to an end value. Made by a
// Tweener, which owns it; the reference it hands out is good until the tween completes or is
// killed, so configure it right after creating it.
class Tween {
public:
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween& SetEase(Ease ease);
    // Seconds of game time before the tween reads its start value and begins to move.
    Tween& SetDelay(float seconds);
    // Called once, after the end value is set; not when the tween is killed or dropped.
    Tween& OnComplete(std::function<void()> callback);

private:
    friend class Tweener;
    enum class Progress { Running, Finished, Dropped };

    Tween(std::weak_ptr<Lifetime> target, std::function<float()> get,
          std::function<void(float)> set, float endValue, float duration);
    Progress Advance(float dt);
    bool TargetAlive() const;

    std::weak_ptr<Lifetime> target_;
    std::function<float()> get_;
    std::function<void(float)> set_;
    std::function<void()> onComplete_;
    // Time is kept in double so that many frames of float deltas sum without drift.
    double duration_;
    double delayLeft_ = 0;
    double elapsed_ = 0;
    float startValue_ = 0;
    float endValue_;
    Ease ease_ = Ease::Linear;
    bool started_ = false;
    bool removed_ = false;  // finished, dropped or killed; freed once no Step walks the list
};

}  // namespace engine
