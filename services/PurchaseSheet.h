#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/base/Handle.h"
#include "engine/core/GameObject.h"

namespace stillframe {

// The store's confirm sheet, drawn by the engine as the house ads are: an overlay canvas above
// everything else, the full-screen ads included, whose backdrop takes every tap so nothing
// below gets one, with a panel along the bottom that names the product and its price over a
// Buy and a Cancel control. A persistent root, so a screen load under it leaves it up.
//
// Without a running engine nothing is built; the store's state works the same either way.
class PurchaseSheet {
public:
    static constexpr std::string_view kName = "PurchaseSheet";
    static constexpr std::string_view kBuyPath = "PurchaseSheet/Panel/BuyButton";
    static constexpr std::string_view kCancelPath = "PurchaseSheet/Panel/CancelButton";
    static constexpr int kSortingOrder = 1100;

    PurchaseSheet() = default;
    ~PurchaseSheet();
    PurchaseSheet(const PurchaseSheet&) = delete;
    PurchaseSheet& operator=(const PurchaseSheet&) = delete;

    // The texts come in the current language; a product without a price shows none.
    void Show(const std::string& title, const std::string& price, std::function<void()> onBuy,
              std::function<void()> onCancel);
    void Hide();
    bool Drawn() const { return root_.Get() != nullptr; }

private:
    engine::Handle<engine::GameObject> root_;
};

}  // namespace stillframe
