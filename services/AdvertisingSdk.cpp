#include "services/AdvertisingSdk.h"

namespace stillframe {

namespace {

// What a finished house video reports; the game credits one hint whatever it says.
constexpr double kRewardAmount = 1;
constexpr std::string_view kRewardName = "hints";

}  // namespace

AdvertisingSdk& AdvertisingSdk::Instance() {
    static AdvertisingSdk sdk;
    return sdk;
}

void AdvertisingSdk::Start(std::string_view appKey, const std::set<AdType>& types, bool consent) {
    // A real SDK ignores a second start; so does this one, keeping what the first one asked.
    if (started_) return;
    started_ = true;
    appKey_ = appKey;
    types_ = types;
    consent_ = consent;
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
    preloads_.insert(type);
}

bool AdvertisingSdk::IsLoaded(AdType type) const {
    return Serves(type) && loaded_.contains(type);
}

void AdvertisingSdk::Show(AdType type) {
    if (!Serves(type)) return;
    if (type == AdType::Banner) {
        bannerRequested_ = true;
        if (!loaded_.contains(type) || bannerShown_) return;
        bannerShown_ = true;
        if (auto* listener = banner_.Get()) listener->OnBannerShown();
        return;
    }
    // State first: a listener may ask for the next ad from inside its handler.
    const bool canShow = IsLoaded(type) && !showing_;
    if (canShow) {
        loaded_.erase(type);
        showing_ = type;
    }
    if (type == AdType::Interstitial) {
        if (auto* listener = interstitial_.Get()) {
            canShow ? listener->OnInterstitialShown() : listener->OnInterstitialShowFailed();
        }
    } else if (auto* listener = rewarded_.Get()) {
        canShow ? listener->OnRewardedVideoShown() : listener->OnRewardedVideoShowFailed();
    }
}

bool AdvertisingSdk::MarkLoaded(AdType type) {
    if (!Serves(type)) return false;
    loaded_.insert(type);
    switch (type) {
        case AdType::Interstitial:
            if (auto* listener = interstitial_.Get()) listener->OnInterstitialLoaded(false);
            break;
        case AdType::RewardedVideo:
            if (auto* listener = rewarded_.Get()) listener->OnRewardedVideoLoaded(false);
            break;
        case AdType::Banner:
            if (auto* listener = banner_.Get()) listener->OnBannerLoaded(50, false);
            if (bannerRequested_ && !bannerShown_) {
                bannerShown_ = true;
                if (auto* listener = banner_.Get()) listener->OnBannerShown();
            }
            break;
    }
    return true;
}

bool AdvertisingSdk::FinishShownVideo() {
    if (!showing_) return false;
    const AdType shown = *showing_;
    showing_.reset();
    if (shown == AdType::Interstitial) {
        if (auto* listener = interstitial_.Get()) listener->OnInterstitialClosed();
        return true;
    }
    if (auto* listener = rewarded_.Get()) {
        listener->OnRewardedVideoFinished(kRewardAmount, std::string(kRewardName));
    }
    // Asked again: the reward's handler may have been the last thing its owner did.
    if (auto* listener = rewarded_.Get()) listener->OnRewardedVideoClosed(true);
    return true;
}

bool AdvertisingSdk::CloseShownVideo() {
    if (!showing_) return false;
    const AdType shown = *showing_;
    showing_.reset();
    if (shown == AdType::Interstitial) {
        if (auto* listener = interstitial_.Get()) listener->OnInterstitialClosed();
    } else if (auto* listener = rewarded_.Get()) {
        listener->OnRewardedVideoClosed(false);
    }
    return true;
}

void AdvertisingSdk::Reset() {
    *this = AdvertisingSdk();
}

}  // namespace stillframe
