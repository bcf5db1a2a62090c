#pragma once

#include <vector>

#include "data/LevelDatabase.h"
#include "engine/base/Handle.h"
#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/UiText.h"

namespace stillframe {

// The level select screen: one tile per level database, in their order, with the level's
// name, preview, solved count and progress; gold when complete, locked while the overall count
// is below the level's threshold. Only the rows in view and a row either side have tiles; as
// the list scrolls they are filled again with the levels that come into view, and the list
// scrolls as far as it would with every tile built. Authored fields: "levelTile"
// ({"template": name}) and the grid the tiles are laid out in, "columns", "cellWidth" and
// "cellHeight" (reference pixels).
class LevelSelect : public engine::BehaviourOf<LevelSelect> {
public:
    static constexpr std::string_view kTypeName = "LevelSelect";
    static const engine::BehaviourClass& Class();

    static constexpr std::string_view kHintsText = "LevelSelect/Canvas/TopBox/Hints";
    static constexpr std::string_view kContainer = "LevelSelect/Canvas/ScrollRect/LevelsContainer";
    // How far "Progress" travels from no title solved to all of them.
    static constexpr float kProgressTravel = 580;

    const engine::GameObject* levelTileTemplate = nullptr;
    engine::Handle<LevelDatabase> firstLevel;
    engine::Handle<engine::UiText> balanceText;

    void SoundLightUp();
    void SoundLightDown();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // The first and one past the last level index the tiles should show now.
    struct Window {
        int first = 0;
        int end = 0;
    };

    Window WindowInView(const engine::GameObject& container) const;
    void ShowWindow(engine::GameObject& container, Window window);
    void FillTile(engine::GameObject& tile, const LevelDatabase& database, int index);
    void ShowOpen(engine::GameObject& tile);
    void ShowLocked(engine::GameObject& tile, const LevelDatabase& database);

    std::vector<engine::Handle<LevelDatabase>> levels_;
    // The level each of the container's children shows, in their order; -1: hidden.
    std::vector<int> tileLevel_;
    Window shown_;
    int solvedInGame_ = 0;
    bool built_ = false;
};

}  // namespace stillframe
