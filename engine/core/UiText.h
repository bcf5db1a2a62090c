#pragma once

#include <string>

#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

// An interface text, laid out in its object's rect (canvas units).
class UiText : public ComponentOf<UiText> {
public:
    static constexpr std::string_view kTypeName = "UiText";
    std::string text;
    Color color{0, 0, 0, 1};
    float fontSize = 40;
    TextAlign align = TextAlign::Center;
};

}  // namespace engine
