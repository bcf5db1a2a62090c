#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "data/GameSession.h"
#include "data/GameSettings.h"
#include "engine/core/Engine.h"
#include "screens/HighContrastTheme.h"
#include "services/AdvertisingSdk.h"
#include "services/HttpFetch.h"
#include "services/PurchaseService.h"
#include "services/RemoteConfig.h"

namespace engine {
class KeyValueStore;
class Log;
class Platform;
}  // namespace engine

namespace stillframe {

// How a run reaches the remote configuration: an empty address never goes to the network.
struct RemoteConfigOptions {
    std::string url;
    HttpLimits limits;
};

// One run of the game: its session, its engine and the services it runs with, made together
// and ended together, so that whatever a behaviour reaches outlives the behaviour. The window,
// the headless runner, the browser, tests, benchmarks and fuzzers make one per game they play;
// a second one made while one runs is current until it goes.
class GameRun {
public:
    GameRun(engine::Platform& platform, std::unique_ptr<engine::KeyValueStore> store,
            engine::Log& log, GameSettings settings = {}, RemoteConfigOptions remoteConfig = {});
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    engine::Engine& Engine() { return engine_; }
    GameSession& Session() { return session_; }
    AdvertisingSdk& Advertising() { return advertising_; }
    PurchaseService& Purchases() { return purchases_; }
    RemoteConfig& RemoteConfiguration() { return remoteConfig_; }

    // The screens, templates and clips of `content`, and the "Databases" template the first
    // screen places, which gets the levels of `levels` once that screen is on the screen
    // (Engine::AfterFirstFrame). False when no screen could be read.
    bool LoadContent(const std::filesystem::path& content, const std::filesystem::path& levels);

private:
    // In this order: the session outlives the engine, whose behaviours read it to the end, and
    // the services go before the engine they are polled by.
    GameSession session_;
    engine::Engine engine_;
    AdvertisingSdk advertising_;
    RemoteConfig remoteConfig_;
    PurchaseService purchases_;
    HighContrastTheme theme_;
};

}  // namespace stillframe
