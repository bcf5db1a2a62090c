#pragma once

#include "engine/core/Component.h"

namespace engine {

class Scene;

// Keeps an interface object at an edge of a screen taller than 9:16. Layouts are authored on the
// 1080×1920 screen; on a taller one the canvas has extra height, and this moves the object by
// half of it (Top, Bottom) or grows its rect by all of it (Stretch, about its centre), so what
// was at an edge stays at that edge. The extra height an object sees is its parent's: the
// canvas's, passed down through stretched parents and groups without a rect of their own (a
// popup's root), none below anything else.
class Anchor : public ComponentOf<Anchor> {
public:
    static constexpr std::string_view kTypeName = "Anchor";
    enum class Edge { Top, Bottom, Stretch };
    Edge edge = Edge::Top;

    Anchor() = default;
    // A copy is placed afresh when it wakes.
    Anchor(const Anchor& other) : ComponentOf<Anchor>(other), edge(other.edge) {}

    // The layout's words for the edges; false for an unknown word.
    static bool EdgeFromName(std::string_view name, Edge& edge);

    // Moves the object from where the last call left it to where `extraHeight` of its parent
    // puts it, so what else moved it meanwhile (a tween, a drag) is kept.
    void Follow(float extraHeight);
    // The extra height of the object's parent rect at the camera's current screen.
    float ParentExtraHeight() const;
    // Every awake anchor in the scene follows the camera's current screen.
    static void FollowAll(Scene& scene);

protected:
    void Awake() override;

private:
    bool awake_ = false;
    float followed_ = 0;  // the extra height the object is placed for now
};

}  // namespace engine
