/*
 * Lists the levels in a scrolling grid with a small pool of tiles that are refilled instead of one
 * tile per level. Start collects the level handles and the overall solved count, sets how far the
 * list scrolls, and shows the first window. From then on Update works out each frame which level
 * indices are near the viewport and, when that range moves, has the tiles refilled. Filling goes
 * in a fixed order: the template's open look first, then the level's own content, then the locked
 * look over it when the overall count is too low. Tile k of the container shows level first + k of
 * the current window.
 */
#include "screens/LevelSelect.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "data/HintBalance.h"
#include "data/Keys.h"
#include "data/Levels.h"
#include "engine/core/Button.h"
#include "engine/core/Engine.h"
#include "engine/core/ScrollRect.h"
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
    // The path is relative to the tile. The lookup runs again at each fill, so a part that is
    // missing is logged again whenever its tile is refilled.
    engine::GameObject* part = tile.Find(path);
    if (!part) {
        engine::Engine::Current().GetLog().Error(tile.Path() + ": the level tile has no \"" +
                                                 std::string(path) + "\"");
    }
    return part;
}

// Null means either that the part is missing, which Part has logged, or that it lacks this
// component, which goes unlogged. Callers must test the result.
template <class T>
T* PartComponent(engine::GameObject& tile, std::string_view path) {
    engine::GameObject* part = Part(tile, path);
    return part ? part->GetComponent<T>() : nullptr;
}

void SetPartText(engine::GameObject& tile, std::string_view path, const std::string& text) {
    if (auto* uiText = PartComponent<engine::UiText>(tile, path)) uiText->text = text;
}

// Written only on a change, so the high-contrast theme does not take an unchanged colour for a
// new one.
void SetColor(engine::UiImage& image, const engine::Color& color) {
    if (!(image.color == color)) image.color = color;
}

void SetPartActive(engine::GameObject& tile, std::string_view path, bool active) {
    if (engine::GameObject* part = Part(tile, path)) part->SetActive(active);
}

}  // namespace

// The class record is built on the first call and shared afterwards. The strings are the names the
// actions are registered under, so they stay as they are when a method is renamed.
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
    // With no level database in the scene this is an empty handle.
    firstLevel = database ? database->HandleAs(database) : engine::Handle<LevelDatabase>();

    balanceText = SelectScreen::BalanceText(kHintsText);
    // Start refuses to build without this template, so it has to be set here first.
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
        // Leaving before built_ is set keeps Update from working out a window, which reads the
        // template without testing it.
        return;
    }
    // Taken before any tile is filled, because FillTile compares it with each level's threshold.
    // It is not counted again here, so the locks keep to the count found at the start.
    solvedInGame_ = levels.SolvedAndTotal().solved;
    levels.ForEach([&](LevelDatabase& level) { levels_.push_back(level.HandleAs(&level)); });
    built_ = true;
    if (!levels_.empty()) {
        auto* scroll =
            container->Parent() ? container->Parent()->GetComponent<engine::ScrollRect>() : nullptr;
        if (scroll) {
            const int last = static_cast<int>(levels_.size()) - 1;
            // The content ends at the lower edge of the last level's tile, though that tile may
            // not exist yet: the cell's centre less half a tile. With the last row at -300 and
            // tiles 80 high, that is -340.
            scroll->SetContentBottom(SelectScreen::GridCell(*this, last).y -
                                     levelTileTemplate->transform.size.y / 2);
        }
    }
    ShowWindow(*container, WindowInView(*container));
}

