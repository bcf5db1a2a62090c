#include "engine/core/ScrollRect.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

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
    GameObject* content = Content();
    const float scaleY = Object().LocalToWorld().AxisScale().y;
    if (!content || !restY_ || !(scaleY > 0)) return;
    const float wanted = dragStartY_ + worldDy / scaleY;
    content->transform.localPosition.y =
        std::clamp(wanted, *restY_, *restY_ + Overflow(*content, scaleY));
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
    if (!any) return 0;
    // Where the lowest child's bottom would be with the content at its authored place.
    const float lowestAtRest = lowest - Offset() * scaleY;
    return std::max(0.0f, (Object().WorldRect().y - lowestAtRest) / scaleY);
}

}  // namespace engine
