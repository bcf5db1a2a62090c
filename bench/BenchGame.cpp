/*
 * Runs the real game on a headless platform for benchmarks, with a store in a temporary folder of
 * its own. The constructor brings it to a settled main menu and records whether that worked. From
 * there a caller opens a puzzle, spells its title up to the last letter and runs frames. Input is
 * only queued by a tap, so a frame must run before the game can react to it.
 */
#include "bench/BenchGame.h"

#include <stdlib.h>

#include "app/Behaviours.h"
#include "app/GameRun.h"
#include "app/SceneDump.h"
#include "app/Settings.h"
#include "data/GameSettings.h"
#include "data/Keys.h"
#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "game/PuzzleController.h"
#include "screens/Screen.h"
#include "screens/SelectionTile.h"

namespace stillframe {

namespace {

namespace fs = std::filesystem;

// Upper limit for Settle, so a screen that never goes idle cannot hang the benchmark.
constexpr int kSettleFrames = 120;

}  // namespace

// mkdtemp writes the final name over the X's in the string's own buffer, which is why pattern is
// not const. An empty path means the folder could not be made.
fs::path BenchGame::MakeTempFolder(const std::string& stem) {
    std::string pattern = (fs::temp_directory_path() / (stem + "-XXXXXX")).string();
    return mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

BenchGame::BenchGame(const fs::path& content) : folder_(MakeTempFolder("stillframe-bench")) {
    log_.SetEcho(false);
    log_.SetCapture(true);
    platform_.SetImageDecoder(&images_);
    RegisterBehaviours();

    const LoadedSettings loaded = LoadSettings(content / "settings.json");
    // As the headless program runs: no network, the services polled every frame.
    run_ = std::make_unique<GameRun>(platform_, engine::KeyValueStore::Open(folder_, log_), log_,
                                     loaded.settings);
    engine_ = &run_->Engine();
    // A fixed seed, so runs start from the same random sequence.
    engine_->GetRandom().Seed(7);
    const bool screens = run_->LoadContent(content, content);
    // A returning player's store: consent given, so the ads and the banner run as they do in
    // play.
    engine_->Store().SetInt(Keys::kPrivacyAccepted, 1);
    // The menu loads only once the content has loaded and the store is persistent.
    ready_ = screens && engine_->Store().IsPersistent() &&
             engine_->LoadScreenNow(ScreenIndex(Screen::MainMenu));
    if (ready_) Settle();
}

BenchGame::~BenchGame() {
    engine_ = nullptr;
    // The game goes before its folder, since its store was opened there.
    run_.reset();
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
}

std::string BenchGame::Why() const {
    const std::vector<std::string> errors = log_.Errors();
    return errors.empty() ? "the game did not start" : errors.front();
}

PuzzleController* BenchGame::OpenPuzzle(const std::string& level, int picture) {
    if (!SelectionTile::Select(level, picture).empty()) return nullptr;
    if (!engine_->LoadScreenNow(ScreenIndex(Screen::Puzzle))) return nullptr;
    Settle();
    engine::GameObject* holder = engine_->GetScene().Find("GameController");
    return holder ? holder->GetComponent<PuzzleController>() : nullptr;
}

// Taps every letter tile but the last and returns that one untapped, so the caller can time the
// finishing tap: for "A CAT" it taps A, C and A and returns T. Null when a tile is missing or
// cannot be tapped, or the title has no letters.
engine::GameObject* BenchGame::SpellAllButLast(PuzzleController& controller) {
    // The title's letters in order; spaces and "/" have no field, and the shipped titles have
    // no apostrophe.
    std::vector<std::string> letters;
    for (const std::string& character : controller.TitleCharacters()) {
        if (character != PuzzleController::kSpace && character != PuzzleController::kSlash)
            letters.push_back(character);
    }
    for (size_t i = 0; i < letters.size(); ++i) {
        engine::GameObject* tile = controller.TileInPoolWith(letters[i]);
        if (!tile) return nullptr;
        if (i + 1 == letters.size()) return tile;
        if (!QueueTap(*tile)) return nullptr;
        engine_->RunFrame();
    }
    return nullptr;
}

bool BenchGame::QueueTap(const engine::GameObject& object) {
    const auto point = SceneDump::TapPoint(*engine_, object);
    if (!point) return false;
    platform_.QueueTap(*point);
    return true;
}

void BenchGame::Frames(int count) {
    for (int i = 0; i < count; ++i)
        engine_->RunFrame();
}

// One frame runs before idleness is first asked about, so at most 121 run in all.
void BenchGame::Settle() {
    engine_->RunFrame();
    for (int i = 0; i < kSettleFrames && !engine_->IsIdle(); ++i)
        engine_->RunFrame();
}

}  // namespace stillframe
