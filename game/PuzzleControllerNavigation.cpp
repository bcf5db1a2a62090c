/*
 * Steps between the pictures of a level, offers interstitials and plays the light sounds. A step
 * only changes the picture in the shared selection and loads a screen; the board is not patched in
 * place, since Awake reads the selection and builds everything from it. That is why the selection
 * has to change before the load is asked for.
 */
#include "data/AdChecks.h"
#include "data/Keys.h"
#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "game/PuzzleController.h"
#include "screens/Screen.h"
#include "sound/SoundNames.h"

namespace stillframe {

namespace {

void ShowInterstitialIfLoaded() {
    // An SDK started before a reset keeps running; without consent it shows nothing here.
    if (!engine::Engine::Current().Store().HasKey(Keys::kPrivacyAccepted)) return;
    AdvertisingSdk* ads = GameSession::Current().Find<AdvertisingSdk>();
    if (ads && !AdsRemoved(engine::Engine::Current().Store()) &&
        ads->IsLoaded(AdType::Interstitial))
        ads->Show(AdType::Interstitial);
}

}  // namespace

void PuzzleController::NextPicture() {
    const LevelDatabase* database = level_.Get();
    const int titles = database ? static_cast<int>(database->Titles().size()) : 0;
    engine::Engine& engine = engine::Engine::Current();
    // With 15 titles, picture 13 steps to 14 and reloads; at 14 the test 15 < 15 fails, so the
    // level's completed key decides between the picture list and an ad. Without a database titles
    // is 0, so picture 0 does not step either.
    if (Selection().picture + 1 < titles) {
        ++Selection().picture;
        engine.LoadScreen(ScreenIndex(Screen::Puzzle));
    } else if (engine.Store().HasKey(Keys::LevelCompleted(LevelName()))) {
        engine.LoadScreen(ScreenIndex(Screen::PictureSelect));
    } else {
        ShowInterstitialIfLoaded();
    }
}

void PuzzleController::PreviousPicture() {
    const LevelDatabase* database = level_.Get();
    const int titles = database ? static_cast<int>(database->Titles().size()) : 0;
    // The arrow is hidden at the first picture; the bound keeps any other caller off -1 too.
    if (Selection().picture > 0 && Selection().picture + 1 <= titles) {
        --Selection().picture;
        engine::Engine::Current().LoadScreen(ScreenIndex(Screen::Puzzle));
    }
}

void PuzzleController::NextLevel() {
    ShowInterstitialIfLoaded();
}

void PuzzleController::SoundLightUp() {
    PlaySound(Sounds::kLightUp);
}

void PuzzleController::SoundLightDown() {
    PlaySound(Sounds::kLightDown);
}

void PuzzleController::SoundLightSwitch() {
    PlaySound(Sounds::kLightSwitch);
}

}  // namespace stillframe
