#include "app/Behaviours.h"

#include "data/DatabasesStatic.h"
#include "data/WordsDatabase.h"
#include "engine/core/BehaviourRegistry.h"
#include "game/GameController.h"
#include "game/WinPopup.h"
#include "lang/LangSystem.h"
#include "screens/ChangeScene.h"
#include "screens/DialogBox.h"
#include "screens/LevelControlOther.h"
#include "screens/LevelSelect.h"
#include "screens/MenuControl.h"
#include "screens/PicsSelect.h"
#include "screens/RefreshPics.h"
#include "services/AdsManager.h"
#include "services/MyRemoteConfig.h"
#include "services/PurchaseManager.h"
#include "services/ShowBannerAd.h"
#include "sound/SoundManager.h"

namespace stillframe {

void RegisterBehaviours() {
    auto& registry = engine::BehaviourRegistry::Global();
    registry.Add(ChangeScene::Class());
    registry.Add(WordsDatabase::Class());
    registry.Add(DatabasesStatic::Class());
    registry.Add(SoundManager::Class());
    registry.Add(GameController::Class());
    registry.Add(WinPopup::Class());
    registry.Add(RefreshPics::Class());
    registry.Add(MenuControl::Class());
    registry.Add(DialogBox::Class());
    registry.Add(LangSystem::Class());
    registry.Add(LevelSelect::Class());
    registry.Add(LevelControlOther::Class());
    registry.Add(PicsSelect::Class());
    registry.Add(MyRemoteConfig::Class());
    registry.Add(PurchaseManager::Class());
    registry.Add(ShowBannerAd::Class());
    registry.Add(AdsManager::Class());
}

}  // namespace stillframe
