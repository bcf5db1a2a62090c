#include "data/Keys.h"
#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "game/PuzzleController.h"
#include "screens/CurrentSelection.h"

namespace stillframe {

namespace {

constexpr int kPictureSelectScreen = 2;
constexpr int kPuzzleScreen = 3;

void ShowInterstitialIfLoaded() {
    AdvertisingSdk& ads = AdvertisingSdk::Instance();
    if (ads.IsLoaded(AdType::Interstitial)) ads.Show(AdType::Interstitial);
}

}  // namespace

void PuzzleController::NextPicture() {
    const LevelDatabase* database = level_.Get();
    const int titles = database ? static_cast<int>(database->Titles().size()) : 0;
    engine::Engine& engine = engine::Engine::Current();
    if (CurrentSelection::picture + 1 < titles) {
        ++CurrentSelection::picture;
        engine.LoadScreen(kPuzzleScreen);
    } else if (engine.Store().HasKey(Keys::LevelCompleted(LevelName()))) {
        engine.LoadScreen(kPictureSelectScreen);
    } else {
        ShowInterstitialIfLoaded();
    }
}

void PuzzleController::PreviousPicture() {
    const LevelDatabase* database = level_.Get();
    const int titles = database ? static_cast<int>(database->Titles().size()) : 0;
    // The arrow is hidden at the first picture; the bound keeps any other caller off -1 too.
    if (CurrentSelection::picture > 0 && CurrentSelection::picture + 1 <= titles) {
        --CurrentSelection::picture;
        engine::Engine::Current().LoadScreen(kPuzzleScreen);
    }
}

void PuzzleController::NextLevel() {
    ShowInterstitialIfLoaded();
}

void PuzzleController::SoundLightUp() {
    PlaySound("Light Up");
}

void PuzzleController::SoundLightDown() {
    PlaySound("Light Down");
}

void PuzzleController::SoundLightSwitch() {
    PlaySound("Light Switch");
}

void PuzzleController::OnInterstitialLoaded(bool) {
    Log("Interstitial loaded");
}

void PuzzleController::OnInterstitialFailedToLoad() {
    Log("Interstitial failed");
}

void PuzzleController::OnInterstitialShowFailed() {
    Log("Interstitial show failed");
}

void PuzzleController::OnInterstitialShown() {
    Log("Interstitial opened");
}

void PuzzleController::OnInterstitialClosed() {
    Log("Interstitial closed");
}

void PuzzleController::OnInterstitialClicked() {
    Log("Interstitial clicked");
}

void PuzzleController::OnInterstitialExpired() {
    Log("Interstitial expired");
}

}  // namespace stillframe
