// An animated frame's work before the renderer: the engine's frame and the draw list built
// from the scene, for the win popup with fireworks in flight, with the shipped levels and with
// ten thousand generated ones (each level's database is an object of the scene). bench/process/
// frames.sh measures the whole frame in a window; this is the part that is ours alone.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/BenchGame.h"
#include "bench/GeneratedLevels.h"
#include "data/Keys.h"
#include "data/LevelContent.h"
#include "data/Levels.h"
#include "data/StoredBoolArray.h"
#include "engine/core/DrawListBuilder.h"
#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "game/PuzzleController.h"
#include "game/PuzzlePaths.h"
#include "game/WinPopup.h"

namespace {

using stillframe::BenchGame;

// 0: the shipped content.
std::filesystem::path ContentOf(int levels) {
    if (levels == 0) return BenchGame::kShippedContent;
    const auto& generated = stillframe::GeneratedLevels::Shared(levels);
    return generated.Ready() ? generated.Folder() : std::filesystem::path();
}

void BM_WinPopupFrame(benchmark::State& state) {
    const std::filesystem::path content = ContentOf(static_cast<int>(state.range(0)));
    if (content.empty()) {
        state.SkipWithError("the generated content cannot be written");
        return;
    }
    BenchGame game(content);
    if (!game.Ready()) {
        state.SkipWithError(game.Why().c_str());
        return;
    }
    engine::Engine& engine = game.Engine();
    const std::string level(stillframe::LevelContent::kFirstLevel);
    auto* database = stillframe::Levels(engine.GetScene()).Find(level);
    if (!database || database->Titles().empty()) {
        state.SkipWithError("no first level");
        return;
    }
    // The level's last picture left to solve, so its solve opens the win popup.
    std::vector<bool> solved(database->Titles().size(), true);
    solved.back() = false;
    stillframe::StoredBoolArray::Set(stillframe::Keys::SolvedFlags(level), solved);
    database->SetSolved(solved);
    auto* controller = game.OpenPuzzle(level, static_cast<int>(solved.size()) - 1);
    engine::GameObject* last = controller ? game.SpellAllButLast(*controller) : nullptr;
    if (!last || !game.QueueTap(*last)) {
        state.SkipWithError("the title cannot be spelled");
        return;
    }
    engine.RunFrame();
    engine::GameObject* popup =
        engine.GetScene().FindByName(stillframe::PuzzlePaths::kWinPopupCopy);
    auto* fireworks = popup ? popup->GetComponent<stillframe::WinPopup>() : nullptr;
    if (!fireworks) {
        state.SkipWithError("the solve opened no win popup");
        return;
    }
    engine::DrawListBuilder builder;
    size_t items = 0;
    long frame = 0;
    for (auto _ : state) {
        // A burst every second, in turn at the four places, so sparks are always in flight.
        if (frame++ % 60 == 0) fireworks->Fire(static_cast<int>(frame / 60 % 4) + 1);
        engine.RunFrame();
        items += builder.Build(engine.GetScene(), engine.GetCamera()).items.size();
    }
    state.counters["items"] =
        benchmark::Counter(static_cast<double>(items), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WinPopupFrame)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
