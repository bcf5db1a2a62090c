#include "services/PurchaseManager.h"

#include "data/AdChecks.h"
#include "data/GameSession.h"
#include "data/HintBalance.h"
#include "data/Keys.h"
#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "screens/MenuPaths.h"
#include "services/AdvertisingSdk.h"

namespace stillframe {

namespace {

struct Pack {
    std::string_view id;
    int hints;
};

constexpr Pack kPacks[] = {
    {"brenvoy_hints_100", 100},
    {"brenvoy_hints_250", 250},
    {"brenvoy_hints_500", 500},
};

}  // namespace

const engine::BehaviourClass& PurchaseManager::Class() {
    static const engine::BehaviourClass kClass =
        engine::BehaviourClass::Of<PurchaseManager>()
            .Action("Buy", &PurchaseManager::Buy)
            .Action("RestorePurchases", &PurchaseManager::RestorePurchases);
    return kClass;
}

int PurchaseManager::HintsOf(std::string_view productId) {
    for (const Pack& pack : kPacks) {
        if (pack.id == productId) return pack.hints;
    }
    return 0;
}

void PurchaseManager::Awake() {
    engine::Engine& engine = engine::Engine::Current();
    engine::GameObject* hints = engine.GetScene().Find(MenuPaths::kShopBalanceText);
    if (auto* text = hints ? hints->GetComponent<engine::UiText>() : nullptr) {
        totalHints = text->HandleAs(text);
    } else {
        engine.GetLog().Error(std::string(MenuPaths::kShopBalanceText) +
                              ": the shop's balance text is missing");
    }
    engine::GameObject* button = engine.GetScene().Find(MenuPaths::kShopRemoveAdsButton);
    if (auto* tap = button ? button->GetComponent<engine::Button>() : nullptr)
        removeAds = tap->HandleAs(tap);
    if (PurchaseService* store = GameSession::Current().Find<PurchaseService>()) {
        const engine::Handle<PurchaseManager> self = HandleAs(this);
        store->SetListener(LifetimeToken(),
                           {[self](const Product& product) {
                                if (PurchaseManager* shop = self.Get()) {
                                    shop->OnPurchaseComplete(product);
                                }
                            },
                            [self](const Product& product, PurchaseFailureReason reason) {
                                if (PurchaseManager* shop = self.Get()) {
                                    shop->OnPurchaseFailure(product, reason);
                                }
                            }});
    }
}

void PurchaseManager::Update() {
    engine::KeyValueStore& store = engine::Engine::Current().Store();
    HintBalance(store).ShowIn(totalHints.Get());
    if (engine::Button* button = removeAds.Get()) button->interactable = !AdsRemoved(store);
}

void PurchaseManager::OnDestroy() {
    if (PurchaseService* store = GameSession::Current().Find<PurchaseService>())
        store->RemoveListener(LifetimeToken());
}

void PurchaseManager::OnPurchaseComplete(const Product& product) {
    if (product.id == PurchaseService::kRemoveAds) {
        engine::Engine::Current().Store().SetInt(Keys::kAdsRemoved, 1);
        if (AdvertisingSdk* ads = GameSession::Current().Find<AdvertisingSdk>()) ads->HideBanner();
        return;
    }
    const int hints = HintsOf(product.id);
    if (hints == 0) return;
    HintBalance(engine::Engine::Current().Store()).Add(hints);
}

void PurchaseManager::OnPurchaseFailure(const Product& product, PurchaseFailureReason reason) {
    engine::Engine::Current().GetLog().Info("Purchase of product" + product.id +
                                            " failed because " +
                                            std::string(PurchaseService::ReasonName(reason)));
}

void PurchaseManager::Buy(const std::string& productId) {
    PurchaseService* store = GameSession::Current().Find<PurchaseService>();
    if (!store) {
        engine::Engine::Current().GetLog().Error("There is no store in this build, so " +
                                                 productId + " cannot be bought");
        return;
    }
    store->Buy(productId);
}

void PurchaseManager::RestorePurchases() {
    PurchaseService* store = GameSession::Current().Find<PurchaseService>();
    const int restored = store ? store->Restore() : 0;
    engine::Engine::Current().GetLog().Info("Restore purchases: " + std::to_string(restored) +
                                            " owned");
}

}  // namespace stillframe
