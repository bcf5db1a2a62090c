// Pictures in memory: the shipped 150 puzzles viewed one after another, each level's picture
// select screen first, each drawn offscreen as the window draws it. Counters: the picture cache's
// bytes at the end and at their highest, and the process's resident memory before the first picture
// and at its peak, in MB. Run it alone
// (--benchmark_filter=BM_ViewEveryPicture), so the peak is this one's.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchGame.h"
#include "data/LevelDatabase.h"
#include "data/Levels.h"
#include "engine/core/DrawListBuilder.h"
#include "engine/core/Engine.h"
#include "engine/platform/sdl/SdlOffscreen.h"
#include "screens/Screen.h"
#include "screens/SelectionTile.h"

namespace {

using stillframe::BenchGame;

double Megabytes(double bytes) {
    return bytes / (1024.0 * 1024.0);
}

// Resident memory now, from the kernel's page counts.
double ResidentBytes() {
    long pages = 0, resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * 4096.0;
}

double PeakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

void BM_ViewEveryPicture(benchmark::State& state) {
    BenchGame game;
    engine::Log log;
    engine::SdlOffscreen offscreen(log);
    if (!game.Ready() || !offscreen.Ready()) {
        state.SkipWithError(game.Ready() ? "no offscreen drawing" : game.Why().c_str());
        return;
    }
    engine::Engine& engine = game.Engine();
    std::vector<std::pair<std::string, int>> puzzles;
    stillframe::Levels(engine.GetScene()).ForEach([&](const stillframe::LevelDatabase& level) {
        for (size_t picture = 0; picture < level.Titles().size(); ++picture)
            puzzles.emplace_back(level.Record().name, static_cast<int>(picture));
    });
    const double before = ResidentBytes();
    size_t highest = 0;
    const auto draw = [&] {
        offscreen.Draw(engine::DrawListBuilder().Build(engine.GetScene(), engine.GetCamera()));
        highest = std::max(highest, engine.GetAssets().Pictures().Bytes());
    };
    for (auto _ : state) {
        for (const auto& [level, picture] : puzzles) {
            if (picture == 0) {
                stillframe::SelectionTile::Select(level, 0);
                engine.LoadScreenNow(stillframe::ScreenIndex(stillframe::Screen::PictureSelect));
                game.Settle();
                draw();
            }
            if (!game.OpenPuzzle(level, picture)) {
                state.SkipWithError(("cannot open " + level).c_str());
                return;
            }
            draw();
        }
    }
    state.counters["puzzles"] = static_cast<double>(puzzles.size());
    state.counters["cache_MB"] = Megabytes(engine.GetAssets().Pictures().Bytes());
    state.counters["cache_peak_MB"] = Megabytes(highest);
    state.counters["rss_before_MB"] = Megabytes(before);
    state.counters["rss_peak_MB"] = Megabytes(PeakResidentBytes());
}
BENCHMARK(BM_ViewEveryPicture)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
