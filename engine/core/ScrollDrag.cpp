#include "engine/core/ScrollDrag.h"

#include "engine/base/Camera.h"
#include "engine/core/InterfaceOrder.h"
#include "engine/core/ScrollRect.h"
#include "engine/platform/Input.h"

namespace engine {

namespace {

// How much of a frame's speed the smoothed speed takes on: the throw is the last few frames'.
constexpr float kSpeedWeight = 0.5f;

}  // namespace

void ScrollDrag::Frame(InputState& input, const Camera& camera, const Scene& scene, float seconds) {
    const float pointerY = camera.ScreenToWorld(input.pointerPosition).y;
    if (input.pointerPressed) {
        // Catching a gliding list stops it, and that press is not a tap.
        if (gliding_.Get()) input.dragged = true;
        gliding_ = {};
        const Vec3 world = camera.ScreenToWorld(input.pointerPosition);
        ScrollRect* scroll = ScrollRectAt(scene, {world.x, world.y});
        if (scroll) scroll->BeginDrag();
        held_ = scroll ? scroll->HandleAs(scroll) : Handle<ScrollRect>();
        pressY_ = lastY_ = pointerY;
        velocity_ = 0;
    }
    if (ScrollRect* scroll = held_.Get();
        scroll && input.dragged && (input.pointerDown || input.pointerReleased)) {
        scroll->DragTo(pointerY - pressY_);
        if (seconds > 0) {
            velocity_ += kSpeedWeight * ((pointerY - lastY_) / seconds - velocity_);
        }
        lastY_ = pointerY;
    }
    if (input.pointerReleased) {
        ScrollRect* scroll = held_.Get();
        if (scroll && input.dragged) {
            scroll->Fling(velocity_);
            gliding_ = held_;
        }
        held_ = {};
        return;
    }
    if (ScrollRect* glide = gliding_.Get(); glide && !input.pointerDown) {
        if (!glide->Glide(seconds)) gliding_ = {};
    }
}

bool ScrollDrag::Gliding() const {
    return gliding_.Get() != nullptr;
}

}  // namespace engine
