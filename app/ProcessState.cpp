#include "app/ProcessState.h"

#include "game/PuzzleController.h"
#include "screens/CurrentSelection.h"
#include "services/AdvertisingSdk.h"

namespace stillframe {

void ResetProcessState() {
    CurrentSelection::level.clear();
    CurrentSelection::picture = -1;
    PuzzleController::winPopupOpen = false;
    PuzzleController::flashEarnedHints = false;
    PuzzleController::solvedTitlesInGame = 0;
    AdvertisingSdk::Instance().Reset();
}

}  // namespace stillframe
