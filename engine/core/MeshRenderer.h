#pragma once

#include <memory>

#include "engine/base/Math.h"
#include "engine/base/Texture.h"
#include "engine/core/Component.h"

namespace engine {

struct Material {
    std::shared_ptr<Texture> mainTexture;
    Color color;
};

// A textured quad filling its object's rect (transform.size, world units).
class MeshRenderer : public ComponentOf<MeshRenderer> {
public:
    static constexpr std::string_view kTypeName = "MeshRenderer";
    Material material;
    int sortingOrder = 0;
};

}  // namespace engine
