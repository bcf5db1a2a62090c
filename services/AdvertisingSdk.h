#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/base/Handle.h"
#include "services/AdListeners.h"
#include "services/HouseAds.h"

namespace engine {
class Engine;
}

namespace stillframe {

// The ad types the game asks for. A banner is always shown at the bottom of the screen.
enum class AdType { Interstitial, Banner, RewardedVideo };

// The advertising SDK as the game uses it, as a local stand-in: no network, and the ads it serves
// are our own house ads drawn by the engine (HouseAds). Until Start with a valid key it does
// nothing at all. After it, an ad of each started type loads after a short delay of game time,
// and again after each one is closed or expires; a rewarded video counts down on screen and
// pays when it runs out, and its close control ends it early, unpaid. The stand-in's controls
// below let tests and scripts act as the network would.
//
// Its clock is the engine's game time, through the per-frame service that Attach adds. The run
// owns the SDK and hands it to the game session, where the game finds it. Listeners are screen
// components that go away with their screen, so each is held with its lifetime token and is
// never called once its owner is gone.
class AdvertisingSdk {
public:
    static constexpr double kLoadSeconds = 1;
    static constexpr double kBannerLoadSeconds = 0.5;
    // A failed load is tried again after this long.
    static constexpr double kRetrySeconds = 10;
    static constexpr double kVideoSeconds = 5;
    // What a loaded banner reports, in dp.
    static constexpr int kBannerHeightDp = 50;

    AdvertisingSdk() = default;
    ~AdvertisingSdk();
    AdvertisingSdk(const AdvertisingSdk&) = delete;
    AdvertisingSdk& operator=(const AdvertisingSdk&) = delete;

    // An application key as the network issues them: 48 lowercase hexadecimal characters.
    static bool IsValidAppKey(std::string_view key);
    // Runs the SDK's timers on this engine's frames, until the SDK goes; the engine must
    // outlive it. Once per SDK. A full-screen ad up takes the frame's back key and closes.
    void Attach(engine::Engine& engine);

    // An invalid key leaves everything off and logs one error line, which never shows the key.
    // A second start is ignored, as a real SDK ignores it.
    bool Start(std::string_view appKey, const std::set<AdType>& types, bool consent);
    bool IsStarted() const { return started_; }
    // When an interstitial counts as loaded, as a network's frequency cap decides it: not in
    // the first graceSeconds of play, and not within minSeconds of the last one shown. Play is
    // counted from the SDK's creation, in the seconds Advance is given. None until this is set.
    void SetInterstitialPacing(double graceSeconds, double minSeconds);
    bool HasConsent() const { return consent_; }

    void SetBannerListener(BannerListener* listener, std::weak_ptr<engine::Lifetime> lifetime);
    void SetInterstitialListener(InterstitialListener* listener,
                                 std::weak_ptr<engine::Lifetime> lifetime);
    void SetRewardedVideoListener(RewardedVideoListener* listener,
                                  std::weak_ptr<engine::Lifetime> lifetime);

    // Asks for an ad of that type to be loaded in the background, unless one is loaded or
    // loading already.
    void Preload(AdType type);
    // Kept as a flag: nothing on a desktop mutes calls.
    void SetMuteVideosIfCallsMuted(bool mute) { muteVideosIfCallsMuted_ = mute; }
    bool MuteVideosIfCallsMuted() const { return muteVideosIfCallsMuted_; }

    // An interstitial that has arrived but that the pacing holds back is not loaded yet.
    bool IsLoaded(AdType type) const;
    // Shows a loaded ad; a show without one reports the failure. A banner asked for before it
    // has loaded comes up once it loads, and then stays. Types not started are not served.
    void Show(AdType type);
    // The ad on screen now, if a video or interstitial is; a banner does not count.
    bool IsShowing(AdType type) const { return showing_ && *showing_ == type; }
    bool IsBannerShown() const { return bannerShown_; }
    // Takes the banner down until the game shows it again; a loaded one stays loaded.
    void HideBanner();

    // One frame's worth of the SDK's own work: loads that are due, the video's countdown.
    void Advance(double seconds);
    // Something is under way that the frame loop must stay awake for.
    bool IsBusy() const;

    // The stand-in's controls. Each is false, and does nothing, when there is nothing to act
    // on: the SDK not started, the type not started, or no ad loaded or on screen.
    // An ad of that type arrives now.
    bool MarkLoaded(AdType type);
    // The next load of that type fails; the next show of a loaded one fails.
    bool FailNextLoad(AdType type);
    bool FailNextShow(AdType type);
    // The loaded ad of that type goes stale; a shown banner comes down until the next one loads.
    bool Expire(AdType type);
    // A rewarded video watched to its end pays its reward, then closes; an interstitial closes.
    bool FinishShownVideo();
    // Closed early: a rewarded video pays nothing.
    bool CloseShownVideo();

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
    bool PacingAllowsInterstitial() const;
    static double LoadDelay(AdType type);
    void ScheduleLoad(AdType type, double seconds);
    void LoadDue(AdType type);
    void ShowBanner();
    void EndShown(bool finished);
    // A tap on the drawn ad.
    void Clicked(AdType type);

    void ReportLoaded(AdType type);
    void ReportFailedToLoad(AdType type);
    void ReportShown(AdType type);
    void ReportShowFailed(AdType type);
    void ReportExpired(AdType type);

    bool started_ = false;
    bool consent_ = false;
    std::set<AdType> types_;
    std::set<AdType> loaded_;
    // Seconds until each load under way arrives.
    std::map<AdType, double> loading_;
    std::set<AdType> failNextLoad_;
    std::set<AdType> failNextShow_;
    std::optional<AdType> showing_;
    double videoLeft_ = 0;
    double playSeconds_ = 0;
    double graceSeconds_ = 0;
    double minSecondsBetween_ = 0;
    std::optional<double> lastInterstitialAt_;
    bool bannerRequested_ = false;
    bool bannerShown_ = false;
    bool muteVideosIfCallsMuted_ = false;
    Held<BannerListener> banner_;
    Held<InterstitialListener> interstitial_;
    Held<RewardedVideoListener> rewarded_;
    HouseAds houseAds_;
    engine::Engine* engine_ = nullptr;
    int serviceId_ = 0;
};

}  // namespace stillframe
