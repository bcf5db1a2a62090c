#include "app/ProcessState.h"

#include "game/GameController.h"
#include "screens/RefreshPics.h"
#include "services/AdvertisingSdk.h"

namespace stillframe {

void ResetProcessState() {
    RefreshPics::selectedLevel.clear();
    RefreshPics::picsSelected = -1;
    GameController::isPaused = false;
    GameController::addHintsLog = false;
    GameController::totalSolvedWordsGame = 0;
    AdvertisingSdk::Instance().Reset();
}

}  // namespace stillframe
