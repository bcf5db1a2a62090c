// The screen layout loader and what consumes its trees: any file given as a screen's layout is
// read, checked, built into the scene, run for a few frames and turned into a draw list, with
// every fault an error line and never a crash. The shipped clips and templates are loaded, so
// a layout may place them; no game behaviours are registered, so what runs is the engine's.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/content/ContentLoader.h"
#include "engine/content/ScreenLayout.h"
#include "engine/core/DrawListBuilder.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr int kFuzzScreen = 9;
constexpr int kFrames = 3;

struct Game : stillframe::FuzzEngine {
    stillframe::FuzzFolder folder{"stillframe-fuzz-layout"};

    Game() { engine::ContentLoader(*engine, STILLFRAME_FUZZ_CONTENT_DIR).Load(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Game game;
    if (!game.folder.Write("layouts/fuzz.json", data, size)) return 0;
    auto layout = std::make_shared<engine::ScreenLayout>(
        *game.engine, game.folder.Path() / "layouts/fuzz.json", "content/layouts/fuzz.json");
    game.engine->RegisterScreen(kFuzzScreen, [layout](int) { return layout->Build(); });
    if (game.engine->LoadScreenNow(kFuzzScreen)) {
        for (int i = 0; i < kFrames && !game.engine->QuitRequested(); ++i)
            game.engine->RunFrame();
        engine::DrawListBuilder().Build(game.engine->GetScene(), game.engine->GetCamera());
    }
    // Persistent roots too: every input starts from an empty scene.
    game.engine->GetScene().Clear();
    game.log.Clear();
    return 0;
}
