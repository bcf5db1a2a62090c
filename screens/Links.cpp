/*
 * Builds the web links for the privacy policy and the store entry, and opens the former. The
 * builders return an empty string for input they cannot use, and the caller must check for that
 * before opening anything.
 */
#include "screens/Links.h"

#include <cctype>
#include <string>

#include "data/GameSession.h"
#include "engine/core/Engine.h"

namespace stillframe {

namespace {

bool Unreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

// Only the text is lower-cased, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

std::string Links::PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char raw : text) {
        // Unsigned, because a negative char would give a negative index into the digits below.
        const auto c = static_cast<unsigned char>(raw);
        if (Unreserved(c)) {
            encoded += raw;
        } else {
            encoded += '%';
            // High four bits first, then the low four: a slash, 0x2F, becomes %2F, and a two-byte
            // UTF-8 letter becomes two such groups.
            encoded += kHex[c >> 4];
            encoded += kHex[c & 0xF];
        }
    }
    return encoded;
}

std::string Links::PrivacyPolicy(std::string_view site) {
    size_t schemeEnd = 0;
    if (StartsWithNoCase(site, "https://")) {
        schemeEnd = 8;
    } else if (StartsWithNoCase(site, "http://")) {
        schemeEnd = 7;
    } else {
        return {};
    }
    for (const char raw : site) {
        const auto c = static_cast<unsigned char>(raw);
        // After a ? or # the appended path would land in the query or fragment instead of the
        // path.
        if (c <= ' ' || c >= 0x7F || c == '?' || c == '#') return {};
    }
    // A site written with a closing slash must not give "//privacy-policy/".
    while (site.size() > schemeEnd && site.back() == '/')
        site.remove_suffix(1);
    if (site.size() == schemeEnd || site[schemeEnd] == '/') return {};  // no host
    std::string link(site);
    link += kPrivacyPath;
    return link;
}

void Links::OpenPrivacyPolicy() {
    engine::Engine& engine = engine::Engine::Current();
    const std::string link = PrivacyPolicy(GameSession::Current().Settings().privacySite);
    if (link.empty()) {
        engine.GetLog().Error(
            "settings: \"privacySite\" is not an http(s) address, so the privacy policy cannot "
            "open");
        return;
    }
    engine.OpenUrl(link);
}

std::string Links::StoreApp(std::string_view applicationId) {
    // Without an id there is nothing to link to, so the bare prefix is not returned.
    if (applicationId.empty()) return {};
    std::string link(kStoreApp);
    link += PercentEncode(applicationId);
    return link;
}

}  // namespace stillframe
