#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 1000;

// A store the size of a well-played game's, in a temp folder removed afterwards.
class FilledStore {
public:
    FilledStore() {
        std::string pattern = (fs::temp_directory_path() / "stillframe-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) folder_ = pattern;
        log_.SetEcho(false);
        store_ = engine::KeyValueStore::Open(folder_, log_);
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
        for (int i = 0; i < 15; ++i)
            store.SetInt("frame.int." + std::to_string(i), frame + i);
        for (int i = 0; i < 5; ++i) {
            store.SetString("frame.text." + std::to_string(i), "frame " + std::to_string(frame));
        }
        if (!store.Commit()) state.SkipWithError("commit refused");
    }
}
BENCHMARK(BM_CommitFrameOf20Writes);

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

}  // namespace
