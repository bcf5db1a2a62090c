#pragma once

#include <optional>

#include "engine/core/Component.h"

namespace engine {

class GameObject;

// An interface viewport whose first child (its content) the player drags up and down: from the
// content's authored place, up to where its lowest child's bottom meets the viewport's bottom.
// The engine moves it while a drag that began inside the viewport lasts, and lets it glide on
// after (ScrollDrag); a drag is never a tap.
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

    // Lets the content glide on at `worldVelocity` (world units a second, up positive) after the
    // finger leaves it, slowing as a thrown list does.
    void Fling(float worldVelocity);
    // Moves a gliding content on by `seconds`; false once it has stopped, slowed down or at an
    // end of its range.
    bool Glide(float seconds);

    // For a content that builds only the children in view: it scrolls as far as it would with
    // a child reaching down to `localY` in its own units.
    void SetContentBottom(float localY) { contentBottom_ = localY; }

private:
    // Puts the content at that local height within its range; false when it had to be held
    // back at an end.
    bool MoveTo(float localY);
    // How far the content may rise above its authored place, in the viewport's units.
    float Overflow(const GameObject& content, float scaleY) const;

    std::optional<float> restY_;  // the content's authored local y, known from the first drag
    float dragStartY_ = 0;
    float velocity_ = 0;  // of a glide, in the viewport's units a second
    std::optional<float> contentBottom_;
};

}  // namespace engine
