#include "services/AdvertisingSdk.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"

namespace stillframe {

namespace {

// What a finished house video reports; the game credits one hint whatever it says.
constexpr double kRewardAmount = 1;
constexpr std::string_view kRewardName = "hints";
constexpr size_t kAppKeyLength = 48;
// Frame times are floats: sixty of them make a second give or take this much.
constexpr double kTimeSlack = 1e-6;

}  // namespace

AdvertisingSdk::~AdvertisingSdk() {
    if (engine_) engine_->RemoveService(serviceId_);
}

bool AdvertisingSdk::IsValidAppKey(std::string_view key) {
    return key.size() == kAppKeyLength && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

void AdvertisingSdk::Attach(engine::Engine& engine) {
    engine_ = &engine;
    // Polled at the start of each frame, so whatever the SDK reports runs inside the frame and
    // its reward is committed with it.
    serviceId_ = engine.AddService(
        [this] {
            // Before any screen reads the back key: it closes the ad on top of them, and a
            // video closed early pays nothing.
            if (showing_ && engine_->TakeBackKey()) CloseShownVideo();
            Advance(engine_->DeltaTime());
        },
        [this] { return IsBusy(); });
}

bool AdvertisingSdk::Start(std::string_view appKey, const std::set<AdType>& types, bool consent) {
    if (started_) return true;
    if (!IsValidAppKey(appKey)) {
        // The key is a secret of the deployment: the line names the setting, never its value.
        if (engine::Engine::HasCurrent()) {
            engine::Engine::Current().GetLog().Error(
                "settings: \"advertisingAppKey\" is not 48 lowercase hexadecimal characters, so "
                "no ads are shown");
        }
        return false;
    }
    started_ = true;
    types_ = types;
    consent_ = consent;
    for (const AdType type : types_)
        ScheduleLoad(type, LoadDelay(type));
    return true;
}

void AdvertisingSdk::SetInterstitialPacing(double graceSeconds, double minSeconds) {
    graceSeconds_ = graceSeconds;
    minSecondsBetween_ = minSeconds;
}

bool AdvertisingSdk::PacingAllowsInterstitial() const {
    if (playSeconds_ + kTimeSlack < graceSeconds_) return false;
    return !lastInterstitialAt_ ||
           playSeconds_ - *lastInterstitialAt_ + kTimeSlack >= minSecondsBetween_;
}

void AdvertisingSdk::SetBannerListener(BannerListener* listener,
                                       std::weak_ptr<engine::Lifetime> lifetime) {
    banner_ = {listener, std::move(lifetime)};
}

void AdvertisingSdk::SetInterstitialListener(InterstitialListener* listener,
                                             std::weak_ptr<engine::Lifetime> lifetime) {
    interstitial_ = {listener, std::move(lifetime)};
}

void AdvertisingSdk::SetRewardedVideoListener(RewardedVideoListener* listener,
                                              std::weak_ptr<engine::Lifetime> lifetime) {
    rewarded_ = {listener, std::move(lifetime)};
}

void AdvertisingSdk::Preload(AdType type) {
    ScheduleLoad(type, LoadDelay(type));
}

bool AdvertisingSdk::IsLoaded(AdType type) const {
    if (type == AdType::Interstitial && !PacingAllowsInterstitial()) return false;
    return Serves(type) && loaded_.contains(type);
}

void AdvertisingSdk::Show(AdType type) {
    if (!Serves(type)) return;
    if (type == AdType::Banner) {
        bannerRequested_ = true;
        if (loaded_.contains(type) && !bannerShown_) ShowBanner();
        return;
    }
    bool canShow = IsLoaded(type) && !showing_;
    if (canShow && failNextShow_.erase(type)) canShow = false;
    if (!canShow) {
        ReportShowFailed(type);
        return;
    }
    // State first: a listener may ask for the next ad from inside its handler.
    loaded_.erase(type);
    showing_ = type;
    const bool rewarded = type == AdType::RewardedVideo;
    videoLeft_ = rewarded ? kVideoSeconds : 0;
    if (type == AdType::Interstitial) lastInterstitialAt_ = playSeconds_;
    houseAds_.ShowFullScreen(
        rewarded, [this, type] { Clicked(type); }, [this] { CloseShownVideo(); });
    houseAds_.SetCountdown(videoLeft_);
    ReportShown(type);
}

void AdvertisingSdk::HideBanner() {
    bannerRequested_ = false;
    if (!bannerShown_) return;
    bannerShown_ = false;
    houseAds_.HideBanner();
}

void AdvertisingSdk::Advance(double seconds) {
    // The run's play counts from its first frame, consent or not.
    playSeconds_ += seconds;
    if (!started_) return;
    // Collected before any listener runs: a handler may start or cancel loads.
    std::vector<AdType> due;
    for (auto& [type, left] : loading_) {
        left -= seconds;
        if (left <= kTimeSlack) due.push_back(type);
    }
    for (const AdType type : due) {
        if (loading_.erase(type)) LoadDue(type);
    }
    if (IsShowing(AdType::RewardedVideo)) {
        videoLeft_ = std::max(0.0, videoLeft_ - seconds);
        houseAds_.SetCountdown(videoLeft_);
        if (videoLeft_ <= kTimeSlack) EndShown(true);
    }
}

bool AdvertisingSdk::IsBusy() const {
    return !loading_.empty() || IsShowing(AdType::RewardedVideo);
}

bool AdvertisingSdk::MarkLoaded(AdType type) {
    if (!Serves(type)) return false;
    loading_.erase(type);
    loaded_.insert(type);
    ReportLoaded(type);
    if (type == AdType::Banner && bannerRequested_ && !bannerShown_) ShowBanner();
    return true;
}

bool AdvertisingSdk::FailNextLoad(AdType type) {
    if (!Serves(type)) return false;
    failNextLoad_.insert(type);
    return true;
}

bool AdvertisingSdk::FailNextShow(AdType type) {
    if (!Serves(type)) return false;
    failNextShow_.insert(type);
    return true;
}

bool AdvertisingSdk::Expire(AdType type) {
    if (!Serves(type) || !loaded_.contains(type)) return false;
    loaded_.erase(type);
    ReportExpired(type);
    // A stale banner comes down; the next one goes up in its place once it loads.
    if (type == AdType::Banner && bannerShown_) {
        bannerShown_ = false;
        houseAds_.HideBanner();
    }
    ScheduleLoad(type, LoadDelay(type));
    return true;
}

bool AdvertisingSdk::FinishShownVideo() {
    if (!showing_) return false;
    EndShown(true);
    return true;
}

bool AdvertisingSdk::CloseShownVideo() {
    if (!showing_) return false;
    EndShown(false);
    return true;
}

double AdvertisingSdk::LoadDelay(AdType type) {
    return type == AdType::Banner ? kBannerLoadSeconds : kLoadSeconds;
}

void AdvertisingSdk::ScheduleLoad(AdType type, double seconds) {
    if (!Serves(type) || loaded_.contains(type) || loading_.contains(type)) return;
    loading_[type] = seconds;
}

void AdvertisingSdk::LoadDue(AdType type) {
    if (failNextLoad_.erase(type)) {
        ReportFailedToLoad(type);
        ScheduleLoad(type, kRetrySeconds);
        return;
    }
    MarkLoaded(type);
}

void AdvertisingSdk::ShowBanner() {
    if (failNextShow_.erase(AdType::Banner)) {
        // Asked again by the game, it tries again.
        bannerRequested_ = false;
        ReportShowFailed(AdType::Banner);
        return;
    }
    bannerShown_ = true;
    houseAds_.ShowBanner([this] { Clicked(AdType::Banner); });
    ReportShown(AdType::Banner);
}

void AdvertisingSdk::EndShown(bool finished) {
    const AdType shown = *showing_;
    showing_.reset();
    videoLeft_ = 0;
    houseAds_.HideFullScreen();
    ScheduleLoad(shown, LoadDelay(shown));
    if (shown == AdType::Interstitial) {
        if (auto* listener = interstitial_.Get()) listener->OnInterstitialClosed();
        return;
    }
    if (finished) {
        if (auto* listener = rewarded_.Get()) {
            listener->OnRewardedVideoFinished(kRewardAmount, std::string(kRewardName));
        }
    }
    // Asked again: the reward's handler may have been the last thing its owner did.
    if (auto* listener = rewarded_.Get()) listener->OnRewardedVideoClosed(finished);
}

void AdvertisingSdk::Clicked(AdType type) {
    switch (type) {
        case AdType::Interstitial:
            if (auto* listener = interstitial_.Get()) listener->OnInterstitialClicked();
            break;
        case AdType::RewardedVideo:
            if (auto* listener = rewarded_.Get()) listener->OnRewardedVideoClicked();
            break;
        case AdType::Banner:
            if (auto* listener = banner_.Get()) listener->OnBannerClicked();
            break;
    }
}

void AdvertisingSdk::ReportLoaded(AdType type) {
    switch (type) {
        case AdType::Interstitial:
            if (auto* listener = interstitial_.Get()) listener->OnInterstitialLoaded(false);
            break;
        case AdType::RewardedVideo:
            if (auto* listener = rewarded_.Get()) listener->OnRewardedVideoLoaded(false);
            break;
        case AdType::Banner:
            if (auto* listener = banner_.Get()) listener->OnBannerLoaded(kBannerHeightDp, false);
            break;
    }
}

void AdvertisingSdk::ReportFailedToLoad(AdType type) {
    switch (type) {
        case AdType::Interstitial:
            if (auto* listener = interstitial_.Get()) listener->OnInterstitialFailedToLoad();
            break;
        case AdType::RewardedVideo:
            if (auto* listener = rewarded_.Get()) listener->OnRewardedVideoFailedToLoad();
            break;
        case AdType::Banner:
            if (auto* listener = banner_.Get()) listener->OnBannerFailedToLoad();
            break;
    }
}

void AdvertisingSdk::ReportShown(AdType type) {
    switch (type) {
        case AdType::Interstitial:
            if (auto* listener = interstitial_.Get()) listener->OnInterstitialShown();
            break;
        case AdType::RewardedVideo:
            if (auto* listener = rewarded_.Get()) listener->OnRewardedVideoShown();
            break;
        case AdType::Banner:
            if (auto* listener = banner_.Get()) listener->OnBannerShown();
            break;
    }
}

void AdvertisingSdk::ReportShowFailed(AdType type) {
    switch (type) {
        case AdType::Interstitial:
            if (auto* listener = interstitial_.Get()) listener->OnInterstitialShowFailed();
            break;
        case AdType::RewardedVideo:
            if (auto* listener = rewarded_.Get()) listener->OnRewardedVideoShowFailed();
            break;
        case AdType::Banner:
            if (auto* listener = banner_.Get()) listener->OnBannerShowFailed();
            break;
    }
}

void AdvertisingSdk::ReportExpired(AdType type) {
    switch (type) {
        case AdType::Interstitial:
            if (auto* listener = interstitial_.Get()) listener->OnInterstitialExpired();
            break;
        case AdType::RewardedVideo:
            if (auto* listener = rewarded_.Get()) listener->OnRewardedVideoExpired();
            break;
        case AdType::Banner:
            if (auto* listener = banner_.Get()) listener->OnBannerExpired();
            break;
    }
}

}  // namespace stillframe
