#include "app/Settings.h"

#include <optional>
#include <utility>

#include "data/ControlCharacters.h"
#include "data/Price.h"
#include "engine/content/ContentErrors.h"
#include "engine/content/JsonFields.h"
#include "services/PurchaseService.h"

namespace stillframe {

namespace {

// "prices": {"product id": {"minorUnits": 99, "currency": "EUR"}, ...}, one for every product
// the shop sells and none for anything else.
void ReadPrices(const nlohmann::json& prices, engine::ContentErrors& errors,
                const std::string& name, GameSettings& settings) {
    if (!prices.is_object()) {
        errors.Add(name, "prices",
                   "should be an object of products, not " + engine::DescribeType(prices));
        return;
    }
    for (const auto& [id, entry] : prices.items()) {
        const std::string where = "prices/" + id;
        if (!PurchaseService::FindProduct(id)) {
            errors.Add(name, where,
                       "is not a product of the shop; it sells " + PurchaseService::ProductList());
            continue;
        }
        if (!entry.is_object()) {
            errors.Add(name, where,
                       "should be {\"minorUnits\": 99, \"currency\": \"EUR\"}, not " +
                           engine::DescribeType(entry));
            continue;
        }
        engine::JsonFields fields(entry, errors, name, where);
        Price price;
        const bool amount = fields.Read("minorUnits", price.minorUnits, 0);
        const bool currency = fields.Read("currency", price.currency);
        fields.ReportUnknownKeys();
        if (!fields.Has("minorUnits")) fields.Error("needs \"minorUnits\", the price in cents");
        if (!fields.Has("currency")) fields.Error("needs \"currency\", such as \"EUR\"");
        if (currency && !IsKnownCurrency(price.currency)) {
            fields.KeyError("currency", "is not one of EUR, USD, GBP, RUB and TRY");
            continue;
        }
        if (amount && currency) settings.prices[id] = price;
    }
    for (const Product& product : PurchaseService::Catalogue()) {
        if (!prices.contains(product.id))
            errors.Add(name, "prices", "needs a price for \"" + product.id + "\"");
    }
}

}  // namespace

LoadedSettings LoadSettings(const std::filesystem::path& file, const std::string& shownName) {
    LoadedSettings loaded;
    const std::string name = shownName.empty() ? file.string() : shownName;
    engine::ContentErrors errors;
    const std::optional<nlohmann::json> json =
        engine::ReadJsonFile(file, name, errors, engine::JsonFault::PositionOnly);
    if (json && !json->is_object()) {
        errors.Add(name, "", "should be an object of texts, not " + engine::DescribeType(*json));
    } else if (json) {
        GameSettings& settings = loaded.settings;
        // Alphabetical: the order in which a parsed object walks its keys.
        const std::pair<const char*, std::string*> keys[] = {
            {"advertisingAppKey", &settings.advertisingAppKey},
            {"applicationId", &settings.applicationId},
            {"privacySite", &settings.privacySite},
            {"remoteConfigUrl", &settings.remoteConfigUrl},
            {"storeWebHost", &settings.storeWebHost},
        };
        engine::JsonFields fields(*json, errors, name, "");
        for (const auto& [key, value] : keys) {
            if (!fields.Read(key, *value)) continue;
            // Only the character is named: the value may be the secret key. A value that holds
            // one could carry a line break into a request or a link, so it is not used.
            if (const std::string found = ControlCharacters::First(*value); !found.empty()) {
                fields.KeyError(
                    key, "holds the control character " + found + "; the setting is not used");
                value->clear();
            }
        }
        if (const nlohmann::json* prices = fields.Get("prices"))
            ReadPrices(*prices, errors, name, settings);
        // Optional: without them interstitials keep the game's own pace.
        constexpr int kLongestPacingSeconds = 24 * 60 * 60;
        fields.Read("interstitialGraceSeconds", settings.interstitialGraceSeconds, 0,
                    kLongestPacingSeconds);
        fields.Read("interstitialMinSeconds", settings.interstitialMinSeconds, 0,
                    kLongestPacingSeconds);
        fields.ReportUnknownKeys();
        if (!fields.Has("prices")) fields.Error("needs \"prices\"");
        for (const auto& [key, value] : keys) {
            if (!fields.Has(key)) fields.Error(std::string("needs \"") + key + "\"");
        }
    }
    loaded.errors = errors.Lines();
    return loaded;
}

}  // namespace stillframe
