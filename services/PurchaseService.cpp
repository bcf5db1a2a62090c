#include "services/PurchaseService.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "lang/TextLookup.h"

namespace stillframe {

namespace {

constexpr std::array<std::pair<PurchaseFailureReason, std::string_view>, 3> kReasons = {{
    {PurchaseFailureReason::UserCancelled, "UserCancelled"},
    {PurchaseFailureReason::PaymentDeclined, "PaymentDeclined"},
    {PurchaseFailureReason::ProductUnavailable, "ProductUnavailable"},
}};

// Far beyond any player's purchases, and far enough below the limit of 64 bits that counting
// on from any order number never wraps.
constexpr int64_t kLastOrderNumber = 1'000'000'000'000'000;

// Orders are numbered from 1 in the order they were paid. A key that is no such number (a hand
// edit, a damaged file) is 0: it sorts first and is still delivered, so it cannot block the
// others, and it never moves the numbering.
int64_t OrderNumber(std::string_view key) {
    int64_t number = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), number);
    const bool whole = error == std::errc() && end == key.data() + key.size();
    return whole && number >= 1 && number <= kLastOrderNumber ? number : 0;
}

// A key as an error line may quote it: short, and printable.
std::string ShownKey(std::string_view key) {
    constexpr size_t kShown = 24;
    std::string shown = "\"";
    for (const char c : key.substr(0, kShown))
        shown += c >= ' ' && c <= '~' ? c : '?';
    shown += key.size() > kShown ? "\"..." : "\"";
    return shown;
}

}  // namespace

PurchaseService::PurchaseService(engine::Engine& engine,
                                 std::map<std::string, Price, std::less<>> prices)
    : engine_(engine), prices_(std::move(prices)) {
    serviceId_ = engine_.AddService([this] { Poll(); }, [this] { return IsBusy(); });
}

PurchaseService::~PurchaseService() {
    engine_.RemoveService(serviceId_);
}

engine::StoreTable& PurchaseService::Orders() const {
    engine::StoreTable& orders = engine_.Store().Table(kOrdersTable);
    if (ordersRead_) return orders;
    ordersRead_ = true;
    for (const std::string& key : orders.Keys()) {
        const int64_t number = OrderNumber(key);
        nextOrder_ = std::max(nextOrder_, number + 1);
        if (number == 0) {
            engine_.GetLog().Error(std::string(kOrdersTable) + ": the order " + ShownKey(key) +
                                   " is not an order number from 1 to " +
                                   std::to_string(kLastOrderNumber) +
                                   "; it is delivered first and numbers no later order");
        }
    }
    return orders;
}

engine::StoreTable& PurchaseService::Owned() const {
    return engine_.Store().Table(kOwnedTable);
}

const std::vector<Product>& PurchaseService::Catalogue() {
    static const std::vector<Product> kCatalogue = {
        {"brenvoy_hints_100", ProductKind::Consumable, Text::Buy100Hints},
        {"brenvoy_hints_250", ProductKind::Consumable, Text::Buy250Hints},
        {"brenvoy_hints_500", ProductKind::Consumable, Text::Buy500Hints},
        {std::string(kRemoveAds), ProductKind::NonConsumable, Text::RemoveAds},
    };
    return kCatalogue;
}

std::string PurchaseService::ProductList() {
    std::string list;
    const std::vector<Product>& catalogue = Catalogue();
    for (size_t i = 0; i < catalogue.size(); ++i) {
        if (i > 0) list += i + 1 == catalogue.size() ? " and " : ", ";
        list += catalogue[i].id;
    }
    return list;
}

std::string PurchaseService::PriceText(std::string_view id, int language) const {
    const auto found = prices_.find(id);
    return found == prices_.end() ? std::string() : FormatPrice(found->second, language);
}

const Product* PurchaseService::FindProduct(std::string_view id) {
    for (const Product& product : Catalogue()) {
        if (product.id == id) return &product;
    }
    return nullptr;
}

std::string_view PurchaseService::ReasonName(PurchaseFailureReason reason) {
    for (const auto& [each, name] : kReasons) {
        if (each == reason) return name;
    }
    return "Unknown";
}

std::optional<PurchaseFailureReason> PurchaseService::ReasonByName(std::string_view name) {
    for (const auto& [reason, each] : kReasons) {
        if (each == name) return reason;
    }
    return std::nullopt;
}

void PurchaseService::SetListener(std::weak_ptr<engine::Lifetime> owner, Listener listener) {
    owner_ = std::move(owner);
    listener_ = std::move(listener);
}

void PurchaseService::RemoveListener(const std::weak_ptr<engine::Lifetime>& owner) {
    if (owner_.owner_before(owner) || owner.owner_before(owner_)) return;
    owner_.reset();
    listener_ = {};
}

bool PurchaseService::HasListener() const {
    const auto owner = owner_.lock();
    return owner && owner->alive;
}

