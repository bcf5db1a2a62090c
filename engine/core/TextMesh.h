#pragma once

#include <string>

#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace engine {

// A text drawn in the world, centred on its object; characterSize is the height of a line in
// world units before the object's scale.
class TextMesh : public ComponentOf<TextMesh> {
public:
    static constexpr std::string_view kTypeName = "TextMesh";
    std::string text;
    Color color{0, 0, 0, 1};
    float characterSize = 0.3f;
    int sortingOrder = 0;
};

}  // namespace engine