// Turns the viewport's world rectangle into the container's units and from that into whole rows,
// so the result follows the scroll position. The range is half open, and its first index is always
// the start of a row.
LevelSelect::Window LevelSelect::WindowInView(const engine::GameObject& container) const {
    const int count = static_cast<int>(levels_.size());
    // At least one column, since the row count below divides by it.
    const int columns = std::max(1, FieldInt("columns", 1));
    const float cellHeight = FieldFloat("cellHeight");
    const engine::GameObject* viewport = container.Parent();
    const engine::Affine2 toWorld = container.LocalToWorld();
    const float scale = toWorld.AxisScale().y;
    // Without a viewport or a grid there is no telling what is in view, so every level shows.
    if (!viewport || !(cellHeight > 0) || !(scale > 0)) return {0, count};

    // The viewport's top and bottom in the container's units; row r spans -r * cellHeight
    // either way by half a tile.
    const engine::Rect view = viewport->WorldRect();
    const float top = (view.y + view.height - toWorld.t.y) / scale;
    const float bottom = (view.y - toWorld.t.y) / scale;
    const float half = levelTileTemplate->transform.size.y / 2;
    // A row either side, so a row scrolling in is filled before it shows.
    constexpr int kMarginRows = 1;
    // Rounded up, so a last row that is partly filled counts: 10 levels in 3 columns make 4 rows.
    const int rows = (count + columns - 1) / columns;
    // Depends on the heights alone, not on the scroll position. A view 500 high with tiles 80 high
    // in cells of 100 gives ceil(580 / 100) + 1 + 2 = 9 rows.
    const int rowsInWindow =
        static_cast<int>(std::ceil((top - bottom + 2 * half) / cellHeight)) + 1 + 2 * kMarginRows;
    // The first row whose lower edge is below the top of the view. With cells of 100, a half tile
    // of 40 and top at -250, floor(210 / 100) + 1 = 3: row 2 ends at -240, just out of view, and
    // row 3 begins at -260. At the very top it gives 0, and the clamp keeps the margin row from
    // making it -1.
    const int firstInView = static_cast<int>(std::floor((-top - half) / cellHeight)) + 1;
    // The window keeps its size to the end of the list, so its tiles only change what they show.
    const int firstRow = std::clamp(firstInView - kMarginRows, 0, std::max(0, rows - rowsInWindow));
    return {firstRow * columns, std::min(count, (firstRow + rowsInWindow) * columns)};
}

// Adds tiles until the window fits and never removes one, so a smaller window leaves spares.
// Scrolling by one row shifts every index, so each tile in use takes on another level.
void LevelSelect::ShowWindow(engine::GameObject& container, Window window) {
    engine::Scene& scene = engine::Engine::Current().GetScene();
    const size_t wanted = static_cast<size_t>(window.end - window.first);
    while (container.Children().size() < wanted) {
        engine::GameObject& tile =
            scene.Instantiate(*levelTileTemplate, {0, 0, 0}, {0, 0, 0}, &container);
        tile.transform.localScale = {1, 1, 1};
    }
    // New tiles start at -1, which differs from any level index, so the loop below fills them.
    tileLevel_.resize(container.Children().size(), -1);
    for (size_t k = 0; k < container.Children().size(); ++k) {
        engine::GameObject& tile = *container.Children()[k];
        const int level = k < wanted ? window.first + static_cast<int>(k) : -1;
        // A tile that already shows this level is left alone, so its solved count and lock are not
        // read again while it stays.
        if (tileLevel_[k] == level) continue;
        tileLevel_[k] = level;
        // A level whose handle no longer resolves gets a hidden tile, just like a spare one.
        const LevelDatabase* database = level >= 0 ? levels_[level].Get() : nullptr;
        // A spare tile at the end of the list is hidden and nameless, so no path finds it.
        tile.SetActive(database != nullptr);
        if (database) {
            FillTile(tile, *database, level);
        } else {
            tile.SetName("");
        }
    }
    shown_ = window;
}

// Everything a former level may have left on the tile must be overwritten here, including with an
// empty name or no preview.
void LevelSelect::FillTile(engine::GameObject& tile, const LevelDatabase& database, int index) {
    tile.transform.localPosition = SelectScreen::GridCell(*this, index);
    ShowOpen(tile);

    const auto language = static_cast<size_t>(CurrentLanguage());
    SetPartText(tile, "NameLevel",
                language < database.ShownNames().size() ? database.ShownNames()[language] : "");
    if (auto* preview = PartComponent<engine::UiImage>(tile, "PreviewLevel")) {
        preview->sprite = database.Previews().empty() ? nullptr : database.Previews().front();
    }

    int solvedInLevel = 0;
    for (const bool solved : database.Solved())
        solvedInLevel += solved ? 1 : 0;
    const int titles = static_cast<int>(database.Titles().size());
    SetPartText(tile, MenuPaths::kLevelTileSolvedCount,
                std::to_string(solvedInLevel) + "/" + std::to_string(titles));
    // Whole percent, rounded down: 2 of 3 solved gives 66, which moves the bar 0.66 * 580 = 382.8.
    // A level without titles stays at 0 instead of dividing by zero.
    const int percent = titles > 0 ? solvedInLevel * 100 / titles : 0;
    if (engine::GameObject* progress = Part(tile, "ProgressBar/Progress")) {
        progress->transform.localPosition = {static_cast<float>(percent) / 100 * kProgressTravel, 0,
                                             0};
    }
    tile.SetName(database.Object().Name());

    // The test for titles keeps an empty level, where 0 equals 0, from turning gold.
    if (titles > 0 && solvedInLevel == titles) {
        if (auto* image = tile.GetComponent<engine::UiImage>()) SetColor(*image, kGold);
        if (auto* star = PartComponent<engine::UiImage>(tile, "StarImage")) SetColor(*star, kGold);
    }
    // Comes last so that the lock wins over gold: it repaints the tile and hides the star.
    if (solvedInGame_ < database.TitlesToUnlock()) ShowLocked(tile, database);
}

