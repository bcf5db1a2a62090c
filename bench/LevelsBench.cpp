// How loading grows with the content: N generated levels are loaded and the level select screen
// opened on them, as a fresh start does (budget: 1,000 levels in under 50 ms, 10,000 in at most
// ten times that, at most 8 KB of heap a level). The heap counters are what the run holds
// after each step, over the level count: loaded, with the main menu placed (the fresh store's
// rows included), and with the level select open.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <memory>

#include "app/Behaviours.h"
#include "app/GameRun.h"
#include "bench/GeneratedLevels.h"
#include "data/LevelContent.h"
#include "engine/base/Log.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlImages.h"
#include "engine/store/KeyValueStore.h"
#include "screens/LevelSelect.h"
#include "screens/Screen.h"
#include "screens/SelectionTile.h"

namespace {

using Clock = std::chrono::steady_clock;

// Bytes the allocator holds for the program now.
double HeapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

void BM_LoadLevelsAndOpenLevelSelect(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const auto& levels = stillframe::GeneratedLevels::Shared(count);
    if (!levels.Ready()) {
        state.SkipWithError("the generated content cannot be written");
        return;
    }
    stillframe::RegisterBehaviours();
    engine::Log log;
    log.SetEcho(false);
    engine::SdlImages images;
    engine::HeadlessPlatform platform;
    platform.SetImageDecoder(&images);
    double loading = 0, opening = 0;
    double heapLoaded = 0, heapMenu = 0, heapOpened = 0;
    size_t tiles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh run per measurement, as a fresh process has.
        auto run = std::make_unique<stillframe::GameRun>(platform,
                                                         engine::KeyValueStore::InMemory(log), log);
        engine::Engine* engine = &run->Engine();
        const double heapBefore = HeapBytes();
        state.ResumeTiming();

        const auto start = Clock::now();
        engine::ContentLoader(*engine, levels.Folder()).Load();
        stillframe::LevelContent(*engine, levels.Folder()).Load();
        const auto loaded = Clock::now();
        // The heap is read outside the measured spans.
        state.PauseTiming();
        heapLoaded = HeapBytes() - heapBefore;
        state.ResumeTiming();
        const auto menuStart = Clock::now();
        // The main menu places the level databases; the level select screen builds its tiles
        // in its first frame.
        engine->LoadScreenNow(stillframe::ScreenIndex(stillframe::Screen::MainMenu));
        engine->RunFrame();
        const auto menuPlaced = Clock::now();
        state.PauseTiming();
        heapMenu = HeapBytes() - heapBefore;
        state.ResumeTiming();
        const auto selectStart = Clock::now();
        engine->LoadScreenNow(stillframe::ScreenIndex(stillframe::Screen::LevelSelect));
        engine->RunFrame();
        const auto opened = Clock::now();

        state.PauseTiming();
        heapOpened = HeapBytes() - heapBefore;
        loading += Milliseconds(loaded - start);
        opening += Milliseconds(menuPlaced - menuStart) + Milliseconds(opened - selectStart);
        const engine::GameObject* container =
            engine->GetScene().Find(stillframe::LevelSelect::kContainer);
        tiles = container && container->Find("Level_1_") ? container->Children().size() : 0;
        run.reset();
        state.ResumeTiming();
    }
    // Only the rows near the view have tiles, the first level's among them.
    if (tiles == 0) state.SkipWithError("the level select shows no first level");
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["load_ms"] = loading / iterations;
    state.counters["open_ms"] = opening / iterations;
    state.counters["loaded_B_per_level"] = heapLoaded / count;
    state.counters["menu_B_per_level"] = heapMenu / count;
    state.counters["opened_B_per_level"] = heapOpened / count;
    state.counters["tiles"] = static_cast<double>(tiles);
    state.SetComplexityN(count);
}
BENCHMARK(BM_LoadLevelsAndOpenLevelSelect)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
