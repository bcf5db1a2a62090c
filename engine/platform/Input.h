#pragma once

#include <string>

#include "engine/base/Math.h"

namespace engine {

// What the player did in this frame. Positions are in reference pixels (1080 wide and as high
// as the screen's shape, Letterbox; origin top left), whatever the window's size.
struct InputState {
    // How far a held pointer may wander before its press is a drag rather than a tap: about a
    // fingertip's jitter on a phone.
    static constexpr float kDragSlop = 24;

    bool pointerPressed = false;   // the primary pointer went down in this frame
    bool pointerReleased = false;  // the primary pointer went up in this frame
    bool pointerDown = false;      // the primary pointer is held
    Vec2 pointerPosition;
    // Where the held (or just released) pointer went down, and whether it has since moved
    // past kDragSlop; a release without a press seen (a script's tap) is never a drag.
    Vec2 pressPosition;
    bool pressSeen = false;
    bool dragged = false;
    bool backPressed = false;  // the back key went down in this frame
    std::string typedText;     // UTF-8 text typed in this frame
    bool backspacePressed = false;

    void BeginFrame() {
        if (pointerReleased) {
            pressSeen = false;
            dragged = false;
        }
        pointerPressed = false;
        pointerReleased = false;
        backPressed = false;
        backspacePressed = false;
        typedText.clear();
    }
    // After the platform has filled the frame in.
    void TrackDrag() {
        if (pointerPressed) {
            pressPosition = pointerPosition;
            pressSeen = true;
            dragged = false;
        }
        if (!pressSeen) return;
        const Vec2 moved{pointerPosition.x - pressPosition.x, pointerPosition.y - pressPosition.y};
        if (moved.x * moved.x + moved.y * moved.y > kDragSlop * kDragSlop) dragged = true;
    }
    // A release that is a tap, not the end of a drag.
    bool Tapped() const { return pointerReleased && !dragged; }
};

}  // namespace engine