void LevelSelect::ShowOpen(engine::GameObject& tile) {
    // A tile filled before may show another level's gold or lock; the template has the open look.
    const engine::GameObject& original = *levelTileTemplate;
    const auto authoredColor = [&](std::string_view path) -> const engine::Color* {
        const engine::GameObject* part = path.empty() ? &original : original.Find(path);
        const auto* image = part ? part->GetComponent<engine::UiImage>() : nullptr;
        return image ? &image->color : nullptr;
    };
    // The empty path stands for the tile itself. These are the three images that the gold and
    // locked looks recolour.
    for (const std::string_view path : {"", "StarImage", "ObscureImage"}) {
        engine::GameObject* part = path.empty() ? &tile : Part(tile, path);
        auto* image = part ? part->GetComponent<engine::UiImage>() : nullptr;
        const engine::Color* authored = authoredColor(path);
        if (image && authored) SetColor(*image, *authored);
    }
    // Covers each part that ShowLocked switches on or off, so a part added there belongs in this
    // list too. A part the template lacks is turned off.
    for (const std::string_view path : std::initializer_list<std::string_view>{
             "Locked/LockedImage", "Locked/GuessText", "Locked/ToUnlockText",
             "Locked/YouNeedToUnlock", "Locked/MoviesText", "ProgressBar",
             MenuPaths::kLevelTileSolvedCount, "PreviewLevel", "StarImage"}) {
        const engine::GameObject* authored = original.Find(path);
        engine::GameObject* part = Part(tile, path);
        // The lock stays off on an open tile whatever the template says.
        const bool active = path != "Locked/LockedImage" && authored && authored->ActiveSelf();
        if (part && part->ActiveSelf() != active) part->SetActive(active);
    }
    auto* button = tile.GetComponent<engine::Button>();
    const auto* authoredButton = original.GetComponent<engine::Button>();
    // Undoes the disabling by ShowLocked when the tile passes from a locked level to an open one.
    if (button && authoredButton && button->Enabled() != authoredButton->Enabled())
        button->SetEnabled(authoredButton->Enabled());
}

void LevelSelect::ShowLocked(engine::GameObject& tile, const LevelDatabase& database) {
    if (auto* image = tile.GetComponent<engine::UiImage>()) SetColor(*image, kLockedTile);
    SetPartActive(tile, "Locked/GuessText", true);
    SetPartText(tile, "Locked/GuessText", Localized(Text::Guess));
    SetPartActive(tile, "Locked/ToUnlockText", true);
    SetPartText(tile, "Locked/ToUnlockText", Localized(Text::ToUnlock));
    SetPartActive(tile, "Locked/YouNeedToUnlock", true);
    // The threshold itself, not what is left to solve: with 12 solved and 20 needed it shows 20.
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
        SetColor(*shade, kLockedShade);
}

void LevelSelect::Update() {
    if (built_) {
        engine::GameObject* container = engine::Engine::Current().GetScene().Find(kContainer);
        // The empty window only stands in for a missing container; the test below then leaves the
        // tiles as they are.
        const Window window = container ? WindowInView(*container) : Window{};
        if (container && (window.first != shown_.first || window.end != shown_.end))
            ShowWindow(*container, window);
    }
    // Runs even when no levels could be built, and each frame, so the text follows the stored
    // balance.
    HintBalance(engine::Engine::Current().Store()).ShowIn(balanceText.Get());
}

void LevelSelect::SoundLightUp() {
    SoundManager::Play(Sounds::kLightUp);
}

void LevelSelect::SoundLightDown() {
    SoundManager::Play(Sounds::kLightDown);
}

}  // namespace stillframe
