#include "app/ProcessState.h"

#include "game/PuzzleController.h"
#include "screens/CurrentSelection.h"
#include "services/AdvertisingSdk.h"

namespace stillframe {

void ResetProcessState() {
    CurrentSelection::level.clear();
    CurrentSelection::picture = -1;
    PuzzleController::isPaused = false;
    PuzzleController::addHintsLog = false;
    PuzzleController::totalSolvedWordsGame = 0;
    AdvertisingSdk::Instance().Reset();
}

}  // namespace stillframe
