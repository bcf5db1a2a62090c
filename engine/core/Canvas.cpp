#include "engine/core/Canvas.h"

#include "engine/core/Engine.h"

namespace engine {

void Canvas::Awake() {
    const float unit = Engine::Current().GetCamera().UnitsPerReferencePixel();
    Object().transform.localScale = {unit, unit, 1};
}

}  // namespace engine
