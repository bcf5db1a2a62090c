/*
 * Tests prices at both ends: how FormatPrice writes an amount for a language, and how LoadSettings
 * reads the price list and words its complaints. Amounts are whole numbers of minor units
 * throughout, such as 99 for €0.99. The first test is a plain table of inputs and results. The
 * second builds a settings file for each case from a shared beginning, a price list and the
 * closing braces, then compares all the errors that loading returns.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/Settings.h"
#include "data/Price.h"
#include "tests/support/TempFolder.h"

namespace stillframe {
namespace {

TEST(PricesTest, EachLanguageWritesAPriceItsOwnWay) {
    // The no-break space looks like an ordinary one in a failure message but is a different
    // character, so a formatter that wrote a plain space would fail these cases.
    const std::string nbsp = "\u00a0";
    // The last two digits of the amount are the fraction: 123456789 splits into 1234567 and 89,
    // giving €1,234,567.89 in language 0. Small amounts are padded, so 5 becomes 0.05.
    const struct {
        Price price;
        int language;
        std::string expected;
    } cases[] = {
        {{99, "EUR"}, 0, "€0.99"},
        {{99, "EUR"}, 1, "0,99" + nbsp + "€"},
        {{99, "EUR"}, 2, "0,99" + nbsp + "€"},
        {{99, "EUR"}, 7, "€" + nbsp + "0,99"},
        {{99, "EUR"}, 8, "€0,99"},
        {{199, "USD"}, 0, "$1.99"},
        {{7900, "RUB"}, 1, "79,00" + nbsp + "₽"},
        {{5, "GBP"}, 0, "£0.05"},
        // Thousands are grouped as each language groups them.
        {{123456789, "EUR"}, 0, "€1,234,567.89"},
        {{123456789, "EUR"}, 2, "1.234.567,89" + nbsp + "€"},
        {{100000, "RUB"}, 1, "1" + nbsp + "000,00" + nbsp + "₽"},
        {{0, "TRY"}, 8, "₺0,00"},
        // A currency the table lacks still says what it is; an unknown language reads English.
        {{250, "CHF"}, 0, "CHF" + nbsp + "2.50"},
        {{250, "CHF"}, 2, "2,50" + nbsp + "CHF"},
        {{99, "EUR"}, 9, "€0.99"},
        {{99, "EUR"}, -1, "€0.99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price.currency + " " + std::to_string(c.price.minorUnits) + ", language " +
                     std::to_string(c.language));
        EXPECT_EQ(FormatPrice(c.price, c.language), c.expected);
    }
}

TEST(PricesTest, SettingsPriceEveryProductAndNothingElse) {
    // Ends inside the open prices object. The two braces added when the file is written close that
    // object and the whole document.
    const std::string start =
        R"({"advertisingAppKey": "k", "privacySite": "p", "storeWebHost": "h", )"
        R"("applicationId": "a", "remoteConfigUrl": "r", "prices": {)";
    // Three of the four products, all valid, so what a case adds or leaves out after them is the
    // only thing that can be wrong.
    const std::string packs = R"("brenvoy_hints_100": {"minorUnits": 99, "currency": "EUR"}, )"
                              R"("brenvoy_hints_250": {"minorUnits": 199, "currency": "EUR"}, )"
                              R"("brenvoy_hints_500": {"minorUnits": 299, "currency": "EUR"})";
    const std::string removeAds = R"("brenvoy_remove_ads": {"minorUnits": 399, "currency": "EUR"})";
    const struct {
        const char* what;
        std::string prices;
        // An empty list means the file must load without errors, and only then are the loaded
        // prices checked.
        std::vector<std::string> expected;
    } cases[] = {
        {"every product", packs + ", " + removeAds, {}},
        {"a product without a price",
         packs,
         {R"(settings.json: prices: needs a price for "brenvoy_remove_ads")"}},
        {"a price for something not sold",
         packs + ", " + removeAds +
             R"(, "brenvoy_hints_1000": {"minorUnits": 1, "currency": "EUR"})",
         {"settings.json: prices/brenvoy_hints_1000: is not a product of the shop; it sells "
          "brenvoy_hints_100, brenvoy_hints_250, brenvoy_hints_500 and brenvoy_remove_ads"}},
        {"an unknown currency",
         packs + R"(, "brenvoy_remove_ads": {"minorUnits": 399, "currency": "XYZ"})",
         {R"(settings.json: prices/brenvoy_remove_ads: "currency" is not one of EUR, USD, GBP, )"
          R"(RUB and TRY)"}},
        {"a negative amount",
         packs + R"(, "brenvoy_remove_ads": {"minorUnits": -1, "currency": "EUR"})",
         {R"(settings.json: prices/brenvoy_remove_ads: "minorUnits" should be at least 0, not -1)"}},
        {"a price as a text",
         packs + R"(, "brenvoy_remove_ads": "3.99")",
         {R"(settings.json: prices/brenvoy_remove_ads: should be {"minorUnits": 99, "currency": )"
          R"("EUR"}, not a text)"}},
        {"no currency",
         packs + R"(, "brenvoy_remove_ads": {"minorUnits": 399})",
         {R"(settings.json: prices/brenvoy_remove_ads: needs "currency", such as "EUR")"}},
    };
    testing_support::TempFolder folder("stillframe-prices");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = folder.Path() / "settings.json";
        // Opening the stream empties the file, so nothing of the previous case remains, and the
        // temporary is destroyed at the end of this statement, which puts the text on disk before
        // it is loaded.
        std::ofstream(file) << start + c.prices + "}}";
        const LoadedSettings loaded = LoadSettings(file, "settings.json");
        // The whole list is compared, so a second complaint about the same mistake fails the case
        // as surely as a missing one.
        EXPECT_EQ(loaded.errors, c.expected);
        if (c.expected.empty()) {
            EXPECT_EQ(loaded.settings.prices.size(), 4u);
            // The parentheses around Price keep the comma inside its braces from splitting the
            // macro's arguments.
            EXPECT_EQ(loaded.settings.prices.at("brenvoy_hints_250"), (Price{199, "EUR"}));
        }
    }
}

}  // namespace
}  // namespace stillframe
