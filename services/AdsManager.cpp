#include "services/AdsManager.h"

#include "data/GameSession.h"
#include "data/HintBalance.h"
#include "data/Keys.h"
#include "data/Levels.h"
#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "screens/Links.h"
#include "services/AdvertisingStart.h"

namespace stillframe {

namespace {

bool HasConsent() {
    return engine::Engine::Current().Store().HasKey(Keys::kPrivacyAccepted);
}

}  // namespace

const engine::BehaviourClass& AdsManager::Class() {
    static const engine::BehaviourClass kClass =
        engine::BehaviourClass::Of<AdsManager>().Action("GetFreeHints", &AdsManager::GetFreeHints);
    return kClass;
}

void AdsManager::Awake() {
    engine::Engine& engine = engine::Engine::Current();
    engine::GameObject* database = Levels(engine.GetScene()).Object();
    databases = database ? database->GetHandle() : engine::Handle<engine::GameObject>();
    if (!HasConsent()) {
        // A reset took the consent away: an SDK started earlier in the run keeps running, but
        // its banner comes down until the player consents again.
        if (auto* ads = GameSession::Current().Find<AdvertisingSdk>()) ads->HideBanner();
        return;
    }
    if (auto* banner = database ? database->GetComponent<AdvertisingStart>() : nullptr) {
        banner->SetEnabled(true);
    }
    AdvertisingSdk* ads = GameSession::Current().Find<AdvertisingSdk>();
    if (!ads) return;
    ads->SetRewardedVideoListener(this, LifetimeToken());
    ads->Preload(AdType::RewardedVideo);
    ads->SetMuteVideosIfCallsMuted(true);
}

void AdsManager::GetFreeHints() {
    // Without consent the offer says videos need it, and its tap leads to what consenting
    // means. After a reset the SDK still runs, but no video is offered again before consent.
    if (!HasConsent()) {
        Links::OpenPrivacyPolicy();
        return;
    }
    AdvertisingSdk* ads = GameSession::Current().Find<AdvertisingSdk>();
    if (ads && ads->IsLoaded(AdType::RewardedVideo)) ads->Show(AdType::RewardedVideo);
}

void AdsManager::CreditVideoReward() {
    HintBalance(engine::Engine::Current().Store()).Add(1);
}

void AdsManager::OnRewardedVideoFinished(double, const std::string&) {
    CreditVideoReward();
}

}  // namespace stillframe
