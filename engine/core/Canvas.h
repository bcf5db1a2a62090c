#pragma once

#include "engine/core/Component.h"

namespace engine {

// The root of an interface: when it wakes, its object's scale becomes the one that maps
// reference pixels onto the camera's view, so its children are placed in reference pixels
// (origin at the centre, y up; a taller screen adds height, which Anchor hands out). An overlay
// canvas is drawn over the world in sortingOrder; another one is drawn with the world, by depth.
class Canvas : public ComponentOf<Canvas> {
public:
    static constexpr std::string_view kTypeName = "Canvas";
    int sortingOrder = 0;
    bool overlay = true;

protected:
    void Awake() override;
};

}  // namespace engine
