#include "data/Keys.h"
#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameController.h"
#include "screens/RefreshPics.h"

namespace stillframe {

namespace {

constexpr int kPictureSelectScreen = 2;
constexpr int kPuzzleScreen = 3;

void ShowInterstitialIfLoaded() {
    AdvertisingSdk& ads = AdvertisingSdk::Instance();
    if (ads.IsLoaded(AdType::Interstitial)) ads.Show(AdType::Interstitial);
}

}  // namespace

void GameController::NextPics() {
    const WordsDatabase* database = wordDB.Get();
    const int titles = database ? static_cast<int>(database->words_List.size()) : 0;
    engine::Engine& engine = engine::Engine::Current();
    if (RefreshPics::picsSelected + 1 < titles) {
        ++RefreshPics::picsSelected;
        engine.LoadScreen(kPuzzleScreen);
    } else if (engine.Store().HasKey(Keys::LevelCompleted(LevelName()))) {
        engine.LoadScreen(kPictureSelectScreen);
    } else {
        ShowInterstitialIfLoaded();
    }
}

void GameController::PreviousPics() {
    const WordsDatabase* database = wordDB.Get();
    const int titles = database ? static_cast<int>(database->words_List.size()) : 0;
    // The arrow is hidden at the first picture; the bound keeps any other caller off -1 too.
    if (RefreshPics::picsSelected > 0 && RefreshPics::picsSelected + 1 <= titles) {
        --RefreshPics::picsSelected;
        engine::Engine::Current().LoadScreen(kPuzzleScreen);
    }
}

void GameController::NextLevel() {
    ShowInterstitialIfLoaded();
}

void GameController::SoundLightUp() {
    PlaySound("Light Up");
}

void GameController::SoundLightDown() {
    PlaySound("Light Down");
}

void GameController::SoundSwitch() {
    PlaySound("Light Switch");
}

void GameController::OnInterstitialLoaded(bool) {
    Log("Interstitial loaded");
}

void GameController::OnInterstitialFailedToLoad() {
    Log("Interstitial failed");
}

void GameController::OnInterstitialShowFailed() {
    Log("Interstitial show failed");
}

void GameController::OnInterstitialShown() {
    Log("Interstitial opened");
}

void GameController::OnInterstitialClosed() {
    Log("Interstitial closed");
}

void GameController::OnInterstitialClicked() {
    Log("Interstitial clicked");
}

void GameController::OnInterstitialExpired() {
    Log("Interstitial expired");
}

}  // namespace stillframe
