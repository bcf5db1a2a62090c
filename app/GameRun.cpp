#include "app/GameRun.h"

#include <utility>

#include "data/LevelContent.h"
#include "engine/content/ContentLoader.h"
#include "engine/store/KeyValueStore.h"

namespace stillframe {

GameRun::GameRun(engine::Platform& platform, std::unique_ptr<engine::KeyValueStore> store,
                 engine::Log& log, GameSettings settings, RemoteConfigOptions remoteConfig)
    : session_(std::move(settings)),
      engine_(platform, std::move(store), log),
      remoteConfig_(engine_, std::move(remoteConfig.url), remoteConfig.limits),
      purchases_(engine_, session_.Settings().prices),
      theme_(engine_) {
    advertising_.Attach(engine_);
    advertising_.SetInterstitialPacing(session_.Settings().interstitialGraceSeconds,
                                       session_.Settings().interstitialMinSeconds);
    session_.Provide(&advertising_);
    session_.Provide(&remoteConfig_);
    session_.Provide(&purchases_);
    session_.Provide(&theme_);
}

GameRun::~GameRun() {
    // The screens' last hooks still reach the services; after this nothing of the game runs.
    engine_.GetScene().Clear();
    session_.Provide<AdvertisingSdk>(nullptr);
    session_.Provide<RemoteConfig>(nullptr);
    session_.Provide<PurchaseService>(nullptr);
    session_.Provide<HighContrastTheme>(nullptr);
}

bool GameRun::LoadContent(const std::filesystem::path& content,
                          const std::filesystem::path& levels) {
    engine::ContentLoader loader(engine_, content);
    const bool screens = loader.Load();
    // The main menu shows none of the levels: they are read once it is on the screen.
    LevelContent(engine_, levels).AddTemplateAwaitingLevels();
    engine_.AfterFirstFrame([&engine = engine_, levels] { LevelContent(engine, levels).Load(); });
    return screens;
}

}  // namespace stillframe
