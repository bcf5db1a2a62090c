#pragma once

#include <functional>
#include <string_view>

#include "engine/base/Handle.h"
#include "engine/core/GameObject.h"
#include "engine/core/UiText.h"

namespace stillframe {

// The ads the advertising stand-in serves, drawn by the engine: our own house ads. A full-screen
// ad is an overlay canvas above every screen's, with a backdrop that catches every tap so the
// screen below gets none, and a close control; a rewarded video also counts down. The banner is
// a strip along the bottom of the screen. Both are persistent roots, so a screen load under
// them leaves them up; the full-screen one is destroyed when it is done, the banner stays.
//
// Without a running engine nothing is drawn: the SDK's state works the same either way.
class HouseAds {
public:
    static constexpr std::string_view kFullScreenName = "HouseAd";
    static constexpr std::string_view kBannerName = "HouseBanner";
    // Above every screen's canvas; the full-screen ad above the banner.
    static constexpr int kBannerOrder = 900;
    static constexpr int kFullScreenOrder = 1000;
    // Reference pixels: a 50 dp banner on a phone 1080 pixels wide.
    static constexpr float kBannerHeight = 130;

    // Taps on the ad itself are clicks; the close control ends it early.
    void ShowFullScreen(bool rewarded, std::function<void()> onClick,
                        std::function<void()> onClose);
    // The rewarded video's countdown, in whole seconds rounded up.
    void SetCountdown(double secondsLeft);
    void HideFullScreen();

    void ShowBanner(std::function<void()> onClick);
    void HideBanner();
    bool BannerDrawn() const { return banner_.Get() != nullptr; }

private:
    engine::Handle<engine::GameObject> fullScreen_;
    engine::Handle<engine::UiText> countdown_;
    engine::Handle<engine::GameObject> banner_;
};

}  // namespace stillframe
