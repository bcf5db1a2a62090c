#include "engine/core/Anchor.h"

#include "engine/core/Canvas.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

bool Anchor::EdgeFromName(std::string_view name, Edge& edge) {
    if (name == "top") {
        edge = Edge::Top;
    } else if (name == "bottom") {
        edge = Edge::Bottom;
    } else if (name == "stretch") {
        edge = Edge::Stretch;
    } else {
        return false;
    }
    return true;
}

void Anchor::Follow(float extraHeight) {
    const float change = extraHeight - followed_;
    if (change == 0) return;
    followed_ = extraHeight;
    Transform& transform = Object().transform;
    switch (edge) {
        case Edge::Top:
            transform.localPosition.y += change / 2;
            break;
        case Edge::Bottom:
            transform.localPosition.y -= change / 2;
            break;
        case Edge::Stretch:
            transform.size.y += change;
            break;
    }
}

float Anchor::ParentExtraHeight() const {
    if (!Engine::HasCurrent()) return 0;
    for (const GameObject* parent = Object().Parent(); parent; parent = parent->Parent()) {
        if (parent->GetComponent<Canvas>()) return Engine::Current().GetCamera().ExtraHeight();
        const auto* anchor = parent->GetComponent<Anchor>();
        const bool anchored = anchor && anchor->Enabled();
        if (anchored && anchor->edge == Edge::Stretch) continue;
        // A group without a rect of its own (a popup's root) spans what its parent spans.
        const Vec2 size = parent->transform.size;
        if (anchored || size.x != 0 || size.y != 0) return 0;
    }
    return 0;
}

void Anchor::Awake() {
    awake_ = true;
    Follow(ParentExtraHeight());
}

void Anchor::FollowAll(Scene& scene) {
    scene.ForEachObjectWithData([](GameObject& object) {
        for (const auto& component : object.Components()) {
            auto* anchor = dynamic_cast<Anchor*>(component.get());
            // One not yet awake follows when it wakes.
            if (anchor && anchor->awake_) anchor->Follow(anchor->ParentExtraHeight());
        }
    });
}

}  // namespace engine
