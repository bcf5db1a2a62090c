#include "services/HouseAds.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Anchor.h"
#include "engine/core/Button.h"
#include "engine/core/Canvas.h"
#include "engine/core/Engine.h"
#include "engine/core/Modal.h"
#include "engine/core/UiImage.h"

namespace stillframe {

namespace {

constexpr engine::Vec2 kScreen{1080, 1920};
constexpr engine::Color kBackdrop{0.04f, 0.06f, 0.1f, 1};
constexpr engine::Color kPanel{0.11f, 0.2f, 0.34f, 1};
constexpr engine::Color kGold{0.95f, 0.69f, 0.2f, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kDark{0.08f, 0.1f, 0.15f, 1};
constexpr engine::Color kMuted{0.62f, 0.7f, 0.78f, 1};
constexpr engine::Color kPale{0.91f, 0.93f, 0.96f, 1};

engine::GameObject& Rect(engine::GameObject& parent, std::string name, engine::Vec2 at,
                         engine::Vec2 size) {
    engine::GameObject& object = parent.CreateChild(std::move(name));
    object.transform.localPosition = {at.x, at.y, 0};
    object.transform.size = size;
    return object;
}

void Image(engine::GameObject& object, engine::Color color) {
    object.AddComponent<engine::UiImage>().color = color;
}

engine::UiText& Text(engine::GameObject& object, std::string text, float fontSize,
                     engine::Color color) {
    auto& label = object.AddComponent<engine::UiText>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
    return label;
}

// On a screen taller than 9:16 the object keeps to that edge (or grows with the screen).
engine::GameObject& Pinned(engine::GameObject& object, engine::Anchor::Edge edge) {
    object.AddComponent<engine::Anchor>().edge = edge;
    return object;
}

void OnTap(engine::GameObject& object, std::function<void()> action) {
    object.AddComponent<engine::Button>().AddListener(std::move(action));
}

// A root of its own above the screen's canvases, kept across screen loads.
std::unique_ptr<engine::GameObject> OverlayRoot(std::string_view name, int sortingOrder) {
    auto root = std::make_unique<engine::GameObject>(std::string(name));
    auto& canvas = root->AddComponent<engine::Canvas>();
    canvas.overlay = true;
    canvas.sortingOrder = sortingOrder;
    return root;
}

engine::GameObject& Place(std::unique_ptr<engine::GameObject> root) {
    engine::Scene& scene = engine::Engine::Current().GetScene();
    engine::GameObject& placed = scene.AddRoot(std::move(root));
    scene.DontDestroyOnLoad(placed);
    return placed;
}

void DestroyDrawn(const engine::Handle<engine::GameObject>& handle) {
    engine::GameObject* object = handle.Get();
    if (object && object->GetScene()) object->GetScene()->Destroy(*object);
}

std::string CountdownText(double secondsLeft) {
    const int seconds = static_cast<int>(std::ceil(std::max(0.0, secondsLeft)));
    return "Reward in " + std::to_string(seconds);
}

}  // namespace

void HouseAds::ShowFullScreen(bool rewarded, std::function<void()> onClick,
                              std::function<void()> onClose) {
    HideFullScreen();
    if (!engine::Engine::HasCurrent()) return;
    auto root = OverlayRoot(kFullScreenName, kFullScreenOrder);
    // The game's world, interface and keys below get nothing while it is up.
    root->AddComponent<engine::Modal>();
    // The backdrop covers the whole screen: a tap anywhere on the ad is the ad's.
    engine::GameObject& backdrop =
        Pinned(Rect(*root, "Backdrop", {0, 0}, kScreen), engine::Anchor::Edge::Stretch);
    Image(backdrop, kBackdrop);
    OnTap(backdrop, std::move(onClick));
    Text(Pinned(Rect(*root, "Label", {-380, 880}, {260, 80}), engine::Anchor::Edge::Top), "Ad", 40,
         kMuted);

    engine::GameObject& panel = Rect(*root, "Panel", {0, 160}, {900, 900});
    Image(panel, kPanel);
    panel.GetComponent<engine::UiImage>()->raycastTarget = false;
    Text(Rect(panel, "Headline", {0, 200}, {860, 200}), "STILLFRAME", 110, kGold);
    Text(Rect(panel, "Tagline", {0, -20}, {860, 200}), "One frame. One film.\nCan you name it?", 56,
         kWhite);
    Text(Rect(panel, "Offer", {0, -280}, {860, 140}),
         rewarded ? "Watch to the end for a free hint" : "Ten levels of film stills", 44, kMuted);

    if (rewarded) {
        auto& countdown =
            Text(Rect(*root, "Countdown", {0, -560}, {700, 140}), CountdownText(0), 64, kWhite);
        countdown_ = countdown.HandleAs(&countdown);
    }
    engine::GameObject& close =
        Pinned(Rect(*root, "CloseButton", {440, 860}, {140, 140}), engine::Anchor::Edge::Top);
    Image(close, kWhite);
    OnTap(close, std::move(onClose));
    Text(Rect(close, "Text", {0, 0}, {140, 140}), "X", 70, kDark);

    fullScreen_ = Place(std::move(root)).GetHandle();
}

void HouseAds::SetCountdown(double secondsLeft) {
    if (engine::UiText* text = countdown_.Get()) text->text = CountdownText(secondsLeft);
}

void HouseAds::HideFullScreen() {
    DestroyDrawn(fullScreen_);
    fullScreen_ = {};
    countdown_ = {};
}

void HouseAds::ShowBanner(std::function<void()> onClick) {
    if (BannerDrawn() || !engine::Engine::HasCurrent()) return;
    auto root = OverlayRoot(kBannerName, kBannerOrder);
    const float bottom = -kScreen.y / 2 + kBannerHeight / 2;
    engine::GameObject& strip =
        Pinned(Rect(*root, "Strip", {0, bottom}, {kScreen.x, kBannerHeight}),
               engine::Anchor::Edge::Bottom);
    Image(strip, kPale);
    OnTap(strip, std::move(onClick));
    Text(Rect(strip, "Label", {-480, 0}, {90, kBannerHeight}), "Ad", 34, kPanel);
    Text(Rect(strip, "Text", {40, 0}, {900, kBannerHeight}), "STILLFRAME - name the film", 48,
         kDark);
    banner_ = Place(std::move(root)).GetHandle();
}

void HouseAds::HideBanner() {
    DestroyDrawn(banner_);
    banner_ = {};
}

}  // namespace stillframe
