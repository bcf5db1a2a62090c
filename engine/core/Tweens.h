#pragma once

#include "engine/routine/Tween.h"

namespace engine {

class CanvasGroup;
class GameObject;

// The two tweens the interface animates with, run by the current engine's tweener.
Tween& FadeAlpha(CanvasGroup& group, float endAlpha, float duration);
Tween& MoveLocalY(GameObject& object, float endY, float duration);

}  // namespace engine
