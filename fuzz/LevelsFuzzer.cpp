// The level content loader, and the screens that read what it builds: any levels.json is loaded
// as the game loads it, then the main menu, the level select screen, the first level's picture
// select screen and its first puzzle are opened on it and drawn, and the puzzle played through
// its taps. A faulty level is an error line and lists evened out; no screen may read past them
// or crash.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "app/Behaviours.h"
#include "app/SceneDump.h"
#include "data/GameSession.h"
#include "data/LevelContent.h"
#include "data/Levels.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/DrawListBuilder.h"
#include "engine/store/KeyValueStore.h"
#include "fuzz/FuzzSupport.h"
#include "screens/SelectionTile.h"
#include "services/AdvertisingSdk.h"

namespace {

namespace fs = std::filesystem;

const fs::path kShipped = STILLFRAME_FUZZ_CONTENT_DIR;

// With two real pictures the inputs may name: pictures/a.png and pictures/b.png.
const stillframe::FuzzFolder& Folder() {
    static const stillframe::FuzzFolder folder("stillframe-fuzz-levels");
    return folder;
}

struct Game : stillframe::FuzzEngine {
    Game() { engine::ContentLoader(*engine, kShipped).Load(); }
};

// A tap where a player would touch the object, if it is still there, and its frame.
void Tap(Game& game, const engine::Handle<engine::GameObject>& handle) {
    const engine::GameObject* object = handle.Get();
    const auto point =
        object ? stillframe::SceneDump::TapPoint(*game.engine, *object) : std::nullopt;
    if (!point) return;
    game.platform.QueueTap(*point);
    game.engine->RunFrame();
}

// Every tile, then every field, then the hints, each confirmed: the board of any title, the
// faulty ones too, through the moves a player has.
void PlayThePuzzle(Game& game) {
    engine::Scene& scene = game.engine->GetScene();
    std::vector<engine::Handle<engine::GameObject>> taps;
    for (const char* tag : {"LetterButton", "AnswerButton"}) {
        for (engine::GameObject* object : scene.FindAllWithTag(tag))
            taps.push_back(object->GetHandle());
    }
    for (const auto& handle : taps)
        Tap(game, handle);
    for (const char* hint : {"Canvas/HintAddOneLetter", "Canvas/HintSolvePics"}) {
        if (engine::GameObject* control = scene.Find(hint)) Tap(game, control->GetHandle());
        if (engine::GameObject* yes = scene.FindByName("YesButton")) Tap(game, yes->GetHandle());
    }
    if (engine::GameObject* clear = scene.Find("Canvas/HintClearField")) {
        Tap(game, clear->GetHandle());
    }
}

void Open(engine::Engine& engine, int screen) {
    if (!engine.LoadScreenNow(screen)) return;
    engine.RunFrame();
    engine::DrawListBuilder().Build(engine.GetScene(), engine.GetCamera());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    stillframe::RegisterBehaviours();
    const fs::path pictures = Folder().Path() / "pictures";
    std::error_code ignored;
    fs::create_directories(pictures, ignored);
    fs::copy_file(kShipped / "pictures/level01/01.png", pictures / "a.png", ignored);
    fs::copy_file(kShipped / "pictures/level01/preview.png", pictures / "b.png", ignored);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One engine for the whole run, its screens and clips loaded once; each input starts from
    // an empty scene, an empty store and a fresh session with its own ad SDK, as a fresh
    // install does.
    static Game game;
    if (!Folder().Write("levels.json", data, size)) return 0;
    engine::Engine& engine = *game.engine;
    stillframe::GameSession session;
    stillframe::AdvertisingSdk ads;
    ads.Attach(engine);
    session.Provide(&ads);
    engine.GetScene().Clear();
    engine.Store().DeleteAll();
    game.log.Clear();

    stillframe::LevelContent(engine, Folder().Path()).Load();
    Open(engine, 0);
    Open(engine, 1);
    std::string level;
    stillframe::Levels(engine.GetScene()).ForEach([&level](const stillframe::LevelDatabase& each) {
        if (level.empty()) level = each.Name();
    });
    if (!level.empty()) {
        if (stillframe::SelectionTile::Select(level, 0).empty()) {
            Open(engine, 2);
            Open(engine, 3);
            PlayThePuzzle(game);
        }
    }
    // Before the session and the SDK go: the screens' last hooks still reach them.
    engine.GetScene().Clear();
    return 0;
}
