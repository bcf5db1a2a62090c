/*
 * Builds the picture select screen from the level name that the previous screen left in the store.
 * Start clears the container, finds that level's database and makes one tile per title. BuildTile
 * also does the counting, so the counter text is written after the loop. Each tile is named by its
 * index, and that name is how a tap on it later tells which picture was chosen. After that, Update
 * just keeps the hint balance current.
 */
#include "screens/PictureSelect.h"

#include <algorithm>
#include <vector>

#include "data/HintBalance.h"
#include "data/Keys.h"
#include "data/Levels.h"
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

// Yellow 255, 235, 4 as fractions of 255: 235 / 255 = 0.9215686 and 4 / 255 = 0.0156863.
constexpr engine::Color kSolved{1, 0.9215686f, 0.0156863f, 1};
constexpr engine::Color kFullTint{1, 1, 1, 1};
// Tiles are made here, out of sight, before the container's grid places them.
constexpr engine::Vec3 kSpawnPoint{-11, 0, 0};

void SetText(std::string_view path, const std::string& text) {
    engine::Engine& engine = engine::Engine::Current();
    engine::GameObject* object = engine.GetScene().Find(path);
    if (auto* uiText = object ? object->GetComponent<engine::UiText>() : nullptr) {
        uiText->text = text;
    } else {
        engine.GetLog().Error(std::string(path) + ": the picture select screen has no such text");
    }
}

// Returns null both when the part is missing and when it lacks the component, but logs just the
// first case. Callers must check the result.
template <class T>
T* PartComponent(engine::GameObject& tile, std::string_view path) {
    engine::GameObject* part = tile.Find(path);
    if (!part) {
        engine::Engine::Current().GetLog().Error(tile.Path() + ": the picture tile has no \"" +
                                                 std::string(path) + "\"");
    }
    return part ? part->GetComponent<T>() : nullptr;
}

}  // namespace

const engine::BehaviourClass& PictureSelect::Class() {
    static const engine::BehaviourClass kClass =
        engine::BehaviourClass::Of<PictureSelect>()
            .Action("ShowHintBalance", &PictureSelect::ShowHintBalance)
            .Action("SoundLightUp", &PictureSelect::SoundLightUp)
            .Action("SoundLightDown", &PictureSelect::SoundLightDown);
    return kClass;
}

void PictureSelect::Awake() {
    balanceText = SelectScreen::BalanceText(kHintsText);
    pictureTileTemplate = FieldTemplate("pictureTile");
}

void PictureSelect::Start() {
    engine::Engine& engine = engine::Engine::Current();
    engine::Scene& scene = engine.GetScene();
    // RefreshPics writes this key when a level is chosen, so that must have happened before this
    // screen starts.
    shownLevel = engine.Store().GetString(Keys::kSelectedLevel);

    engine::GameObject* container = scene.Find(kContainer);
    if (container) {
        // Copied first: destroying takes the objects out of the list as it is walked.
        std::vector<engine::GameObject*> leftovers;
        for (const auto& child : container->Children())
            leftovers.push_back(child.get());
        for (engine::GameObject* child : leftovers)
            scene.DestroyImmediate(*child);
    }

    LevelDatabase* database = Levels(scene).Find(shownLevel);
    levelDatabase = database ? database->HandleAs(database) : engine::Handle<LevelDatabase>();
    // In this branch no tile is built, both counts stay 0 and the counter below reads "0/0".
    if (!database || !container || !pictureTileTemplate) {
        // Only a stale store or a broken layout gets here; an empty screen with its way back
        // is all there is to show.
        engine.GetLog().Error("The picture select screen has no level \"" + shownLevel +
                              "\" to show, or no place for its tiles");
        SetText(kTitleText, "");
    } else {
        const auto language = static_cast<size_t>(CurrentLanguage());
        // The language serves as an index into the names. A level with 3 names covers languages 0
        // to 2, so language 3 gets an empty title instead of a read past the end.
        SetText(kTitleText,
                language < database->ShownNames().size() ? database->ShownNames()[language] : "");
        // The titles decide how many tiles there are. The picture and solved lists may be shorter,
        // and BuildTile checks its index against each of them.
        const int titles = static_cast<int>(database->Titles().size());
        for (int i = 0; i < titles; ++i)
            BuildTile(*database, *container, i);
    }
    // Has to follow the loop, which raises both counts. Five titles with numbers 0 and 3 solved
    // give "2/5".
    SetText(kCounterText, std::to_string(solvedTitles) + "/" + std::to_string(titleCount));
    ShowHintBalance();
}

// Makes the tile for one title and adds it to the counts. Calling it twice for the same index
// would count that title twice. The template must not be null, which Start checks first.
void PictureSelect::BuildTile(const LevelDatabase& database, engine::GameObject& container,
                              int index) {
    engine::Scene& scene = engine::Engine::Current().GetScene();
    engine::GameObject& tile =
        scene.Instantiate(*pictureTileTemplate, kSpawnPoint, {0, 0, 0}, &container);
    // Scale and position are set after the tile is attached to the container, replacing what it
    // got from the template and the spawn point.
    tile.transform.localScale = {1, 1, 1};
    tile.transform.localPosition = SelectScreen::GridCell(*this, index);

    const auto i = static_cast<size_t>(index);
    auto* preview = PartComponent<engine::UiImage>(tile, "PicsPreview");
    // A title without a picture keeps its tile with an empty preview, so later tiles do not shift
    // to other indexes.
    if (preview)
        preview->sprite = i < database.Pictures().size() ? database.Pictures()[i] : nullptr;
    // An index past the end of the solved list counts as unsolved.
    if (i < database.Solved().size() && database.Solved()[i]) {
        if (engine::GameObject* mark = tile.Find(MenuPaths::kPictureTileSolvedMark)) {
            mark->SetActive(true);
        } else {
            engine::Engine::Current().GetLog().Error(tile.Path() +
                                                     ": the picture tile has no \"SolvedPics\"");
        }
        if (auto* image = tile.GetComponent<engine::UiImage>()) image->color = kSolved;
        if (auto* frame = PartComponent<engine::UiImage>(tile, "PicsComplete"))
            frame->color = kSolved;
        // The preview is a picture, so it gets plain white, which leaves its own colours as they
        // are, and not the yellow of the tile and frame.
        if (preview) preview->color = kFullTint;
        ++solvedTitles;
    }
    ++titleCount;
    // RefreshPics::OnClickPics reads this name back as the picture's number, so it must stay the
    // bare index: tile 4 is "4".
    tile.SetName(std::to_string(index));
}

void PictureSelect::ShowHintBalance() {
    HintBalance(engine::Engine::Current().Store()).ShowIn(balanceText.Get());
}

void PictureSelect::Update() {
    ShowHintBalance();
}

void PictureSelect::SoundLightUp() {
    SoundManager::Play(Sounds::kLightUp);
}

void PictureSelect::SoundLightDown() {
    SoundManager::Play(Sounds::kLightDown);
}

}  // namespace stillframe
