#include "app/Behaviours.h"

#include "data/LevelDatabase.h"
#include "data/SingleDatabases.h"
#include "engine/core/BehaviourRegistry.h"
#include "game/PuzzleController.h"
#include "game/WinPopup.h"
#include "lang/LanguageSwitch.h"
#include "screens/AccessibilitySwitch.h"
#include "screens/ChangeScreen.h"
#include "screens/LevelSelect.h"
#include "screens/MainMenuController.h"
#include "screens/OverallProgress.h"
#include "screens/PictureSelect.h"
#include "screens/PopupAnimation.h"
#include "screens/SelectionTile.h"
#include "services/AdsManager.h"
#include "services/AdvertisingStart.h"
#include "services/PurchaseManager.h"
#include "services/UpdateNotice.h"
#include "sound/SoundManager.h"

namespace stillframe {

void RegisterBehaviours() {
    auto& registry = engine::BehaviourRegistry::Global();
    registry.Add(ChangeScreen::Class());
    registry.Add(LevelDatabase::Class());
    registry.Add(SingleDatabases::Class());
    registry.Add(SoundManager::Class());
    registry.Add(PuzzleController::Class());
    registry.Add(WinPopup::Class());
    registry.Add(SelectionTile::Class());
    registry.Add(MainMenuController::Class());
    registry.Add(PopupAnimation::Class());
    registry.Add(AccessibilitySwitch::Class());
    registry.Add(LanguageSwitch::Class());
    registry.Add(LevelSelect::Class());
    registry.Add(OverallProgress::Class());
    registry.Add(PictureSelect::Class());
    registry.Add(UpdateNotice::Class());
    registry.Add(PurchaseManager::Class());
    registry.Add(AdvertisingStart::Class());
    registry.Add(AdsManager::Class());
}

}  // namespace stillframe
