#include "services/PurchaseSheet.h"

#include <memory>
#include <utility>

#include "engine/core/Anchor.h"
#include "engine/core/Button.h"
#include "engine/core/Canvas.h"
#include "engine/core/Engine.h"
#include "engine/core/Modal.h"
#include "engine/core/UiImage.h"
#include "engine/core/UiText.h"
#include "lang/TextLookup.h"

namespace stillframe {

namespace {

constexpr engine::Vec2 kScreen{1080, 1920};
constexpr float kPanelHeight = 760;
constexpr engine::Color kDim{0, 0, 0, 0.7f};
constexpr engine::Color kPanel{0.11f, 0.15f, 0.22f, 1};
constexpr engine::Color kGold{0.95f, 0.69f, 0.2f, 1};
constexpr engine::Color kBlue{0.31f, 0.47f, 0.66f, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kDark{0.08f, 0.1f, 0.15f, 1};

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

void Label(engine::GameObject& object, std::string text, float fontSize, engine::Color color) {
    auto& label = object.AddComponent<engine::UiText>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
}

void Control(engine::GameObject& panel, std::string name, float y, engine::Color face,
             std::string label, engine::Color ink, std::function<void()> action) {
    engine::GameObject& control = Rect(panel, std::move(name), {0, y}, {900, 170});
    Image(control, face);
    control.AddComponent<engine::Button>().AddListener(std::move(action));
    Label(Rect(control, "Text", {0, 0}, {860, 170}), std::move(label), 64, ink);
}

}  // namespace

PurchaseSheet::~PurchaseSheet() {
    Hide();
}

void PurchaseSheet::Show(const std::string& title, const std::string& price,
                         std::function<void()> onBuy, std::function<void()> onCancel) {
    Hide();
    if (!engine::Engine::HasCurrent()) return;
    auto root = std::make_unique<engine::GameObject>(std::string(kName));
    auto& canvas = root->AddComponent<engine::Canvas>();
    canvas.overlay = true;
    canvas.sortingOrder = kSortingOrder;
    // The game below, the full-screen ads included, gets no tap and no key while it is up.
    root->AddComponent<engine::Modal>();
    engine::GameObject& backdrop = Rect(*root, "Backdrop", {0, 0}, kScreen);
    backdrop.AddComponent<engine::Anchor>().edge = engine::Anchor::Edge::Stretch;
    Image(backdrop, kDim);

    engine::GameObject& panel =
        Rect(*root, "Panel", {0, -kScreen.y / 2 + kPanelHeight / 2}, {kScreen.x, kPanelHeight});
    panel.AddComponent<engine::Anchor>().edge = engine::Anchor::Edge::Bottom;
    Image(panel, kPanel);
    Label(Rect(panel, "Title", {0, 260}, {960, 120}), title, 64, kWhite);
    Label(Rect(panel, "Price", {0, 140}, {960, 100}), price, 60, kGold);
    Control(panel, "BuyButton", -20, kGold, Localized(Text::Buy), kDark, std::move(onBuy));
    Control(panel, "CancelButton", -220, kBlue, Localized(Text::Cancel), kWhite,
            std::move(onCancel));

    engine::Scene& scene = engine::Engine::Current().GetScene();
    engine::GameObject& placed = scene.AddRoot(std::move(root));
    scene.DontDestroyOnLoad(placed);
    root_ = placed.GetHandle();
}

void PurchaseSheet::Hide() {
    engine::GameObject* object = root_.Get();
    if (object && object->GetScene()) object->GetScene()->Destroy(*object);
    root_ = {};
}

}  // namespace stillframe
