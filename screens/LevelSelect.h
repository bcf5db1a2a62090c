#pragma once

#include "data/LevelDatabase.h"
#include "engine/base/Handle.h"
#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/UiText.h"

namespace stillframe {

// The level select screen: one tile per level database, in their order, with the level's
// name, preview, solved count and progress; gold when complete, locked while the overall count
// is below the level's threshold. Authored fields: "levelTile" ({"template": name}) and the
// grid the tiles are laid out in, "columns", "cellWidth" and "cellHeight" (reference pixels).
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
    void BuildTile(const engine::GameObject& level, const LevelDatabase& database,
                   engine::GameObject& container, int index, int solvedInGame);
    void ShowLocked(engine::GameObject& tile, const LevelDatabase& database);
};

}  // namespace stillframe
