#pragma once

#include "engine/core/Component.h"

namespace engine {

// Fades everything below its object together and can keep taps from reaching it.
class CanvasGroup : public ComponentOf<CanvasGroup> {
public:
    static constexpr std::string_view kTypeName = "CanvasGroup";
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace engine
