#include "screens/LevelSelect.h"

#include <algorithm>
#include <string>

#include "data/HintBalance.h"
#include "data/Keys.h"
#include "data/Levels.h"
#include "engine/core/Button.h"
#include "engine/core/Engine.h"
#include "engine/core/UiImage.h"
#include "engine/store/KeyValueStore.h"
#include "lang/TextLookup.h"
#include "screens/MenuPaths.h"
#include "screens/SelectScreen.h"
#include "sound/SoundManager.h"
#include "sound/SoundNames.h"

namespace stillframe {

namespace {

constexpr engine::Color kGold{230 / 255.0f, 230 / 255.0f, 25 / 255.0f, 1};
constexpr engine::Color kLockedTile{0.25f, 0.25f, 0.25f, 1};
constexpr engine::Color kLockedShade{0, 0, 0, 0.5f};

// A named part of a tile; the template is the game's own content, so a missing part is
// reported and the tile is built without it.
engine::GameObject* Part(engine::GameObject& tile, std::string_view path) {
    engine::GameObject* part = tile.Find(path);
    if (!part) {
        engine::Engine::Current().GetLog().Error(tile.Path() + ": the level tile has no \"" +
                                                 std::string(path) + "\"");
    }
    return part;
}

template <class T>
T* PartComponent(engine::GameObject& tile, std::string_view path) {
    engine::GameObject* part = Part(tile, path);
    return part ? part->GetComponent<T>() : nullptr;
}

void SetPartText(engine::GameObject& tile, std::string_view path, const std::string& text) {
    if (auto* uiText = PartComponent<engine::UiText>(tile, path)) uiText->text = text;
}

void SetPartActive(engine::GameObject& tile, std::string_view path, bool active) {
    if (engine::GameObject* part = Part(tile, path)) part->SetActive(active);
}

}  // namespace

const engine::BehaviourClass& LevelSelect::Class() {
    static const engine::BehaviourClass kClass =
        engine::BehaviourClass::Of<LevelSelect>()
            .Action("SoundLightUp", &LevelSelect::SoundLightUp)
            .Action("SoundLightDown", &LevelSelect::SoundLightDown);
    return kClass;
}

void LevelSelect::Awake() {
    engine::Engine& engine = engine::Engine::Current();
    LevelDatabase* database = Levels(engine.GetScene()).First();
    firstLevel = database ? database->HandleAs(database) : engine::Handle<LevelDatabase>();

    balanceText = SelectScreen::BalanceText(kHintsText);
    levelTileTemplate = FieldTemplate("levelTile");
}

void LevelSelect::Start() {
    engine::Scene& scene = engine::Engine::Current().GetScene();
    engine::GameObject* container = scene.Find(kContainer);
    const Levels levels(scene);
    if (!container || !levels.Object() || !levelTileTemplate) {
        engine::Engine::Current().GetLog().Error(
            "The level select screen needs \"" + std::string(kContainer) +
            "\", the level databases and its tile template; it shows no levels");
        return;
    }
    const int solvedInGame = levels.SolvedAndTotal().solved;
    int index = 0;
    levels.ForEach([&](const LevelDatabase& level) {
        BuildTile(level.Object(), level, *container, index++, solvedInGame);
    });
}

void LevelSelect::BuildTile(const engine::GameObject& level, const LevelDatabase& database,
                            engine::GameObject& container, int index, int solvedInGame) {
    engine::Scene& scene = engine::Engine::Current().GetScene();
    engine::GameObject& tile =
        scene.Instantiate(*levelTileTemplate, {0, 0, 0}, {0, 0, 0}, &container);
    tile.transform.localScale = {1, 1, 1};
    tile.transform.localPosition = SelectScreen::GridCell(*this, index);

    const auto language = static_cast<size_t>(CurrentLanguage());
    SetPartText(tile, "NameLevel",
                language < database.ShownNames().size() ? database.ShownNames()[language] : "");
    SetPartActive(tile, "Locked/LockedImage", false);
    if (auto* preview = PartComponent<engine::UiImage>(tile, "PreviewLevel")) {
        preview->sprite = database.Previews().empty() ? nullptr : database.Previews().front();
    }

    int solvedInLevel = 0;
    for (const bool solved : database.Solved())
        solvedInLevel += solved ? 1 : 0;
    const int titles = static_cast<int>(database.Titles().size());
    SetPartText(tile, MenuPaths::kLevelTileSolvedCount,
                std::to_string(solvedInLevel) + "/" + std::to_string(titles));
    const int percent = titles > 0 ? solvedInLevel * 100 / titles : 0;
    if (engine::GameObject* progress = Part(tile, "ProgressBar/Progress")) {
        progress->transform.localPosition = {static_cast<float>(percent) / 100 * kProgressTravel, 0,
                                             0};
    }
    tile.SetName(level.Name());

    if (titles > 0 && solvedInLevel == titles) {
        if (auto* image = tile.GetComponent<engine::UiImage>()) image->color = kGold;
        if (auto* star = PartComponent<engine::UiImage>(tile, "StarImage")) star->color = kGold;
    }
    if (solvedInGame < database.TitlesToUnlock()) ShowLocked(tile, database);
}

void LevelSelect::ShowLocked(engine::GameObject& tile, const LevelDatabase& database) {
    if (auto* image = tile.GetComponent<engine::UiImage>()) image->color = kLockedTile;
    SetPartActive(tile, "Locked/GuessText", true);
    SetPartText(tile, "Locked/GuessText", Localized(Text::Guess));
    SetPartActive(tile, "Locked/ToUnlockText", true);
    SetPartText(tile, "Locked/ToUnlockText", Localized(Text::ToUnlock));
    SetPartActive(tile, "Locked/YouNeedToUnlock", true);
    SetPartText(tile, "Locked/YouNeedToUnlock", std::to_string(database.TitlesToUnlock()));
    SetPartActive(tile, "Locked/MoviesText", true);
    SetPartText(tile, "Locked/MoviesText", Localized(Text::Movies));
    // A disabled button takes no taps, and the tile's own image still hides what is behind it.
    if (auto* button = tile.GetComponent<engine::Button>()) button->SetEnabled(false);
    SetPartActive(tile, "Locked/LockedImage", true);
    SetPartActive(tile, "ProgressBar", false);
    SetPartActive(tile, MenuPaths::kLevelTileSolvedCount, false);
    SetPartActive(tile, "PreviewLevel", false);
    SetPartActive(tile, "StarImage", false);
    if (auto* shade = PartComponent<engine::UiImage>(tile, "ObscureImage"))
        shade->color = kLockedShade;
}

void LevelSelect::Update() {
    HintBalance(engine::Engine::Current().Store()).ShowIn(balanceText.Get());
}

void LevelSelect::SoundLightUp() {
    SoundManager::Play(Sounds::kLightUp);
}

void LevelSelect::SoundLightDown() {
    SoundManager::Play(Sounds::kLightDown);
}

}  // namespace stillframe
