#include "services/AdsManager.h"

#include <climits>

#include "data/Keys.h"
#include "data/LevelContent.h"
#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "services/AdvertisingStart.h"

namespace stillframe {

namespace {

bool HasConsent() {
    return engine::Engine::Current().Store().HasKey(Keys::kPrivacyAccepted);
}

void Log(std::string_view line) {
    engine::Engine::Current().GetLog().Info(line);
}

}  // namespace

const engine::BehaviourClass& AdsManager::Class() {
    static const engine::BehaviourClass kClass =
        engine::BehaviourClass::Of<AdsManager>().Action("GetFreeHints", &AdsManager::GetFreeHints);
    return kClass;
}

void AdsManager::Awake() {
    engine::Engine& engine = engine::Engine::Current();
    engine::GameObject* database = engine.GetScene().FindWithTag(LevelContent::kTag);
    databases = database ? database->GetHandle() : engine::Handle<engine::GameObject>();
    if (!HasConsent()) return;
    if (auto* banner = database ? database->GetComponent<AdvertisingStart>() : nullptr) {
        banner->SetEnabled(true);
    }
    AdvertisingSdk& ads = AdvertisingSdk::Instance();
    ads.SetRewardedVideoListener(this, LifetimeToken());
    ads.Preload(AdType::RewardedVideo);
    ads.SetMuteVideosIfCallsMuted(true);
}

void AdsManager::GetFreeHints() {
    // After a reset the SDK still runs, but nothing about ads is offered again before consent.
    if (!HasConsent()) return;
    AdvertisingSdk& ads = AdvertisingSdk::Instance();
    if (ads.IsLoaded(AdType::RewardedVideo)) ads.Show(AdType::RewardedVideo);
}

void AdsManager::CreditVideoReward() {
    engine::KeyValueStore& store = engine::Engine::Current().Store();
    const int balance = store.GetInt(Keys::kHintBalance);
    if (balance < INT_MAX) store.SetInt(Keys::kHintBalance, balance + 1);
}

void AdsManager::OnRewardedVideoLoaded(bool) {
    Log("Video loaded");
}

void AdsManager::OnRewardedVideoFailedToLoad() {
    Log("Video failed");
}

void AdsManager::OnRewardedVideoShowFailed() {
    Log("Video show failed");
}

void AdsManager::OnRewardedVideoShown() {
    Log("Video shown");
}

void AdsManager::OnRewardedVideoFinished(double, const std::string&) {
    CreditVideoReward();
}

void AdsManager::OnRewardedVideoClosed(bool) {
    Log("Video closed");
}

void AdsManager::OnRewardedVideoExpired() {
    Log("Video expired");
}

void AdsManager::OnRewardedVideoClicked() {
    Log("Video clicked");
}

}  // namespace stillframe
