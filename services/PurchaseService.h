#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/Price.h"
#include "data/TextTable.h"
#include "engine/base/Handle.h"
#include "services/PurchaseSheet.h"

namespace engine {
class Engine;
class StoreTable;
}  // namespace engine

namespace stillframe {

// A consumable is credited on every purchase; a non-consumable is bought once and stays
// owned, so the store can restore it.
enum class ProductKind { Consumable, NonConsumable };

// A product of the store's catalogue, as the sheet shows it: its title is the shop's label for
// it.
struct Product {
    std::string id;
    ProductKind kind = ProductKind::Consumable;
    Text title = Text::Buy100Hints;
};

enum class PurchaseFailureReason { UserCancelled, PaymentDeclined, ProductUnavailable };

// The in-app store as the game uses it, as a local stand-in: the three hint packs as
// consumables and "remove ads" as a non-consumable. Buy opens the confirm sheet (PurchaseSheet,
// drawn over the game); the player confirms (Confirm: its Buy control) or it fails with a named
// reason (Fail: its Cancel control and the back key end it as UserCancelled). A confirmed
// purchase is an order in the store's table "purchase_orders" until the listener has credited
// it: delivery and confirmation commit in one frame, so each order is credited exactly once,
// across kills too (the reasoning is at Poll). A paid non-consumable is also kept in
// "purchase_owned", which Restore orders again. Registers itself with the engine, which polls
// it every frame; the run hands it to the game session.
class PurchaseService {
public:
    static constexpr std::string_view kOrdersTable = "purchase_orders";
    static constexpr std::string_view kOwnedTable = "purchase_owned";
    static constexpr std::string_view kRemoveAds = "brenvoy_remove_ads";

    struct Listener {
        std::function<void(const Product&)> complete;
        std::function<void(const Product&, PurchaseFailureReason)> failure;
    };

    // A product without a price shows none on its sheet.
    explicit PurchaseService(engine::Engine& engine,
                             std::map<std::string, Price, std::less<>> prices = {});
    ~PurchaseService();
    PurchaseService(const PurchaseService&) = delete;
    PurchaseService& operator=(const PurchaseService&) = delete;

    static const std::vector<Product>& Catalogue();
    // Exact identifiers only; null for anything else.
    static const Product* FindProduct(std::string_view id);
    // The catalogue's identifiers, for messages: "a, b, c and d".
    static std::string ProductList();
    // "" when the product has no price, or is not sold.
    std::string PriceText(std::string_view id, int language) const;
    static std::string_view ReasonName(PurchaseFailureReason reason);
    static std::optional<PurchaseFailureReason> ReasonByName(std::string_view name);

    // Outcomes go to one listener, while its owner lives; they wait for it when there is none.
    void SetListener(std::weak_ptr<engine::Lifetime> owner, Listener listener);
    void RemoveListener(const std::weak_ptr<engine::Lifetime>& owner);

    // Opens the confirm sheet for a product of the catalogue; any other identifier fails with
    // ProductUnavailable, and a non-consumable owned already is delivered again without one.
    // False, doing nothing, while a sheet is open: it covers the shop.
    bool Buy(std::string_view productId);
    // The product on the open sheet, or null when none is open.
    const Product* Sheet() const { return sheet_ ? &*sheet_ : nullptr; }
    // The player pays: the order is recorded and the sheet closes. False without a sheet.
    bool Confirm();
    // The sheet closes without a purchase. False without a sheet.
    bool Fail(PurchaseFailureReason reason);

    // The non-consumables paid for on this device, from the journal, which a reset of the
    // game's progress leaves alone.
    bool Owns(std::string_view productId) const;
    // Every owned product is delivered again, through the orders as a purchase is; the number
    // of them.
    int Restore();

    // For tests, what the network would do: opens the sheet for the product unless it is open
    // for it already, then confirms or fails it. "" or why it cannot. Scripts tap the drawn
    // sheet instead.
    std::string BuyAndConfirm(std::string_view productId);
    std::string BuyAndFail(std::string_view productId, PurchaseFailureReason reason);

    // Paid orders not yet credited, oldest first.
    std::vector<std::string> UnconfirmedOrders() const;

    // Delivers outcomes to a living listener.
    void Poll();
    bool IsBusy() const;

private:
    struct Failure {
        Product product;
        PurchaseFailureReason reason;
    };

    bool HasListener() const;
    std::string OpenSheetFor(std::string_view productId);
    void AddOrder(const std::string& productId);
    void Redeliver(const std::string& productId);
    void CloseSheet();

    // Asked for when first needed rather than at the start, which may come before the store's
    // file opens (KeyValueStore::OpenLater). Orders() reads the journal's numbers the first time.
    engine::StoreTable& Orders() const;
    engine::StoreTable& Owned() const;

    engine::Engine& engine_;
    std::map<std::string, Price, std::less<>> prices_;
    std::optional<Product> sheet_;
    PurchaseSheet drawn_;
    std::deque<Failure> failures_;
    std::weak_ptr<engine::Lifetime> owner_;
    Listener listener_;
    mutable int64_t nextOrder_ = 1;
    mutable bool ordersRead_ = false;
    int serviceId_ = 0;
};

}  // namespace stillframe