bool PurchaseService::Buy(std::string_view productId) {
    if (sheet_) return false;
    if (const Product* product = FindProduct(productId)) {
        // As a store answers "already owned": paid once, it is delivered again, not sold again.
        if (product->kind == ProductKind::NonConsumable && Owns(product->id)) {
            Redeliver(product->id);
            return true;
        }
        sheet_ = *product;
        // The taps' handlers run inside the engine's frame; the service outlives the sheet.
        drawn_.Show(
            Localized(product->title), PriceText(product->id, CurrentLanguage()),
            [this] { Confirm(); }, [this] { Fail(PurchaseFailureReason::UserCancelled); });
    } else {
        failures_.push_back(
            {Product{std::string(productId)}, PurchaseFailureReason::ProductUnavailable});
    }
    return true;
}

bool PurchaseService::Confirm() {
    if (!sheet_) return false;
    // Written in the same frame as the order, so a kill keeps both or neither.
    if (sheet_->kind == ProductKind::NonConsumable) Owned().SetInt(sheet_->id, 1);
    AddOrder(sheet_->id);
    CloseSheet();
    return true;
}

bool PurchaseService::Fail(PurchaseFailureReason reason) {
    if (!sheet_) return false;
    failures_.push_back({*sheet_, reason});
    CloseSheet();
    return true;
}

void PurchaseService::AddOrder(const std::string& productId) {
    // First, as its first call reads the journal's numbers that the next one follows.
    engine::StoreTable& orders = Orders();
    orders.SetString(std::to_string(nextOrder_++), productId);
}

void PurchaseService::CloseSheet() {
    sheet_.reset();
    drawn_.Hide();
}

bool PurchaseService::Owns(std::string_view productId) const {
    return Owned().HasKey(productId);
}

void PurchaseService::Redeliver(const std::string& productId) {
    // One delivery at a time: a second tap before the first is credited adds nothing.
    const engine::StoreTable& orders = Orders();
    for (const std::string& order : orders.Keys()) {
        if (orders.GetString(order) == productId) return;
    }
    AddOrder(productId);
}

int PurchaseService::Restore() {
    int restored = 0;
    for (const Product& product : Catalogue()) {
        if (!Owns(product.id)) continue;
        Redeliver(product.id);
        ++restored;
    }
    return restored;
}

std::string PurchaseService::OpenSheetFor(std::string_view productId) {
    if (sheet_ && sheet_->id != productId) return "the confirm sheet is open for " + sheet_->id;
    if (!sheet_) Buy(productId);
    return {};
}

std::string PurchaseService::BuyAndConfirm(std::string_view productId) {
    std::string error = OpenSheetFor(productId);
    // An identifier outside the catalogue opened no sheet: its failure is on its way.
    if (error.empty() && sheet_) Confirm();
    return error;
}

std::string PurchaseService::BuyAndFail(std::string_view productId, PurchaseFailureReason reason) {
    std::string error = OpenSheetFor(productId);
    if (error.empty() && sheet_) Fail(reason);
    return error;
}

std::vector<std::string> PurchaseService::UnconfirmedOrders() const {
    std::vector<std::string> keys = Orders().Keys();
    std::stable_sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
        return OrderNumber(a) < OrderNumber(b);
    });
    return keys;
}

// Exactly once: an order row exists from the moment the player paid until the frame in which
// the listener credited it, and the row's removal is written in that frame's commit together
// with the credit. Every kill point leaves one of two states in the file:
// - killed before the commit of the frame in which the player paid: no order, no credit, as
//   if the sheet had never opened;
// - killed after that commit but before the delivery, or after the delivery but before its
//   frame's commit: the order without the credit, so the next start delivers it again, once;
// - killed during a commit: SQLite keeps that transaction whole or not at all, so one of the
//   states above;
// - killed after the delivery's commit: the credit without the order, never delivered again.
// A commit the disk refuses keeps both writes pending in memory and retries them together.
void PurchaseService::Poll() {
    // First in the frame, before any screen reads the key: the sheet covers them all.
    if (sheet_ && engine_.TakeBackKey()) Fail(PurchaseFailureReason::UserCancelled);
    while (HasListener() && !failures_.empty()) {
        const Failure failure = std::move(failures_.front());
        failures_.pop_front();
        // A copy: the listener may replace itself while it runs.
        const auto failed = listener_.failure;
        if (failed) failed(failure.product, failure.reason);
    }
    // The journal waits for the store's file, which opens after the first frame.
    if (engine_.Store().Opening()) return;
    for (const std::string& order : UnconfirmedOrders()) {
        if (!HasListener()) return;
        const std::string id = Orders().GetString(order);
        const Product* known = FindProduct(id);
        const Product product = known ? *known : Product{id};
        const auto completed = listener_.complete;
        if (!completed) return;
        completed(product);
        Orders().Delete(order);
    }
}

bool PurchaseService::IsBusy() const {
    return HasListener() && (!failures_.empty() || !Orders().Empty());
}

}  // namespace stillframe
