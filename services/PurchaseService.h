#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Handle.h"

namespace engine {
class Engine;
class StoreTable;
}  // namespace engine

namespace stillframe {

// A product of the store's catalogue, as the sheet shows it.
struct Product {
    std::string id;
    std::string price;
};

enum class PurchaseFailureReason { UserCancelled, PaymentDeclined, ProductUnavailable };

// The in-app store as the game uses it, as a local stand-in: the three hint packs as
// consumables. Buy opens the confirm sheet; the player confirms (Confirm) or it fails with a
// named reason (Fail). A confirmed purchase is an order in the store's table "purchase_orders"
// until the listener has credited it: delivery and confirmation commit in one frame, so each
// order is credited exactly once, across kills too (the reasoning is at Poll). Registers
// itself with the engine, which polls it every frame; the run hands it to the game session.
//
// Drawing the sheet comes with the drawing backend; until then its state is read from Sheet.
class PurchaseService {
public:
    static constexpr std::string_view kOrdersTable = "purchase_orders";

    struct Listener {
        std::function<void(const Product&)> complete;
        std::function<void(const Product&, PurchaseFailureReason)> failure;
    };

    explicit PurchaseService(engine::Engine& engine);
    ~PurchaseService();
    PurchaseService(const PurchaseService&) = delete;
    PurchaseService& operator=(const PurchaseService&) = delete;

    static const std::vector<Product>& Catalogue();
    // Exact identifiers only; null for anything else.
    static const Product* FindProduct(std::string_view id);
    static std::string_view ReasonName(PurchaseFailureReason reason);
    static std::optional<PurchaseFailureReason> ReasonByName(std::string_view name);

    // Outcomes go to one listener, while its owner lives; they wait for it when there is none.
    void SetListener(std::weak_ptr<engine::Lifetime> owner, Listener listener);
    void RemoveListener(const std::weak_ptr<engine::Lifetime>& owner);

    // Opens the confirm sheet for a product of the catalogue; any other identifier fails with
    // ProductUnavailable. False, doing nothing, while a sheet is open: it covers the shop.
    bool Buy(std::string_view productId);
    // The product on the open sheet, or null when none is open.
    const Product* Sheet() const { return sheet_ ? &*sheet_ : nullptr; }
    // The player pays: the order is recorded and the sheet closes. False without a sheet.
    bool Confirm();
    // The sheet closes without a purchase. False without a sheet.
    bool Fail(PurchaseFailureReason reason);

    // For scripts and tests, what a player does from the shop: opens the sheet for the product
    // unless it is open for it already, then confirms or fails it. "" or why it cannot.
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

    engine::Engine& engine_;
    engine::StoreTable& orders_;
    std::optional<Product> sheet_;
    std::deque<Failure> failures_;
    std::weak_ptr<engine::Lifetime> owner_;
    Listener listener_;
    int64_t nextOrder_ = 1;
    int serviceId_ = 0;
};

}  // namespace stillframe
