#include "services/ShowBannerAd.h"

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

const engine::BehaviourClass& ShowBannerAd::Class() {
    static const engine::BehaviourClass kClass =
        engine::BehaviourClass::Of<ShowBannerAd>()
            .Action("Initialized", &ShowBannerAd::Initialized)
            .Action("ShowBannerBottom", &ShowBannerAd::ShowBannerBottom);
    return kClass;
}

void ShowBannerAd::Start() {
    // Without consent it waits for the next database object: this one never starts again.
    if (!engine::Engine::Current().Store().HasKey(Keys::kPrivacy)) return;
    Initialized();
}

void ShowBannerAd::Initialized() {
    AdvertisingSdk& ads = AdvertisingSdk::Instance();
    ads.Start(GameSettings::Current().advertisingAppKey,
              {AdType::Interstitial, AdType::Banner, AdType::RewardedVideo}, true);
    ads.SetBannerListener(this, LifetimeToken());
    ShowBannerBottom();
}

void ShowBannerAd::ShowBannerBottom() {
    AdvertisingSdk::Instance().Show(AdType::Banner);
}

void ShowBannerAd::OnBannerLoaded(int, bool) {
    Log("banner loaded");
}

void ShowBannerAd::OnBannerFailedToLoad() {
    Log("banner failed");
}

void ShowBannerAd::OnBannerShown() {
    Log("banner opened");
}

void ShowBannerAd::OnBannerShowFailed() {
    Log("banner failed to show");
}

void ShowBannerAd::OnBannerClicked() {
    Log("banner clicked");
}

void ShowBannerAd::OnBannerExpired() {
    Log("banner expired");
}

}  // namespace stillframe
