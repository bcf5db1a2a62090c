#pragma once

#include "engine/base/Handle.h"

namespace engine {

struct Camera;
class Scene;
class ScrollRect;
struct InputState;

// The pointer's hold on a scroll viewport: a press inside one starts a drag, which moves its
// content with the pointer once it is a drag; a release lets the content glide on at the speed
// it was thrown with, slowing to a stop, until a new press or an end of its range stops it. A
// press that stops a glide only catches the list: it counts as a drag, never a tap.
class ScrollDrag {
public:
    // Once a frame, after the input is in and before taps are dispatched.
    void Frame(InputState& input, const Camera& camera, const Scene& scene, float seconds);
    // Whether a content is still gliding, so the frame loop keeps drawing.
    bool Gliding() const;

private:
    Handle<ScrollRect> held_;     // the viewport under the pointer since its press
    Handle<ScrollRect> gliding_;  // the viewport let go of while moving
    float pressY_ = 0;            // world height of the press
    float lastY_ = 0;             // world height of the pointer in the last frame of the drag
    float velocity_ = 0;          // world units a second, smoothed over the last frames
};

}  // namespace engine
