#include "data/Price.h"

#include <array>
#include <cstdlib>

#include "data/TextTable.h"

namespace stillframe {

namespace {

constexpr std::string_view kNoBreakSpace = "\u00a0";

struct Currency {
    std::string_view code;
    std::string_view symbol;
};

constexpr std::array<Currency, 5> kCurrencies = {{
    {"EUR", "€"},
    {"USD", "$"},
    {"GBP", "£"},
    {"RUB", "₽"},
    {"TRY", "₺"},
}};

struct Convention {
    bool symbolFirst;
    bool spaced;  // a space between the symbol and the amount
    std::string_view decimal;
    std::string_view thousands;
};

// In language order (data/TextTable.h), after the usual print conventions of each language's
// main country.
constexpr std::array<Convention, kLanguageCount> kConventions = {{
    {true, false, ".", ","},            // English
    {false, true, ",", kNoBreakSpace},  // Russian
    {false, true, ",", "."},            // German
    {false, true, ",", kNoBreakSpace},  // French
    {false, true, ",", "."},            // Italian
    {false, true, ",", "."},            // Spanish
    {false, true, ",", kNoBreakSpace},  // Portuguese
    {true, true, ",", "."},             // Dutch
    {true, false, ",", "."},            // Turkish
}};

std::string Symbol(std::string_view code) {
    for (const Currency& currency : kCurrencies) {
        if (currency.code == code) return std::string(currency.symbol);
    }
    return std::string(code);
}

std::string Amount(int minorUnits, const Convention& convention) {
    const long long units = std::llabs(static_cast<long long>(minorUnits));
    const std::string whole = std::to_string(units / 100);
    std::string grouped;
    for (size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) grouped += convention.thousands;
        grouped += whole[i];
    }
    const long long cents = units % 100;
    return (minorUnits < 0 ? "-" : "") + grouped + std::string(convention.decimal) +
           (cents < 10 ? "0" : "") + std::to_string(cents);
}

}  // namespace

bool IsKnownCurrency(std::string_view code) {
    for (const Currency& currency : kCurrencies) {
        if (currency.code == code) return true;
    }
    return false;
}

std::string FormatPrice(const Price& price, int language) {
    const Convention& convention =
        kConventions[language >= 0 && language < kLanguageCount ? static_cast<size_t>(language)
                                                                : 0];
    const std::string amount = Amount(price.minorUnits, convention);
    std::string symbol = Symbol(price.currency);
    // A code rather than a sign always stands apart from the digits.
    const bool spaced = convention.spaced || !IsKnownCurrency(price.currency);
    const std::string gap = spaced ? std::string(kNoBreakSpace) : std::string();
    return convention.symbolFirst ? symbol + gap + amount : amount + gap + symbol;
}

}  // namespace stillframe
