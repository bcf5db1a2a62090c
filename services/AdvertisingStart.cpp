#include "services/AdvertisingStart.h"

#include "data/AdChecks.h"
#include "data/GameSession.h"
#include "data/Keys.h"
#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"

namespace stillframe {

const engine::BehaviourClass& AdvertisingStart::Class() {
    static const engine::BehaviourClass kClass =
        engine::BehaviourClass::Of<AdvertisingStart>()
            .Action("StartAdvertising", &AdvertisingStart::StartAdvertising)
            .Action("ShowBanner", &AdvertisingStart::ShowBanner);
    return kClass;
}

void AdvertisingStart::Start() {
    // Without consent it waits for the next database object: this one never starts again.
    if (!engine::Engine::Current().Store().HasKey(Keys::kPrivacyAccepted)) return;
    StartAdvertising();
}

void AdvertisingStart::StartAdvertising() {
    GameSession& session = GameSession::Current();
    AdvertisingSdk* ads = session.Find<AdvertisingSdk>();
    if (!ads) return;
    ads->Start(session.Settings().advertisingAppKey,
               {AdType::Interstitial, AdType::Banner, AdType::RewardedVideo}, true);
    ads->SetBannerListener(this, LifetimeToken());
    ShowBanner();
}

void AdvertisingStart::ShowBanner() {
    if (AdsRemoved(engine::Engine::Current().Store())) return;
    if (AdvertisingSdk* ads = GameSession::Current().Find<AdvertisingSdk>()) {
        ads->Show(AdType::Banner);
    }
}

}  // namespace stillframe
