#pragma once

#include <optional>

#include "engine/core/Component.h"

namespace engine {

class GameObject;

// An interface viewport whose first child (its content) the player drags up and down: from the
// content's authored place, up to where its lowest child's bottom meets the viewport's bottom.
// The engine moves it while a drag that began inside the viewport lasts; a drag is never a tap.
class ScrollRect : public ComponentOf<ScrollRect> {
public:
    static constexpr std::string_view kTypeName = "ScrollRect";

    GameObject* Content() const;
    // The content's place now is where the drag moves it from.
    void BeginDrag();
    // The content `worldDy` world units above where the drag began (negative: below), kept
    // within its range.
    void DragTo(float worldDy);
    // How far above its authored place the content is now, in the viewport's units.
    float Offset() const;

private:
    // How far the content may rise above its authored place, in the viewport's units.
    float Overflow(const GameObject& content, float scaleY) const;

    std::optional<float> restY_;  // the content's authored local y, known from the first drag
    float dragStartY_ = 0;
};

}  // namespace engine
