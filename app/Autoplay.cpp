#include "app/Autoplay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/SceneDump.h"
#include "data/Levels.h"
#include "engine/core/Button.h"
#include "engine/core/Engine.h"
#include "engine/core/ScrollRect.h"
#include "engine/core/UiText.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/PuzzleController.h"
#include "game/PuzzlePaths.h"
#include "screens/LevelSelect.h"
#include "screens/MenuPaths.h"
#include "screens/PictureSelect.h"
#include "screens/Screen.h"
#include "services/HouseAds.h"

namespace stillframe {

namespace {

using engine::GameObject;

// Built by appending: g++ 12 warns falsely on `"\"" + text` joins.
std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '"').append(text).append(1, '"');
    return quoted;
}

bool IsSeparator(const std::string& character) {
    return character == PuzzleController::kSpace || character == PuzzleController::kSlash;
}

// "7/15" on a level tile: whether it still has titles to solve.
bool HasUnsolved(const GameObject& tile) {
    const GameObject* counter = tile.FindChild(MenuPaths::kLevelTileSolvedCount);
    const auto* text = counter ? counter->GetComponent<engine::UiText>() : nullptr;
    if (!text) return false;
    const size_t slash = text->text.find('/');
    if (slash == std::string::npos) return false;
    return text->text.substr(0, slash) != text->text.substr(slash + 1);
}

bool IsInteractable(const GameObject* object) {
    const auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
    return button && button->Enabled() && button->IsInteractable() && object->ActiveInHierarchy();
}

}  // namespace

Autoplay::Autoplay(engine::Engine& engine, engine::HeadlessPlatform& platform)
    : engine_(engine), platform_(platform) {}

