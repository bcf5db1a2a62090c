#include "services/PurchaseSheet.h"

#include <memory>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Modal.h"
#include "engine/core/UiText.h"
#include "lang/TextLookup.h"
#include "services/DrawnOverlay.h"

namespace stillframe {

namespace {

constexpr float kPanelHeight = 760;
constexpr engine::Color kDim{0, 0, 0, 0.7f};
constexpr engine::Color kPanel{0.11f, 0.15f, 0.22f, 1};
constexpr engine::Color kBlue{0.31f, 0.47f, 0.66f, 1};

void Control(engine::GameObject& panel, std::string name, float y, engine::Color face,
             std::string label, engine::Color ink, std::function<void()> action) {
    engine::GameObject& control = drawn::Rect(panel, std::move(name), {0, y}, {900, 170});
    drawn::Image(control, face);
    drawn::OnTap(control, std::move(action));
    drawn::Text(drawn::Rect(control, "Text", {0, 0}, {860, 170}), std::move(label), 64, ink);
}

}  // namespace

PurchaseSheet::~PurchaseSheet() {
    Hide();
}

void PurchaseSheet::Show(const std::string& title, const std::string& price,
                         std::function<void()> onBuy, std::function<void()> onCancel) {
    Hide();
    if (!engine::Engine::HasCurrent()) return;
    auto root = drawn::OverlayRoot(kName, kSortingOrder);
    // The game below, the full-screen ads included, gets no tap and no key while it is up.
    root->AddComponent<engine::Modal>();
    drawn::Image(drawn::Pinned(drawn::Rect(*root, "Backdrop", {0, 0}, drawn::kScreen),
                               engine::Anchor::Edge::Stretch),
                 kDim);

    engine::GameObject& panel =
        drawn::Pinned(drawn::Rect(*root, "Panel", {0, -drawn::kScreen.y / 2 + kPanelHeight / 2},
                                  {drawn::kScreen.x, kPanelHeight}),
                      engine::Anchor::Edge::Bottom);
    drawn::Image(panel, kPanel);
    drawn::Text(drawn::Rect(panel, "Title", {0, 260}, {960, 120}), title, 64, drawn::kWhite);
    drawn::Text(drawn::Rect(panel, "Price", {0, 140}, {960, 100}), price, 60, drawn::kGold);
    Control(panel, "BuyButton", -20, drawn::kGold, Localized(Text::Buy), drawn::kDark,
            std::move(onBuy));
    Control(panel, "CancelButton", -220, kBlue, Localized(Text::Cancel), drawn::kWhite,
            std::move(onCancel));

    root_ = drawn::Place(std::move(root)).GetHandle();
}

void PurchaseSheet::Hide() {
    drawn::Destroy(root_);
    root_ = {};
}

}  // namespace stillframe
