#include "services/HouseAds.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Modal.h"
#include "engine/core/UiImage.h"
#include "services/DrawnOverlay.h"

namespace stillframe {

namespace {

constexpr engine::Color kBackdrop{0.04f, 0.06f, 0.1f, 1};
constexpr engine::Color kPanel{0.11f, 0.2f, 0.34f, 1};
constexpr engine::Color kMuted{0.62f, 0.7f, 0.78f, 1};
constexpr engine::Color kPale{0.91f, 0.93f, 0.96f, 1};

std::string CountdownText(double secondsLeft) {
    const int seconds = static_cast<int>(std::ceil(std::max(0.0, secondsLeft)));
    return "Reward in " + std::to_string(seconds);
}

}  // namespace

void HouseAds::ShowFullScreen(bool rewarded, std::function<void()> onClick,
                              std::function<void()> onClose) {
    HideFullScreen();
    if (!engine::Engine::HasCurrent()) return;
    auto root = drawn::OverlayRoot(kFullScreenName, kFullScreenOrder);
    // The game's world, interface and keys below get nothing while it is up.
    root->AddComponent<engine::Modal>();
    // The backdrop covers the whole screen: a tap anywhere on the ad is the ad's.
    engine::GameObject& backdrop = drawn::Pinned(
        drawn::Rect(*root, "Backdrop", {0, 0}, drawn::kScreen), engine::Anchor::Edge::Stretch);
    drawn::Image(backdrop, kBackdrop);
    drawn::OnTap(backdrop, std::move(onClick));
    drawn::Text(drawn::Pinned(drawn::Rect(*root, "Label", {-380, 880}, {260, 80}),
                              engine::Anchor::Edge::Top),
                "Ad", 40, kMuted);

    engine::GameObject& panel = drawn::Rect(*root, "Panel", {0, 160}, {900, 900});
    drawn::Image(panel, kPanel);
    panel.GetComponent<engine::UiImage>()->raycastTarget = false;
    drawn::Text(drawn::Rect(panel, "Headline", {0, 200}, {860, 200}), "STILLFRAME", 110,
                drawn::kGold);
    drawn::Text(drawn::Rect(panel, "Tagline", {0, -20}, {860, 200}),
                "One frame. One film.\nCan you name it?", 56, drawn::kWhite);
    drawn::Text(drawn::Rect(panel, "Offer", {0, -280}, {860, 140}),
                rewarded ? "Watch to the end for a free hint" : "Ten levels of film stills", 44,
                kMuted);

    if (rewarded) {
        auto& countdown = drawn::Text(drawn::Rect(*root, "Countdown", {0, -560}, {700, 140}),
                                      CountdownText(0), 64, drawn::kWhite);
        countdown_ = countdown.HandleAs(&countdown);
    }
    engine::GameObject& close = drawn::Pinned(
        drawn::Rect(*root, "CloseButton", {440, 860}, {140, 140}), engine::Anchor::Edge::Top);
    drawn::Image(close, drawn::kWhite);
    drawn::OnTap(close, std::move(onClose));
    drawn::Text(drawn::Rect(close, "Text", {0, 0}, {140, 140}), "X", 70, drawn::kDark);

    fullScreen_ = drawn::Place(std::move(root)).GetHandle();
}

void HouseAds::SetCountdown(double secondsLeft) {
    if (engine::UiText* text = countdown_.Get()) text->text = CountdownText(secondsLeft);
}

void HouseAds::HideFullScreen() {
    drawn::Destroy(fullScreen_);
    fullScreen_ = {};
    countdown_ = {};
}

void HouseAds::ShowBanner(std::function<void()> onClick) {
    if (BannerDrawn() || !engine::Engine::HasCurrent()) return;
    auto root = drawn::OverlayRoot(kBannerName, kBannerOrder);
    const float bottom = -drawn::kScreen.y / 2 + kBannerHeight / 2;
    engine::GameObject& strip =
        drawn::Pinned(drawn::Rect(*root, "Strip", {0, bottom}, {drawn::kScreen.x, kBannerHeight}),
                      engine::Anchor::Edge::Bottom);
    drawn::Image(strip, kPale);
    drawn::OnTap(strip, std::move(onClick));
    drawn::Text(drawn::Rect(strip, "Label", {-480, 0}, {90, kBannerHeight}), "Ad", 34, kPanel);
    drawn::Text(drawn::Rect(strip, "Text", {40, 0}, {900, kBannerHeight}),
                "STILLFRAME - name the film", 48, drawn::kDark);
    banner_ = drawn::Place(std::move(root)).GetHandle();
}

void HouseAds::HideBanner() {
    drawn::Destroy(banner_);
    banner_ = {};
}

}  // namespace stillframe
