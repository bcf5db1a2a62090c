#include "screens/SelectScreen.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"

namespace stillframe::SelectScreen {

engine::Vec3 GridCell(const engine::Behaviour& screen, int index) {
    const int columns = std::max(1, screen.FieldInt("columns", 1));
    const float column = static_cast<float>(index % columns) - (columns - 1) / 2.0f;
    const float row = static_cast<float>(index / columns);
    return {column * screen.FieldFloat("cellWidth"), -row * screen.FieldFloat("cellHeight"), 0};
}

engine::Handle<engine::UiText> BalanceText(std::string_view path) {
    engine::Engine& engine = engine::Engine::Current();
    engine::GameObject* object = engine.GetScene().Find(path);
    if (auto* text = object ? object->GetComponent<engine::UiText>() : nullptr) {
        return text->HandleAs(text);
    }
    engine.GetLog().Error(std::string(path) + ": the balance text is missing");
    return {};
}

}  // namespace stillframe::SelectScreen
