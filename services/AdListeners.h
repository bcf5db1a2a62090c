#pragma once

#include <string>

namespace stillframe {

// What the advertising SDK tells its listeners. Each event logs its line unless a listener
// overrides it, so a listener writes only what it does with the event.

class BannerListener {
public:
    virtual ~BannerListener() = default;
    virtual void OnBannerLoaded(int height, bool isPrecache);
    virtual void OnBannerFailedToLoad();
    virtual void OnBannerShown();
    virtual void OnBannerShowFailed();
    virtual void OnBannerClicked();
    virtual void OnBannerExpired();
};

class InterstitialListener {
public:
    virtual ~InterstitialListener() = default;
    virtual void OnInterstitialLoaded(bool isPrecache);
    virtual void OnInterstitialFailedToLoad();
    virtual void OnInterstitialShowFailed();
    virtual void OnInterstitialShown();
    virtual void OnInterstitialClosed();
    virtual void OnInterstitialClicked();
    virtual void OnInterstitialExpired();
};

class RewardedVideoListener {
public:
    virtual ~RewardedVideoListener() = default;
    virtual void OnRewardedVideoLoaded(bool isPrecache);
    virtual void OnRewardedVideoFailedToLoad();
    virtual void OnRewardedVideoShowFailed();
    virtual void OnRewardedVideoShown();
    // The reward is the listener's to pay: nothing is logged for it.
    virtual void OnRewardedVideoFinished(double amount, const std::string& name);
    virtual void OnRewardedVideoClosed(bool finished);
    virtual void OnRewardedVideoExpired();
    virtual void OnRewardedVideoClicked();
};

}  // namespace stillframe
