#pragma once

#include <string>
#include <string_view>

namespace stillframe {

// A price as a store lists it: a whole number of the currency's smallest unit (cents), so no
// amount is ever rounded on its way to the screen.
struct Price {
    int minorUnits = 0;
    std::string currency;  // ISO 4217: "EUR", "USD"…

    bool operator==(const Price&) const = default;
};

// The currencies the shop can show, each with two decimals.
bool IsKnownCurrency(std::string_view code);

// The price as a player of that language expects to read it: "€0.99" in English, "0,99 €" in
// German, "€ 0,99" in Dutch. A no-break space keeps the amount and its symbol on one line. An
// unknown currency shows its code; a language outside the table reads as English.
std::string FormatPrice(const Price& price, int language);

}  // namespace stillframe
