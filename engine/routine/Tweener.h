#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Handle.h"
#include "engine/routine/Tween.h"

namespace engine {

// Owns the running tweens and moves them on once a frame by the frame's game-time delta.
class Tweener {
public:
    Tweener() = default;
    Tweener(const Tweener&) = delete;
    Tweener& operator=(const Tweener&) = delete;

    // A tween of `target`'s value, read through `get` when it starts and written through
    // `set` every Step. It is dropped silently once the target's Lifetime is dead.
    Tween& To(std::weak_ptr<Lifetime> target, std::function<float()> get,
              std::function<void(float)> set, float endValue, float duration);
    // Tweens made during a Step (from a setter or a completion callback) first move on the
    // next one.
    void Step(float dt);
    // Drops the target's tweens where they are, without their completion callbacks.
    void Kill(const std::weak_ptr<Lifetime>& target);

    std::size_t Count() const;
    bool Active() const { return Count() > 0; }

private:
    void FreeRemoved();

    // unique_ptr so the Tween& handed out survives the vector growing.
    std::vector<std::unique_ptr<Tween>> tweens_;
    bool stepping_ = false;
};

}  // namespace engine
