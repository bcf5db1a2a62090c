#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlImages.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace stillframe {

class GameRun;
class PuzzleController;

// The game as the headless program starts it (settings, store file, services, content, the main
// menu), in a temp folder of its own that goes with it; frames at 1/60 s, taps where a player
// would touch.
class BenchGame {
public:
    static inline const std::filesystem::path kShippedContent = STILLFRAME_BENCH_CONTENT_DIR;

    explicit BenchGame(const std::filesystem::path& content = kShippedContent);
    ~BenchGame();
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    // False when the content or the store could not be had; Why() says what went wrong.
    bool Ready() const { return ready_; }
    std::string Why() const;

    engine::Engine& Engine() { return *engine_; }
    // The puzzle of that picture, as its tile opens it, settled.
    PuzzleController* OpenPuzzle(const std::string& level, int picture);
    // Taps every letter of the title but the last; the tile that solves it, or nullptr.
    engine::GameObject* SpellAllButLast(PuzzleController& controller);
    // Queues a tap at the object's tap point; the next frame takes it.
    bool QueueTap(const engine::GameObject& object);
    void Frames(int count);
    // Frames until nothing moves, at most two seconds of them.
    void Settle();

    // A folder of the temp directory, removed with everything in it when this goes.
    static std::filesystem::path MakeTempFolder(const std::string& stem);

private:
    std::filesystem::path folder_;
    engine::Log log_;
    engine::SdlImages images_;
    engine::HeadlessPlatform platform_;
    std::unique_ptr<GameRun> run_;
    // The run's engine.
    engine::Engine* engine_ = nullptr;
    bool ready_ = false;
};

}  // namespace stillframe
