#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {

// What the player did in this frame. Positions are in reference pixels (1080×1920, origin top
// left), whatever the window's size.
struct InputState {
    bool pointerReleased = false;  // the primary pointer went up in this frame
    bool pointerDown = false;      // the primary pointer is held
    Vec2 pointerPosition;
    bool backPressed = false;  // the back key went down in this frame
    std::string typedText;     // UTF-8 text typed in this frame
    bool backspacePressed = false;

    void BeginFrame() {
        pointerReleased = false;
        backPressed = false;
        backspacePressed = false;
        typedText.clear();
    }
};

}  // namespace engine
