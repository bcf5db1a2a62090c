#include "services/AdvertisingStart.h"

#include "data/GameSettings.h"
#include "data/Keys.h"
#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"

namespace stillframe {

namespace {

void Log(std::string_view line) {
    engine::Engine::Current().GetLog().Info(line);
}

}  // namespace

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
    AdvertisingSdk& ads = AdvertisingSdk::Instance();
    ads.Start(GameSettings::Current().advertisingAppKey,
              {AdType::Interstitial, AdType::Banner, AdType::RewardedVideo}, true);
    ads.SetBannerListener(this, LifetimeToken());
    ShowBanner();
}

void AdvertisingStart::ShowBanner() {
    AdvertisingSdk::Instance().Show(AdType::Banner);
}

void AdvertisingStart::OnBannerLoaded(int, bool) {
    Log("banner loaded");
}

void AdvertisingStart::OnBannerFailedToLoad() {
    Log("banner failed");
}

void AdvertisingStart::OnBannerShown() {
    Log("banner opened");
}

void AdvertisingStart::OnBannerShowFailed() {
    Log("banner failed to show");
}

void AdvertisingStart::OnBannerClicked() {
    Log("banner clicked");
}

void AdvertisingStart::OnBannerExpired() {
    Log("banner expired");
}

}  // namespace stillframe
