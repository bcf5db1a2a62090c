#include "engine/core/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

namespace {

// A glide loses this share of its speed each second, and stops below the last figure: about
// a second from a quick flick to rest.
constexpr float kGlideDecayPerSecond = 4;
constexpr float kSlowestGlide = 20;  // viewport units a second

}  // namespace

GameObject* ScrollRect::Content() const {
    const auto& children = Object().Children();
    return children.empty() ? nullptr : children.front().get();
}

void ScrollRect::BeginDrag() {
    GameObject* content = Content();
    if (!content) return;
    if (!restY_) restY_ = content->transform.localPosition.y;
    dragStartY_ = content->transform.localPosition.y;
}

void ScrollRect::DragTo(float worldDy) {
    const float scaleY = Object().LocalToWorld().AxisScale().y;
    if (scaleY > 0) MoveTo(dragStartY_ + worldDy / scaleY);
}

bool ScrollRect::MoveTo(float localY) {
    GameObject* content = Content();
    const float scaleY = Object().LocalToWorld().AxisScale().y;
    if (!content || !restY_ || !(scaleY > 0)) return false;
    const float highest = *restY_ + Overflow(*content, scaleY);
    content->transform.localPosition.y = std::clamp(localY, *restY_, highest);
    return localY >= *restY_ && localY <= highest;
}

void ScrollRect::Fling(float worldVelocity) {
    const float scaleY = Object().LocalToWorld().AxisScale().y;
    velocity_ = scaleY > 0 && std::isfinite(worldVelocity) ? worldVelocity / scaleY : 0;
}

bool ScrollRect::Glide(float seconds) {
    const GameObject* content = Content();
    if (!content || std::abs(velocity_) < kSlowestGlide) {
        velocity_ = 0;
        return false;
    }
    if (!(seconds > 0)) return true;
    // Stopped at either end, as a list thrown against its end stops there.
    if (!MoveTo(content->transform.localPosition.y + velocity_ * seconds)) velocity_ = 0;
    velocity_ *= std::exp(-kGlideDecayPerSecond * seconds);
    return velocity_ != 0;
}

float ScrollRect::Offset() const {
    const GameObject* content = Content();
    return content && restY_ ? content->transform.localPosition.y - *restY_ : 0;
}

float ScrollRect::Overflow(const GameObject& content, float scaleY) const {
    bool any = false;
    float lowest = 0;
    for (const auto& child : content.Children()) {
        if (!child->ActiveSelf() || child->IsDestroyed()) continue;
        const float bottom = child->WorldRect().y;
        lowest = any ? std::min(lowest, bottom) : bottom;
        any = true;
    }
    if (contentBottom_) {
        const float bottom = content.LocalToWorld().Apply({0, *contentBottom_, 0}).y;
        lowest = any ? std::min(lowest, bottom) : bottom;
        any = true;
    }
    if (!any) return 0;
    // Where the lowest child's bottom would be with the content at its authored place.
    const float lowestAtRest = lowest - Offset() * scaleY;
    return std::max(0.0f, (Object().WorldRect().y - lowestAtRest) / scaleY);
}

}  // namespace engine
