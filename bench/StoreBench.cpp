/*
 * Times the key-value store: a frame's writes with their commit, a thousand reads, the opening of
 * a finished game's store, and SQLite's own checks on that file. Two fixtures fill a store in a
 * temp folder before the timed loops begin. FilledStore keeps its store open for the loops to use,
 * while ReturningPlayer closes it again, so that the benchmarks open the file themselves. Each
 * fixture's Ready() tells whether there is a persistent store to measure.
 */
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/Keys.h"
#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

// Shared by the filling and the reading loop, which also agree that even numbers hold integers and
// odd ones strings; change both together.
constexpr int kKeys = 1000;

// A store the size of a well-played game's, in a temp folder removed afterwards.
class FilledStore {
public:
    FilledStore() {
        // mkdtemp writes the folder's real name over the six X's, so it needs a string it can
        // modify. When it fails, folder_ stays empty.
        std::string pattern = (fs::temp_directory_path() / "stillframe-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) folder_ = pattern;
        log_.SetEcho(false);
        store_ = engine::KeyValueStore::Open(folder_, log_);
        // For example, 6 stores level.6.stars = 2 and 7 stores level.7.answer = "answer number 7".
        // keys_ takes the same names in the same order, so keys_[i] has the type that i's parity
        // says.
        for (int i = 0; i < kKeys; ++i) {
            const std::string key = "level." + std::to_string(i);
            if (i % 2 == 0) {
                store_->SetInt(key + ".stars", i % 4);
            } else {
                store_->SetString(key + ".answer", "answer number " + std::to_string(i));
            }
            keys_.push_back(key + (i % 2 == 0 ? ".stars" : ".answer"));
        }
        store_->Commit();
    }
    ~FilledStore() {
        // Members are destroyed only after this body, so without the reset the store would still
        // be open while its folder is removed.
        store_.reset();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    engine::KeyValueStore& Store() { return *store_; }
    const std::vector<std::string>& Keys() const { return keys_; }
    bool Ready() const { return store_->IsPersistent(); }

private:
    fs::path folder_;
    engine::Log log_;
    std::unique_ptr<engine::KeyValueStore> store_;
    std::vector<std::string> keys_;
};

void BM_CommitFrameOf20Writes(benchmark::State& state) {
    FilledStore filled;
    if (!filled.Ready()) {
        state.SkipWithError("cannot write the store in the temp folder");
        return;
    }
    engine::KeyValueStore& store = filled.Store();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        // 15 integers and 5 strings make the 20 writes, followed by one commit. The frame number
        // goes into the values, so every write changes its row (frame.int.3 is 4 in frame 1 and 5
        // in frame 2), and the keys repeat, so the store does not grow with the iterations.
        for (int i = 0; i < 15; ++i)
            store.SetInt("frame.int." + std::to_string(i), frame + i);
        for (int i = 0; i < 5; ++i) {
            store.SetString("frame.text." + std::to_string(i), "frame " + std::to_string(frame));
        }
        if (!store.Commit()) state.SkipWithError("commit refused");
    }
}
BENCHMARK(BM_CommitFrameOf20Writes);

// One iteration is a pass over all the keys, so the reported time is for 1000 reads, half of them
// integers and half strings. DoNotOptimize keeps the compiler from dropping reads whose results go
// unused.
void BM_Read1000(benchmark::State& state) {
    FilledStore filled;
    const engine::KeyValueStore& store = filled.Store();
    const std::vector<std::string>& keys = filled.Keys();
    for (auto _ : state) {
        for (int i = 0; i < kKeys; ++i) {
            if (i % 2 == 0) {
                benchmark::DoNotOptimize(store.GetInt(keys[i]));
            } else {
                benchmark::DoNotOptimize(store.GetString(keys[i]));
            }
        }
    }
}
BENCHMARK(BM_Read1000);

// The store of a player who has solved every title of the shipped levels, as the game writes
// it (185 rows), or of a game `copies` times as large (8: about 1,500 keys).
class ReturningPlayer {
public:
    // Each level takes one row for the length, one for each title and two more: 18 for 15 titles.
    // Ten such levels and the five single settings give 185 rows, and eight copies give 8 × 180 +
    // 5 = 1445. An early return leaves ready_ false.
    explicit ReturningPlayer(int copies) {
        std::string pattern = (fs::temp_directory_path() / "stillframe-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) folder_ = pattern;
        log_.SetEcho(false);
        std::ifstream in(fs::path(STILLFRAME_BENCH_CONTENT_DIR) / "levels.json");
        const nlohmann::json levels = nlohmann::json::parse(in, nullptr, false);
        if (folder_.empty() || !levels.contains("levels")) return;
        namespace Keys = stillframe::Keys;
        // A local, so the store is closed when the constructor ends and the benchmarks find a file
        // that this object no longer holds open.
        auto store = engine::KeyValueStore::Open(folder_, log_);
        store->SetInt(Keys::kHintBalance, 160);
        store->SetString(Keys::kLanguage, "English");
        store->SetInt(Keys::kPrivacyAccepted, 1);
        store->SetInt(Keys::kGameWon, 1);
        for (int copy = 0; copy < copies; ++copy) {
            for (const auto& level : levels["levels"]) {
                // The first copy keeps the shipped names; later ones add their number, so copy 1
                // of Level_1_ is Level_1_1_ and its rows do not overwrite the first copy's.
                const std::string name = level["name"].get<std::string>() +
                                         (copy == 0 ? "" : std::to_string(copy) + "_");
                const std::string flags = Keys::SolvedFlags(name);
                const int titles = static_cast<int>(level["words_List"].size());
                store->SetInt(Keys::BoolArrayLength(flags), titles);
                for (int i = 0; i < titles; ++i)
                    store->SetInt(Keys::Bool(Keys::BoolArrayElement(flags, i)), 1);
                store->SetInt(Keys::LevelCompleted(name), 1);
                store->SetInt("firstTimeToPlay" + name, 1);
            }
        }
        store->SetString(Keys::kSelectedLevel, "Level_10_");
        ready_ = store->Commit() && store->IsPersistent();
    }
    ~ReturningPlayer() {
        std::error_code ignored;
        if (!folder_.empty()) fs::remove_all(folder_, ignored);
    }

    bool Ready() const { return ready_; }
    const fs::path& Folder() const { return folder_; }
    engine::Log& GetLog() { return log_; }

private:
    fs::path folder_;
    engine::Log log_;
    bool ready_ = false;
};

// The whole open a start pays: lock-free file checks, the integrity check, the load.
void BM_OpenReturningPlayer(benchmark::State& state) {
    ReturningPlayer player(static_cast<int>(state.range(0)));
    if (!player.Ready()) {
        state.SkipWithError("cannot write the store in the temp folder");
        return;
    }
    for (auto _ : state) {
        // The store is destroyed at the end of each iteration, so closing it is part of the
        // measured time and every open starts anew from the file.
        auto store = engine::KeyValueStore::Open(player.Folder(), player.GetLog());
        benchmark::DoNotOptimize(store->GetInt("hintsPlayer"));
    }
}
BENCHMARK(BM_OpenReturningPlayer)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

// The check alone, the full one the open runs and the quick one it replaced, on the same file.
void RunCheck(benchmark::State& state, const char* pragma) {
    ReturningPlayer player(static_cast<int>(state.range(0)));
    sqlite3* db = nullptr;
    const std::string file = (player.Folder() / "prefs.sqlite").string();
    // Ready() is tested first, so nothing is opened for a player that could not be written. Any
    // result but SQLITE_OK, which is 0, counts as a failure; read-only mode also keeps SQLite from
    // creating a missing file.
    if (!player.Ready() || sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr)) {
        state.SkipWithError("no store to check");
        // SQLite usually hands out a handle even when opening fails, and it has to be closed;
        // closing a null one does nothing.
        sqlite3_close(db);
        return;
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(file));
    for (auto _ : state) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, pragma, -1, &statement, nullptr);
        // The check does its work as it is stepped. Its rows are dropped unread: only the time
        // counts here, not the verdict.
        while (sqlite3_step(statement) == SQLITE_ROW) {
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
}

void BM_IntegrityCheck(benchmark::State& state) {
    // The 1 limits the report to one problem; a sound file is still read through to its end.
    RunCheck(state, "PRAGMA integrity_check(1)");
}
BENCHMARK(BM_IntegrityCheck)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

void BM_QuickCheck(benchmark::State& state) {
    // Leaves out matching index entries against their tables, which the full check does; the gap
    // between the two benchmarks is the price of that.
    RunCheck(state, "PRAGMA quick_check(1)");
}
BENCHMARK(BM_QuickCheck)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace
