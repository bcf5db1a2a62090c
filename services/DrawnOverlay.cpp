#include "services/DrawnOverlay.h"

#include <utility>

#include "engine/core/Button.h"
#include "engine/core/Canvas.h"
#include "engine/core/Engine.h"
#include "engine/core/UiImage.h"

namespace stillframe::drawn {

std::unique_ptr<engine::GameObject> OverlayRoot(std::string_view name, int sortingOrder) {
    auto root = std::make_unique<engine::GameObject>(std::string(name));
    auto& canvas = root->AddComponent<engine::Canvas>();
    canvas.overlay = true;
    canvas.sortingOrder = sortingOrder;
    return root;
}

engine::GameObject& Place(std::unique_ptr<engine::GameObject> root) {
    engine::Scene& scene = engine::Engine::Current().GetScene();
    engine::GameObject& placed = scene.AddRoot(std::move(root));
    scene.DontDestroyOnLoad(placed);
    return placed;
}

void Destroy(const engine::Handle<engine::GameObject>& handle) {
    engine::GameObject* object = handle.Get();
    if (object && object->GetScene()) object->GetScene()->Destroy(*object);
}

engine::GameObject& Rect(engine::GameObject& parent, std::string name, engine::Vec2 at,
                         engine::Vec2 size) {
    engine::GameObject& object = parent.CreateChild(std::move(name));
    object.transform.localPosition = {at.x, at.y, 0};
    object.transform.size = size;
    return object;
}

void Image(engine::GameObject& object, engine::Color color) {
    object.AddComponent<engine::UiImage>().color = color;
}

engine::UiText& Text(engine::GameObject& object, std::string text, float fontSize,
                     engine::Color color) {
    auto& label = object.AddComponent<engine::UiText>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
    return label;
}

engine::GameObject& Pinned(engine::GameObject& object, engine::Anchor::Edge edge) {
    object.AddComponent<engine::Anchor>().edge = edge;
    return object;
}

void OnTap(engine::GameObject& object, std::function<void()> action) {
    object.AddComponent<engine::Button>().AddListener(std::move(action));
}

}  // namespace stillframe::drawn
