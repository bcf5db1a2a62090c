#pragma once

#include <string>
#include <string_view>

namespace stillframe {

// The two links the menus open, built from settings. A setting only ever fills its own slot:
// the identifier is percent-encoded, so "&", "#" or "/" in it cannot add a query key or change
// the page.
class Links {
public:
    Links() = delete;

    static constexpr std::string_view kPrivacyPath = "/privacy-policy/";
    static constexpr std::string_view kStoreApp = "market://details?id=";

    // RFC 3986: unreserved characters (A-Z a-z 0-9 - . _ ~) stay, every other byte is %XX.
    static std::string PercentEncode(std::string_view text);
    // The maker's privacy page, or "" when the site is not a plain http(s) address (no spaces,
    // controls, query or fragment).
    static std::string PrivacyPolicy(std::string_view site);
    // Opens the maker's privacy page from the run's settings; without a usable site, one error
    // line says why.
    static void OpenPrivacyPolicy();
    // The store application's page of this game, or "" without an identifier.
    static std::string StoreApp(std::string_view applicationId);
};

}  // namespace stillframe
