// The CPU of the game's animated frames in a real window, for bench/process/frames.sh: the
// puzzle screen while the player spells the last title of the first level (a tile's fade-out
// clip runs all the time), the win popup that the solve opens through its round of fireworks,
// and the moments after its last burst, when the loop should sleep.
//
//   stillframe_animated_frames [--content DIR] [--after SECONDS] [--shots 1]
//
// Prints one line a part: "<part> frames <drawn> cpu-ms <spent> ms-per-frame <each>". Taps go
// in as the window's own mouse events, at the points a player would touch.
//
// With --shots (bench/frames/window_shots.py), it stops mid-solve and mid-fireworks twice: once
// as the window shows the frame drawn in parts since the last whole one ("shot NAME changes"),
// once after the same frame is drawn whole ("shot NAME whole"), each time waiting for a line on
// its input while the screen is read. The figures of such a run mean nothing.
#include <SDL.h>
#include <stdlib.h>
#include <time.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "app/Behaviours.h"
#include "app/GameRun.h"
#include "app/SceneDump.h"
#include "app/Settings.h"
#include "data/Keys.h"
#include "data/LevelContent.h"
#include "data/Levels.h"
#include "data/StoredBoolArray.h"
#include "engine/base/Log.h"
#include "engine/core/DrawListBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameLoop.h"
#include "engine/platform/Letterbox.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/store/KeyValueStore.h"
#include "game/PuzzleController.h"
#include "game/PuzzlePaths.h"
#include "screens/Screen.h"
#include "screens/SelectionTile.h"

namespace {

namespace fs = std::filesystem;
using stillframe::PuzzleController;

// The second of the popup's life by which its fourth burst has come (at 10 s).
constexpr double kLastBurstSeconds = 10.2;
// Frames between two letters: a fade-out clip lasts 0.25 s, so one always runs.
constexpr int kFramesPerLetter = 12;

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double WallSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The free tile of the title's next letter that has no field filled yet.
const engine::GameObject* NextTile(const PuzzleController& controller) {
    const auto& title = controller.TitleCharacters();
    const auto& fields = controller.AnswerFields();
    for (size_t i = 0; i < title.size() && i < fields.size(); ++i) {
        if (title[i] == PuzzleController::kSpace || title[i] == PuzzleController::kSlash) continue;
        if (!PuzzleController::LetterText(fields[i].Get()).empty()) continue;
        return controller.TileInPoolWith(title[i]);
    }
    return nullptr;
}

// Frames of the window's loop, counted with the CPU they took; a sleep is the loop's own wait
// on input, as FrameLoop::Run does it.
class Meter {
public:
    Meter(engine::Engine& engine, int windowWidth, int windowHeight)
        : engine_(engine), loop_(engine), width_(windowWidth), height_(windowHeight) {}

    void Begin() {
        frames_ = 0;
        sleeps_ = 0;
        cpu_ = CpuSeconds();
    }
    // One step of the loop: a frame drawn, or, once the loop has gone to sleep, a wait of at
    // most `sleepSeconds` for input, as FrameLoop::Run waits.
    bool Step(double sleepSeconds) {
        if (asleep_) {
            if (engine_.GetPlatform().WaitForInput(sleepSeconds)) {
                asleep_ = false;
                loop_.Woke();
            }
            return true;
        }
        const engine::FrameLoop::Next next = loop_.Step();
        if (next == engine::FrameLoop::Next::End) return false;
        ++frames_;
        if (next == engine::FrameLoop::Next::Sleep) {
            asleep_ = true;
            ++sleeps_;
        }
        return true;
    }
    void Report(const char* part) const {
        const double cpuMs = (CpuSeconds() - cpu_) * 1000;
        std::printf("%s frames %ld cpu-ms %.1f ms-per-frame %.3f sleeps %ld\n", part, frames_,
                    cpuMs, frames_ > 0 ? cpuMs / static_cast<double>(frames_) : 0.0, sleeps_);
        std::fflush(stdout);
    }
    // A press and a release where a player would touch the object, in window points.
    bool Tap(const engine::GameObject& object) {
        const auto point = stillframe::SceneDump::TapPoint(engine_, object);
        if (!point) return false;
        const engine::Letterbox area =
            engine::Letterbox::Fit(static_cast<float>(width_), static_cast<float>(height_));
        const int x = static_cast<int>(area.x + point->x * area.scale);
        const int y = static_cast<int>(area.y + point->y * area.scale);
        for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.button.which = 0;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = x;
            event.button.y = y;
            SDL_PushEvent(&event);
        }
        return true;
    }

private:
    engine::Engine& engine_;
    engine::FrameLoop loop_;
    int width_, height_;
    long frames_ = 0;
    long sleeps_ = 0;
    double cpu_ = 0;
    bool asleep_ = false;
};

// Stops twice for the screen to be read: the frame as it stands, then drawn whole.
class Shots {
public:
    Shots(engine::Engine& engine, bool on) : engine_(engine), on_(on) {}
    void Take(const std::string& name) {
        if (!on_) return;
        engine::DrawListBuilder builder;
        const engine::DrawList frame = builder.Build(engine_.GetScene(), engine_.GetCamera());
        engine::Platform& platform = engine_.GetPlatform();
        // The list just shown: nothing changes, nothing is drawn.
        platform.Present(frame);
        Wait(name + " changes");
        // What a window event means to the renderer: the next frame whole.
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = SDL_WINDOWEVENT_EXPOSED;
        SDL_PushEvent(&event);
        platform.Present(frame);
        Wait(name + " whole");
    }

private:
    static void Wait(const std::string& what) {
        std::printf("shot %s\n", what.c_str());
        std::fflush(stdout);
        char line[16];
        if (!std::fgets(line, sizeof line, stdin)) return;
    }
    engine::Engine& engine_;
    bool on_;
};