int Autoplay::Run() {
    const auto started = std::chrono::steady_clock::now();
    const long framesAtStart = engine_.FrameCount();
    Settle();
    const int all = AllTitles();
    if (all == 0) return Fail("the content has no titles to play");
    const int solvedAtStart = SolvedTitles();
    int solved = solvedAtStart;
    // Flushed at once: the kill test waits for this line before it picks its moment.
    std::printf("autoplay: playing on from %d/%d titles solved\n", solved, all);
    std::fflush(stdout);
    int movesSinceSolve = 0;
    while (solved < all || engine_.GetScene().FindByName(PuzzlePaths::kWinPopupCopy)) {
        if (engine_.QuitRequested()) return Fail("the game quit before every title was solved");
        const std::string problem = Move();
        if (!problem.empty()) return Fail(problem);
        const int now = SolvedTitles();
        movesSinceSolve = now > solved ? 0 : movesSinceSolve + 1;
        solved = now;
        if (movesSinceSolve > kMovesWithoutProgress) {
            return Fail("no title solved in " + std::to_string(kMovesWithoutProgress) +
                        " moves, on screen " + std::to_string(engine_.CurrentScreen()));
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const int played = solved - solvedAtStart;
    std::printf(
        "autoplay: %d/%d titles solved; %d puzzles in %.2f s and %ld frames, %.1f puzzles per "
        "second\n",
        solved, all, played, seconds, engine_.FrameCount() - framesAtStart,
        seconds > 0 ? played / seconds : 0.0);
    engine_.Quit();
    return 0;
}

std::string Autoplay::Move() {
    // A full-screen ad covers whatever screen is under it until its close control is tapped.
    if (const GameObject* ad = engine_.GetScene().Find(HouseAds::kFullScreenName)) {
        return Tap(ad->FindChild("CloseButton"));
    }
    switch (static_cast<Screen>(engine_.CurrentScreen())) {
        case Screen::MainMenu:
            return MoveOnMainMenu();
        case Screen::LevelSelect:
            return MoveOnLevelSelect();
        case Screen::PictureSelect:
            return MoveOnPictureSelect();
        case Screen::Puzzle:
            return MoveOnPuzzle();
        default:
            return "the bot does not know screen " + std::to_string(engine_.CurrentScreen());
    }
}

std::string Autoplay::MoveOnMainMenu() {
    const GameObject* consent = engine_.GetScene().Find("MainMenu/Canvas/PopupGDPR");
    if (consent && consent->ActiveInHierarchy()) {
        return Tap("MainMenu/Canvas/PopupGDPR/PanelGDPR/ButtonAccept");
    }
    return Tap("MainMenu/Canvas/PlayButton");
}

std::string Autoplay::MoveOnLevelSelect() {
    const GameObject* container = engine_.GetScene().Find(LevelSelect::kContainer);
    const GameObject* viewport = container ? container->Parent() : nullptr;
    if (!container || !viewport) return "the level select screen shows no levels";
    const auto middle = SceneDump::TapPoint(engine_, *viewport);
    const engine::Rect view = viewport->WorldRect();
    const float reach =
        std::abs(engine_.GetCamera().WorldToScreen({view.x, view.y + view.height, 0}).y -
                 engine_.GetCamera().WorldToScreen({view.x, view.y, 0}).y) /
        2;
    for (const auto& tile : container->Children()) {
        // A locked level's button is off; a tile beyond the viewport takes no tap until it
        // scrolls in.
        const auto point = SceneDump::TapPoint(engine_, *tile);
        const bool inView = middle && point && std::abs(point->y - middle->y) < reach;
        if (inView && IsInteractable(tile.get()) && HasUnsolved(*tile)) return Tap(tile.get());
    }
    // The list has tiles only near its view, so further levels need it scrolled; slowly, so the
    // glide after the finger lifts skips no row.
    auto* scroll = viewport->GetComponent<engine::ScrollRect>();
    if (!scroll || !middle) return "no open level has a title left to solve";
    const float before = scroll->Offset();
    platform_.QueueDrag({middle->x, middle->y + reach / 2}, {middle->x, middle->y - reach / 2},
                        kScrollSteps);
    for (int i = 0; i <= kScrollSteps; ++i)
        engine_.RunFrame();
    Settle();
    if (scroll->Offset() <= before) return "no open level has a title left to solve";
    return {};
}

std::string Autoplay::MoveOnPictureSelect() {
    const GameObject* container = engine_.GetScene().Find(PictureSelect::kContainer);
    if (!container) return "the picture select screen shows no pictures";
    for (const auto& tile : container->Children()) {
        const GameObject* solvedMark = tile->FindChild(MenuPaths::kPictureTileSolvedMark);
        if (!solvedMark || !solvedMark->ActiveSelf()) return Tap(tile.get());
    }
    return Tap("PicsSelect/Canvas/TopBox/BackButton");
}

std::string Autoplay::MoveOnPuzzle() {
    if (DismissPopup()) return {};
    const GameObject* holder = engine_.GetScene().Find("GameController");
    const auto* controller = holder ? holder->GetComponent<PuzzleController>() : nullptr;
    if (!controller) return "the puzzle screen has no controller";
    if (!controller->Solved() && !controller->TitleCharacters().empty()) {
        bool letter = false;
        std::string problem = SpellNext(*controller, letter);
        if (problem.empty() || !letter) return problem;
    }
    const GameObject* back = engine_.GetScene().Find(PuzzlePaths::kBackButton);
    if (!IsInteractable(back)) return "the way back from the puzzle is closed";
    return Tap(back);
}

std::string Autoplay::SpellNext(const PuzzleController& controller, bool& letter) {
    const std::vector<std::string>& title = controller.TitleCharacters();
    const auto& fields = controller.AnswerFields();
    size_t next = title.size();
    for (size_t i = 0; i < title.size() && i < fields.size(); ++i) {
        if (IsSeparator(title[i])) continue;
        const GameObject* field = fields[i].Get();
        if (!field) return "field " + std::to_string(i + 1) + " of the title is missing";
        const std::string shown = PuzzleController::LetterText(field);
        if (shown.empty()) {
            next = std::min(next, i);
        } else if (shown != title[i]) {
            return "field " + std::to_string(i + 1) + " holds " + Quoted(shown) + ", not " +
                   Quoted(title[i]);
        }
    }
    // Every field is full and the title is right; the solve lands with the frame that follows.
    if (next == title.size()) return {};

    const std::string& wanted = title[next];
    if (const GameObject* tile = controller.TileInPoolWith(wanted)) {
        letter = true;
        return Tap(tile);
    }
    return "no free tile for " + Quoted(wanted) + ", character " + std::to_string(next + 1) +
           " of " + Quoted(controller.Title());
}

bool Autoplay::DismissPopup() {
    engine::Scene& scene = engine_.GetScene();
    // The win popup stands nearest the camera, so it is closed first.
    if (GameObject* win = scene.FindByName(PuzzlePaths::kWinPopupCopy)) {
        for (const std::string_view button :
             {PuzzlePaths::kContinueAfterGameButton, PuzzlePaths::kContinueAfterLevelButton}) {
            const GameObject* found = win->FindChild(button);
            if (found && found->ActiveInHierarchy()) return Tap(found).empty();
        }
    }
    if (GameObject* rate = scene.FindByName(PuzzlePaths::kRatePopupCopy)) {
        return Tap(rate->FindChild(PuzzlePaths::kDeclineRateButton)).empty();
    }
    if (GameObject* confirm = scene.FindByName(PuzzlePaths::kConfirmPopupCopy)) {
        return Tap(confirm->FindChild(PuzzlePaths::kConfirmNoButton)).empty();
    }
    return false;
}

std::string Autoplay::Tap(const GameObject* object) {
    if (!object) return "nothing to tap";
    const auto point = SceneDump::TapPoint(engine_, *object);
    if (!point) return Quoted(object->Path()) + " cannot be tapped";
    const bool letterTile = engine_.CurrentScreen() == ScreenIndex(Screen::Puzzle) &&
                            object->Tag() == PuzzlePaths::kLetterTileTag;
    platform_.QueueTap(*point);
    engine_.RunFrame();
    // Tiles stand still while they fade, so letters go one a frame; anything else may open a
    // screen or a popup that slides in first.
    if (!letterTile) Settle();
    return {};
}

std::string Autoplay::Tap(const std::string& path) {
    const GameObject* object = engine_.GetScene().Find(path);
    if (!object)
        return "no " + Quoted(path) + " on screen " + std::to_string(engine_.CurrentScreen());
    return Tap(object);
}

void Autoplay::Settle() {
    // Slides, fades and waits run fast-forward: a player would wait them out, and the bot has
    // no eyes to wait for. The solve, the store and every tap run as in play.
    engine_.SetTimeScale(kSettleTimeScale);
    // The frame after a screen load runs its start hooks, which may set things moving.
    engine_.RunFrame();
    for (int i = 0; i < kSettleFrames && !engine_.IsIdle() && !engine_.QuitRequested(); ++i)
        engine_.RunFrame();
    engine_.SetTimeScale(1);
}

int Autoplay::SolvedTitles() const {
    return Levels(engine_.GetScene()).SolvedAndTotal().solved;
}

int Autoplay::AllTitles() const {
    return Levels(engine_.GetScene()).SolvedAndTotal().total;
}

int Autoplay::Fail(const std::string& why) const {
    engine_.GetLog().Error("autoplay: " + why);
    return 1;
}

}  // namespace stillframe
