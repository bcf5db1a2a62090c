#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Sprite.h"

namespace engine {

// An interface image filling its object's rect; without a sprite it is a plain coloured rect.
// Images catch taps (they hide what lies behind them) unless raycastTarget is off.
class UiImage : public ComponentOf<UiImage> {
public:
    static constexpr std::string_view kTypeName = "UiImage";
    std::shared_ptr<const Sprite> sprite;
    Color color;
    bool raycastTarget = true;
};

}  // namespace engine
