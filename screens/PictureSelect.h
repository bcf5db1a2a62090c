#pragma once

#include <string>

#include "data/LevelDatabase.h"
#include "engine/base/Handle.h"
#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/UiText.h"

namespace stillframe {

// The picture select screen: one tile per title of the current level, solved ones marked, the
// level's counter and the balance. Sits on the object "PicsSelectController". Authored fields:
// "pictureTile" ({"template": name}) and the grid of the tiles, "columns", "cellWidth" and
// "cellHeight" (reference pixels).
class PictureSelect : public engine::BehaviourOf<PictureSelect> {
public:
    static constexpr std::string_view kTypeName = "PictureSelect";
    static const engine::BehaviourClass& Class();

    static constexpr std::string_view kHintsText = "PicsSelect/Canvas/TopBox/Hints";
    static constexpr std::string_view kContainer = "PicsSelect/Canvas/ScrollRect/PicsContainer";
    static constexpr std::string_view kTitleText = "PicsSelect/Canvas/NameLevel/Title";
    static constexpr std::string_view kCounterText = "PicsSelect/Canvas/TopBox/LevelSolvedWords";

    std::string shownLevel;
    const engine::GameObject* pictureTileTemplate = nullptr;
    engine::Handle<LevelDatabase> levelDatabase;
    int solvedTitles = 0;
    int titleCount = 0;
    engine::Handle<engine::UiText> balanceText;

    void ShowHintBalance();
    void SoundLightUp();
    void SoundLightDown();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void BuildTile(const LevelDatabase& database, engine::GameObject& container, int index);
};

}  // namespace stillframe