// The renderer SDL gave the game's window, which the environment may have chosen.
std::string RendererName() {
    for (Uint32 id = 1; id < 8; ++id) {
        SDL_Window* window = SDL_GetWindowFromID(id);
        SDL_Renderer* renderer = window ? SDL_GetRenderer(window) : nullptr;
        SDL_RendererInfo info;
        if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) return info.name;
    }
    return "unknown";
}

int Fail(const std::string& why) {
    std::fprintf(stderr, "stillframe_animated_frames: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path content = STILLFRAME_BENCH_CONTENT_DIR;
    double afterSeconds = 4;
    bool shots = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--content") == 0) content = argv[i + 1];
        if (std::strcmp(argv[i], "--after") == 0) afterSeconds = std::atof(argv[i + 1]);
        if (std::strcmp(argv[i], "--shots") == 0) shots = std::atoi(argv[i + 1]) != 0;
    }
    std::string pattern = (fs::temp_directory_path() / "stillframe-frames-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return Fail("no temp folder");
    const fs::path folder = pattern;

    engine::Log log;
    log.SetEcho(false);
    engine::SdlPlatform platform(log);
    engine::SdlWindowOptions options;
    if (!platform.Open(options)) return Fail("no window: is there a display?");
    stillframe::RegisterBehaviours();
    const stillframe::LoadedSettings settings = stillframe::LoadSettings(content / "settings.json");
    int code = 0;
    {
        stillframe::GameRun run(platform, engine::KeyValueStore::Open(folder, log), log,
                                settings.settings);
        engine::Engine& engine = run.Engine();
        engine.GetRandom().Seed(7);
        if (!run.LoadContent(content, content) ||
            !engine.LoadScreenNow(stillframe::ScreenIndex(stillframe::Screen::MainMenu))) {
            return Fail("the content did not load");
        }
        // A returning player one picture short of the first level: consent given, so the ads
        // and the banner run as in play.
        const std::string level(stillframe::LevelContent::kFirstLevel);
        auto* database = stillframe::Levels(engine.GetScene()).Find(level);
        if (!database || database->Titles().empty()) return Fail("no first level");
        std::vector<bool> solved(database->Titles().size(), true);
        const int last = static_cast<int>(solved.size()) - 1;
        solved.back() = false;
        engine.Store().SetInt(stillframe::Keys::kPrivacyAccepted, 1);
        stillframe::StoredBoolArray::Set(stillframe::Keys::SolvedFlags(level), solved);
        database->SetSolved(solved);
        engine.Store().Commit();
        if (!stillframe::SelectionTile::Select(level, last).empty() ||
            !engine.LoadScreenNow(stillframe::ScreenIndex(stillframe::Screen::Puzzle))) {
            return Fail("the puzzle did not open");
        }

        std::printf("renderer %s\n", RendererName().c_str());
        Meter meter(engine, options.width, options.height);
        for (int i = 0; i < 30; ++i)
            meter.Step(0.05);
        engine::GameObject* holder = engine.GetScene().Find("GameController");
        auto* controller = holder ? holder->GetComponent<PuzzleController>() : nullptr;
        if (!controller) return Fail("the puzzle has no controller");

        Shots shot(engine, shots);
        meter.Begin();
        const double spellStarted = WallSeconds();
        for (int frame = 0; !controller->Solved(); ++frame) {
            if (WallSeconds() - spellStarted > 60) return Fail("the title was not solved");
            // Mid-solve: a tile part way through its fade.
            if (frame == kFramesPerLetter + 5) shot.Take("solve");
            if (frame % kFramesPerLetter == 0) {
                const engine::GameObject* tile = NextTile(*controller);
                if (tile) meter.Tap(*tile);
            }
            if (!meter.Step(1.0 / 60)) return Fail("the game quit");
        }
        meter.Report("solve");

        engine::GameObject* popup =
            engine.GetScene().FindByName(stillframe::PuzzlePaths::kWinPopupCopy);
        if (!popup) return Fail("the solve opened no win popup");
        const double popupStarted = engine.Time();
        meter.Begin();
        // Sparks of the first burst in flight, then of the second, fading.
        const double shotTimes[] = {1.4, 4.3};
        size_t nextShot = 0;
        while (engine.Time() - popupStarted < kLastBurstSeconds) {
            if (!meter.Step(1.0 / 60)) return Fail("the game quit");
            if (nextShot < std::size(shotTimes) &&
                engine.Time() - popupStarted >= shotTimes[nextShot]) {
                shot.Take("fireworks-" + std::to_string(++nextShot));
            }
        }
        meter.Report("win-popup");

        // The last sparks fade and the last lead firework goes two seconds after its burst;
        // from then on a still popup should cost nothing.
        const double settleUntil = WallSeconds() + 2.5;
        while (WallSeconds() < settleUntil)
            meter.Step(settleUntil - WallSeconds());
        meter.Begin();
        const double afterUntil = WallSeconds() + afterSeconds;
        while (WallSeconds() < afterUntil)
            meter.Step(afterUntil - WallSeconds());
        meter.Report("after-last-burst");
        run.Engine().Shutdown();
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return code;
}
