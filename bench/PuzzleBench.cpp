// The puzzle screen's budget: one frame's logic under 0.2 ms, a solve committed under 1 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/BenchGame.h"
#include "data/Keys.h"
#include "data/LevelContent.h"
#include "data/Levels.h"
#include "data/StoredBoolArray.h"
#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "game/PuzzleController.h"
#include "screens/Screen.h"

namespace {

using stillframe::BenchGame;
using stillframe::PuzzleController;

const std::string kLevel(stillframe::LevelContent::kFirstLevel);

// A loaded puzzle with nothing to do: the frame every still moment of play costs.
void BM_PuzzleFrame(benchmark::State& state) {
    BenchGame game;
    if (!game.Ready() || !game.OpenPuzzle(kLevel, 0)) {
        state.SkipWithError(game.Why().c_str());
        return;
    }
    engine::Engine& engine = game.Engine();
    for (auto _ : state)
        engine.RunFrame();
}
BENCHMARK(BM_PuzzleFrame)->Unit(benchmark::kMicrosecond);

// Loading screen 3 for a selection, and the frame that starts it: what a picture tile's tap
// costs before the board shows.
void BM_BuildPuzzle(benchmark::State& state) {
    BenchGame game;
    if (!game.Ready() || !game.OpenPuzzle(kLevel, 0)) {
        state.SkipWithError(game.Why().c_str());
        return;
    }
    engine::Engine& engine = game.Engine();
    for (auto _ : state) {
        engine.LoadScreenNow(stillframe::ScreenIndex(stillframe::Screen::Puzzle));
        engine.RunFrame();
    }
}
BENCHMARK(BM_BuildPuzzle)->Unit(benchmark::kMicrosecond);

// The frame that taps the last tile of a nearly solved title: the answer check, the reward, the
// solved flags and the store's commit of all of it. Argument 1: the title that completes its
// level, which also stores the level and opens the win popup.
void BM_SolveCommit(benchmark::State& state) {
    const bool completesLevel = state.range(0) == 1;
    BenchGame game;
    if (!game.Ready()) {
        state.SkipWithError(game.Why().c_str());
        return;
    }
    engine::Engine& engine = game.Engine();
    auto* database = stillframe::Levels(engine.GetScene()).Find(kLevel);
    if (!database) {
        state.SkipWithError("no first level");
        return;
    }
    const int picture = 0;
    const std::string flags = stillframe::Keys::SolvedFlags(kLevel);
    for (auto _ : state) {
        state.PauseTiming();
        // The same title unsolved again, and, for a completing solve, the rest of the level
        // solved, as the store would hold them; the level is not yet stored as completed.
        std::vector<bool> solved(database->Titles().size(), completesLevel);
        solved[picture] = false;
        database->SetSolved(solved);
        engine.Store().DeleteAll();
        stillframe::StoredBoolArray::Set(flags, solved);
        engine.Store().Commit();
        PuzzleController* controller = game.OpenPuzzle(kLevel, picture);
        engine::GameObject* last = controller ? game.SpellAllButLast(*controller) : nullptr;
        if (!last || !game.QueueTap(*last)) {
            state.SkipWithError("the title cannot be spelled");
            break;
        }
        state.ResumeTiming();
        engine.RunFrame();
        state.PauseTiming();
        if (!controller->Solved()) {
            state.SkipWithError("the last tile did not solve the title");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SolveCommit)->Arg(0)->Arg(1)->ArgName("completesLevel")->Unit(benchmark::kMicrosecond);

}  // namespace
