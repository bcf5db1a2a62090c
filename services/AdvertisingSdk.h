#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Handle.h"

namespace stillframe {

// The ad types the game asks for. A banner is always shown at the bottom of the screen.
enum class AdType { Interstitial, Banner, RewardedVideo };

class BannerListener {
public:
    virtual ~BannerListener() = default;
    virtual void OnBannerLoaded(int height, bool isPrecache) = 0;
    virtual void OnBannerFailedToLoad() = 0;
    virtual void OnBannerShown() = 0;
    virtual void OnBannerShowFailed() = 0;
    virtual void OnBannerClicked() = 0;
    virtual void OnBannerExpired() = 0;
};

class InterstitialListener {
public:
    virtual ~InterstitialListener() = default;
    virtual void OnInterstitialLoaded(bool isPrecache) = 0;
    virtual void OnInterstitialFailedToLoad() = 0;
    virtual void OnInterstitialShowFailed() = 0;
    virtual void OnInterstitialShown() = 0;
    virtual void OnInterstitialClosed() = 0;
    virtual void OnInterstitialClicked() = 0;
    virtual void OnInterstitialExpired() = 0;
};

class RewardedVideoListener {
public:
    virtual ~RewardedVideoListener() = default;
    virtual void OnRewardedVideoLoaded(bool isPrecache) = 0;
    virtual void OnRewardedVideoFailedToLoad() = 0;
    virtual void OnRewardedVideoShowFailed() = 0;
    virtual void OnRewardedVideoShown() = 0;
    virtual void OnRewardedVideoFinished(double amount, const std::string& name) = 0;
    virtual void OnRewardedVideoClosed(bool finished) = 0;
    virtual void OnRewardedVideoExpired() = 0;
    virtual void OnRewardedVideoClicked() = 0;
};

// The advertising SDK as the game uses it, as a local stand-in: no network, nothing loads by
// itself. Until Start it does nothing at all; after it, a test or script marks an ad of a
// started type as loaded, and finishes or closes the video being shown, and the listeners hear
// of it as they would from a real network.
//
// Listeners are screen components that go away with their screen, so each is held with its
// lifetime token and is never called once its owner is gone.
class AdvertisingSdk {
public:
    // The one SDK of the process, as a real SDK is.
    static AdvertisingSdk& Instance();

    void Start(std::string_view appKey, const std::set<AdType>& types, bool consent);
    bool IsStarted() const { return started_; }
    const std::string& AppKey() const { return appKey_; }
    bool HasConsent() const { return consent_; }

    void SetBannerListener(BannerListener* listener, std::weak_ptr<engine::Lifetime> lifetime);
    void SetInterstitialListener(InterstitialListener* listener,
                                 std::weak_ptr<engine::Lifetime> lifetime);
    void SetRewardedVideoListener(RewardedVideoListener* listener,
                                  std::weak_ptr<engine::Lifetime> lifetime);

    // Asks for an ad of that type to be loaded in the background.
    void Preload(AdType type);
    bool PreloadRequested(AdType type) const { return preloads_.contains(type); }
    void SetMuteVideosIfCallsMuted(bool mute) { muteVideosIfCallsMuted_ = mute; }
    bool MuteVideosIfCallsMuted() const { return muteVideosIfCallsMuted_; }

    bool IsLoaded(AdType type) const;
    // Shows a loaded ad; a show without one reports the failure. A banner asked for before it
    // has loaded comes up once it loads, and then stays. Types not started are not served.
    void Show(AdType type);
    // The ad on screen now, if a video or interstitial is; a banner does not count.
    bool IsShowing(AdType type) const { return showing_ && *showing_ == type; }
    bool IsBannerShown() const { return bannerShown_; }

    // The stand-in's own controls. Each is false, and does nothing, when there is nothing to
    // act on: the SDK not started, the type not started, or no video on screen.
    bool MarkLoaded(AdType type);
    // A rewarded video watched to its end pays its reward, then closes; an interstitial closes.
    bool FinishShownVideo();
    // Closed early: a rewarded video pays nothing.
    bool CloseShownVideo();

    // Back to the state of a fresh process, for tests.
    void Reset();

private:
    template <class Listener>
    struct Held {
        Listener* listener = nullptr;
        std::weak_ptr<engine::Lifetime> lifetime;

        Listener* Get() const {
            const auto life = lifetime.lock();
            return life && life->alive ? listener : nullptr;
        }
    };

    bool Serves(AdType type) const { return started_ && types_.contains(type); }

    bool started_ = false;
    bool consent_ = false;
    std::string appKey_;
    std::set<AdType> types_;
    std::set<AdType> preloads_;
    std::set<AdType> loaded_;
    std::optional<AdType> showing_;
    bool bannerRequested_ = false;
    bool bannerShown_ = false;
    bool muteVideosIfCallsMuted_ = false;
    Held<BannerListener> banner_;
    Held<InterstitialListener> interstitial_;
    Held<RewardedVideoListener> rewarded_;
};

}  // namespace stillframe
