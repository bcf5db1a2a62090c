#pragma once

#include <string>
#include <string_view>

#include "engine/base/Handle.h"
#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourRegistry.h"
#include "engine/core/Button.h"
#include "engine/core/UiText.h"
#include "services/PurchaseService.h"

namespace stillframe {

// The shop's side of the store: credits a completed purchase (a pack to the hint balance,
// "remove ads" to its stored key, taking the banner down), logs a failed one, and keeps the
// shop popup's balance text current and its remove-ads control off once it is owned. It is the
// purchase service's listener while it lives, so orders paid for in an earlier run are
// credited when the menu next comes up. The shop's buy controls call Buy with a product's
// identifier; the settings' restore control calls RestorePurchases.
class PurchaseManager : public engine::BehaviourOf<PurchaseManager> {
public:
    static constexpr std::string_view kTypeName = "PurchaseManager";
    static const engine::BehaviourClass& Class();

    engine::Handle<engine::UiText> totalHints;
    engine::Handle<engine::Button> removeAds;

    void OnPurchaseComplete(const Product& product);
    void OnPurchaseFailure(const Product& product, PurchaseFailureReason reason);
    // Opens the store's confirm sheet for a pack.
    void Buy(const std::string& productId);
    // The owned products come back through the orders, as after a reset of the progress.
    void RestorePurchases();

    // The hints a pack credits; 0 for anything that is not exactly a pack's identifier.
    static int HintsOf(std::string_view productId);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace stillframe
