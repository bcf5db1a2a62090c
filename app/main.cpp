#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/Behaviours.h"
#include "app/BrowserWish.h"
#include "app/CommandLine.h"
#include "app/ContentValidation.h"
#include "app/GameRun.h"
#include "app/Paths.h"
#include "app/PurchaseCommands.h"
#include "app/ScriptRunner.h"
#include "app/Settings.h"
#include "app/WebLoop.h"
#include "engine/base/Log.h"
#include "engine/core/DrawListBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameLoop.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlAudio.h"
#include "engine/platform/sdl/SdlImages.h"
#include "engine/platform/sdl/SdlOffscreen.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/sdl/SdlTextLayout.h"
#include "engine/store/DataFolderLock.h"
#include "engine/store/KeyValueStore.h"
#include "screens/Screen.h"
#include "screens/SelectionTile.h"
#include "services/AdvertisingSdk.h"

namespace {

using stillframe::CommandLine;

// Another font than DejaVu Sans, for languages it lacks or a look of the player's choosing.
std::filesystem::path FontFile() {
    const char* font = std::getenv("STILLFRAME_FONT");
    return font ? std::filesystem::path(font) : std::filesystem::path();
}

int Validate(const CommandLine& line) {
    engine::Log log;
    // The font the window draws with, so texts are measured as players see them.
    engine::SdlTextLayout texts(FontFile(), log);
    const engine::SdlSoundCheck sounds;
    stillframe::ValidationBackend backend;
    backend.picture = &engine::SdlImages::Problem;
    backend.sound = [&sounds](const std::filesystem::path& file) { return sounds.Problem(file); };
    if (texts.HasFont()) backend.texts = &texts;
    const stillframe::ContentReport report =
        stillframe::ValidateGameContent(line.content, line.settings, backend);
    for (const std::string& fault : report.faults)
        std::printf("%s\n", fault.c_str());
    // Without the font the texts went unmeasured, which the error log has told.
    if (!report.faults.empty() || !texts.HasFont()) return 1;
    std::printf("%s\n", report.Summary().c_str());
    return 0;
}

// The wall clock, which the process benchmark also reads when it starts the program.
long long WallClockMicroseconds() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

// `shot FILE.png`: the screen as a player sees it at that moment, drawn offscreen.
void AddShotCommand(stillframe::ScriptRunner& runner,
                    std::unique_ptr<engine::SdlOffscreen>& offscreen) {
    runner.AddCommand("shot", [&](const stillframe::ScriptLine& line) {
        stillframe::ScriptParse parse;
        std::string extension = std::filesystem::path(line.rest).extension().string();
        for (char& c : extension)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (line.rest.empty()) {
            parse.error = "shot needs a file name";
        } else if (extension != ".png") {
            parse.error = "shot writes a PNG: the file name should end in .png";
        } else {
            parse.step = [&runner, &offscreen, file = line.rest] {
                engine::Engine& engine = runner.GetEngine();
                // A screenshot is the screen's size; a new size takes a new picture.
                const engine::Vec2 screen = engine.GetPlatform().ScreenSize();
                const int width = static_cast<int>(screen.x), height = static_cast<int>(screen.y);
                if (!offscreen || offscreen->Width() != width || offscreen->Height() != height) {
                    offscreen = std::make_unique<engine::SdlOffscreen>(engine.GetLog(), FontFile(),
                                                                       width, height);
                }
                if (!offscreen->Ready()) return std::string("screenshots cannot be drawn here");
                offscreen->Draw(
                    engine::DrawListBuilder().Build(engine.GetScene(), engine.GetCamera()));
                return offscreen->SavePng(file);
            };
        }
        return parse;
    });
}

// `ad load`, `ad finish` and `ad close`: the network delivers a rewarded video and an
// interstitial at once, the video on screen plays to its end, or the player closes the ad on
// screen early; then one frame, which shows what follows.
void AddAdCommands(stillframe::ScriptRunner& runner, stillframe::AdvertisingSdk& ads) {
    runner.AddCommand("ad", [&runner, &ads](const stillframe::ScriptLine& line) {
        stillframe::ScriptParse parse;
        const std::string what = line.words.size() == 1 ? line.words[0] : "";
        if (what != "load" && what != "finish" && what != "close") {
            parse.error = "ad needs load, finish or close";
            return parse;
        }
        parse.step = [&runner, &ads, what] {
            using stillframe::AdType;
            if (what == "load") {
                if (!ads.IsStarted()) {
                    return std::string("ads have not started: no consent, or no valid key");
                }
                ads.MarkLoaded(AdType::RewardedVideo);
                ads.MarkLoaded(AdType::Interstitial);
            } else if (!(what == "finish" ? ads.FinishShownVideo() : ads.CloseShownVideo())) {
                return std::string("no ad is on the screen");
            }
            runner.RunFrames(1);
            return std::string();
        };
        return parse;
    });
}

// A second copy on a data folder in use stops with this code, in a window and headless alike.
constexpr int kFolderInUseExit = 2;

// The window's last words when the game cannot run: a text on the screen until the player
// taps, presses back or closes the window.
void ShowUntilDismissed(engine::Platform& platform, const std::string& text) {
    engine::DrawList frame;
    frame.clear = {0.08f, 0.08f, 0.1f, 1};
    engine::DrawItem item;
    item.kind = engine::DrawKind::Text;
    item.rect = {60, 760, 960, 400};
    item.text = text;
    item.fontSize = 52;
    frame.items.push_back(item);
    engine::InputState input;
    while (!platform.CloseRequested()) {
        platform.Present(frame);
        platform.WaitForInput(1.0);
        input.BeginFrame();
        platform.PollInput(input);
        input.TrackDrag();
        if (input.Tapped() || input.backPressed) return;
    }
}

// In a browser every function is compiled as it is first called, and SQLite's would be most of
// what the first frame waits for: there the store answers the first screen from the snapshot it
// keeps and opens its file after the first frame. Elsewhere a kill could come between the
// file's commit and the snapshot's, so the file opens at once.
std::unique_ptr<engine::KeyValueStore> OpenStore(const std::filesystem::path& folder,
                                                 engine::Log& log) {
#ifdef __EMSCRIPTEN__
    return engine::KeyValueStore::OpenLater(folder, log);
#else
    return engine::KeyValueStore::Open(folder, log);
#endif
}

// Settings, the store, the content and the first screen, the same for a window and a script;
// then `play` runs the game. 1 when it cannot start, kFolderInUseExit when another copy plays
// on the same data folder.
int RunGame(const CommandLine& line, engine::Log& log, engine::Platform& platform,
            const std::function<int(stillframe::GameRun&)>& play) {
    // Held to the end of the run, before the store opens: a second copy would keep a balance
    // of its own and write it over this one's.
    const engine::DataFolderLock lock(line.dataDir);
    if (lock.Result() == engine::DataFolderLock::State::InUse) {
        log.Error("The data folder " + line.dataDir.string() +
                  " is in use by another copy of the game; this one quits");
        if (platform.Draws()) {
            ShowUntilDismissed(platform,
                               "The game is already running\non this data folder.\n\n"
                               "Close the other copy first.");
        }
        return kFolderInUseExit;
    }
    if (!lock.Reason().empty()) {
        log.Error("Cannot lock the data folder " + line.dataDir.string() + " (" + lock.Reason() +
                  "); another copy of the game started on it could write over this one's progress");
    }
    const stillframe::LoadedSettings loaded = stillframe::LoadSettings(line.settings);
    for (const std::string& error : loaded.errors)
        log.Error(error);
    const stillframe::GameSettings& settings = loaded.settings;
    // A script never goes to the network, so it plays the same everywhere: its remote
    // configuration comes from the cache or the defaults.
    stillframe::RemoteConfigOptions remoteConfig;
    if (line.mode != stillframe::Mode::Headless) remoteConfig.url = settings.remoteConfigUrl;
    stillframe::GameRun run(platform, OpenStore(line.dataDir, log), log, settings, remoteConfig);
    stillframe::MarkStartStage("store");
    engine::Engine& engine = run.Engine();
    engine.GetRandom().Seed(stillframe::StartSeed(line));
    // Before the first screen, whose look and motion already follow it.
    run.Session().SetWish(stillframe::ReadBrowserWish());
    // With the "Databases" template that the first screen places.
    const bool contentLoaded = run.LoadContent(line.content, line.content);
    stillframe::MarkStartStage("content");
    if (!contentLoaded ||
        !engine.LoadScreenNow(stillframe::ScreenIndex(stillframe::Screen::MainMenu))) {
        log.Error("The game cannot start: no first screen in " + line.content.string());
        return 1;
    }
    stillframe::MarkStartStage("menu");
    const int code = play(run);
    engine.Shutdown();
    return code;
}

int RunHeadless(const CommandLine& line) {
    engine::Log log;
    // Pictures get their real pixels, so screenshots show them.
    engine::SdlImages images;
    engine::HeadlessPlatform platform;
    platform.SetImageDecoder(&images);
    if (line.screen) {
        platform.SetScreenSize(
            {static_cast<float>(line.screen->width), static_cast<float>(line.screen->height)});
    }
    std::unique_ptr<engine::SdlOffscreen> offscreen;
    return RunGame(line, log, platform, [&](stillframe::GameRun& run) {
        engine::Engine& engine = run.Engine();
        if (line.autoplay) return stillframe::Autoplay(engine, platform).Run();
        stillframe::ScriptHooks hooks;
        hooks.onSelect = [](const std::string& level, int picture) {
            return stillframe::SelectionTile::Select(level, picture);
        };
        stillframe::ScriptRunner runner(engine, platform, std::move(hooks));
        AddShotCommand(runner, offscreen);
        stillframe::AddPurchaseCommands(runner, run.Purchases());
        AddAdCommands(runner, run.Advertising());
        return runner.Run(line.script);
    });
}

int RunWindow(const CommandLine& line) {
    engine::Log log;
    engine::SdlPlatform platform(log);
    engine::SdlWindowOptions options;
    options.fontFile = FontFile();
    if (line.screen) {
        options.width = line.screen->width;
        options.height = line.screen->height;
    }
    stillframe::MarkStartStage("main");
    const bool opened = platform.Open(options);
    stillframe::MarkStartStage("window");
    if (!opened) {
        log.Error("Without a display the game plays scripts: stillframe --headless --script FILE");
        return 1;
    }
    return RunGame(line, log, platform, [&line](stillframe::GameRun& run) {
        engine::Engine& engine = run.Engine();
        if (line.quitAfterFirstFrame) {
            // The frame the loop would draw first, and out: start-up as a benchmark sees it.
            engine::FrameLoop(engine).Step();
            std::printf("first frame drawn at %lld us\n", WallClockMicroseconds());
            return 0;
        }
#ifdef __EMSCRIPTEN__
        stillframe::WebLoop::Run(engine);
#else
        engine::FrameLoop::Run(engine);
#endif
        return 0;
    });
}

}  // namespace

int main(int argc, char** argv) {
    const stillframe::ParsedCommandLine parsed =
        stillframe::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.commandLine) {
        std::fprintf(stderr, "stillframe: %s\n%s", parsed.error.c_str(),
                     stillframe::UsageText().c_str());
        return 2;
    }
    CommandLine line = *parsed.commandLine;
    if (line.content.empty()) line.content = stillframe::DefaultContentFolder();
    if (line.dataDir.empty()) line.dataDir = stillframe::DefaultDataFolder();
    if (line.settings.empty()) line.settings = line.content / "settings.json";
    stillframe::RegisterBehaviours();

    switch (line.mode) {
        case stillframe::Mode::Help:
            std::printf("%s", stillframe::UsageText().c_str());
            return 0;
        case stillframe::Mode::Version:
            std::printf("stillframe %s\n", STILLFRAME_VERSION);
            return 0;
        case stillframe::Mode::Validate:
            return Validate(line);
        case stillframe::Mode::Headless:
            return RunHeadless(line);
        case stillframe::Mode::Play:
            break;
    }
    return RunWindow(line);
}
