#include "services/UpdateNotice.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "data/GameSession.h"
#include "engine/core/Button.h"
#include "engine/core/Engine.h"
#include "screens/Links.h"

namespace stillframe {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

const engine::BehaviourClass& UpdateNotice::Class() {
    static const engine::BehaviourClass kClass =
        engine::BehaviourClass::Of<UpdateNotice>()
            .Action("FetchLatestVersion", &UpdateNotice::FetchLatestVersion)
            .Action("ShowUpdatePopup", &UpdateNotice::ShowUpdatePopup)
            .Action("OpenStoreLink", &UpdateNotice::OpenStoreLink);
    return kClass;
}

void UpdateNotice::Awake() {
    updatePopup = FieldHandle("updatePopup");
    updateButton = FieldHandle("updateButton");
}

void UpdateNotice::Start() {
    FetchLatestVersion();
    engine::GameObject* button = updateButton.Get();
    auto* tap = button ? button->GetComponent<engine::Button>() : nullptr;
    if (!tap) {
        if (button) ReportField("updateButton", "names an object without a Button");
        return;
    }
    tap->AddListener([self = HandleAs(this)] {
        if (UpdateNotice* notice = self.Get()) notice->OpenStoreLink();
    });
}

void UpdateNotice::OnDestroy() {
    // The answer may come after the menu is gone; it must find nothing of this screen.
    if (RemoteConfig* config = GameSession::Current().Find<RemoteConfig>()) {
        config->RemoveFetchCompleteHandler(LifetimeToken());
    }
}

void UpdateNotice::FetchLatestVersion() {
    // A build or a test without the service has no notice to give.
    RemoteConfig* config = GameSession::Current().Find<RemoteConfig>();
    if (!config) return;
    config->AddFetchCompleteHandler(LifetimeToken(),
                                    [self = HandleAs(this)](const ConfigResponse& response) {
                                        if (UpdateNotice* notice = self.Get()) {
                                            notice->OnConfigAnswer(response);
                                        }
                                    });
    // The user and application attribute records carry nothing.
    config->Fetch({}, {});
}

void UpdateNotice::OnConfigAnswer(const ConfigResponse& response) {
    // Only the server knows what is published now; a cached number may be long out of date.
    if (response.origin != ConfigOrigin::Server) return;
    const std::optional<float> version = ReadVersion(GameSession::Current().AppVersion());
    if (!version) return;
    const RemoteConfig* config = GameSession::Current().Find<RemoteConfig>();
    if (!config) return;
    latestVersion = static_cast<float>(config->GetNumber(versionKey, 0));
    if (*version < latestVersion) ShowUpdatePopup();
}

void UpdateNotice::ShowUpdatePopup() {
    if (engine::GameObject* popup = updatePopup.Get()) popup->SetActive(true);
}

void UpdateNotice::OpenStoreLink() {
    const GameSettings& settings = GameSession::Current().Settings();
    const std::string link = StoreWebLink(settings.storeWebHost, settings.applicationId);
    if (link.empty()) {
        engine::Engine::Current().GetLog().Error(
            "settings: \"storeWebHost\" and \"applicationId\" do not make a store web address, "
            "so the update page cannot open");
        return;
    }
    engine::Engine::Current().OpenUrl(link);
}

std::string UpdateNotice::StoreWebLink(std::string_view host, std::string_view applicationId) {
    if (applicationId.empty()) return {};
    std::string_view scheme = "https://";
    if (StartsWithNoCase(host, "https://")) {
        host.remove_prefix(8);
    } else if (StartsWithNoCase(host, "http://")) {
        scheme = "http://";
        host.remove_prefix(7);
    }
    while (!host.empty() && host.back() == '/')
        host.remove_suffix(1);
    if (host.empty()) return {};
    // Only a host name and a port may stand here; anything more would change where it goes.
    for (const char raw : host) {
        const bool letter = (raw >= 'a' && raw <= 'z') || (raw >= 'A' && raw <= 'Z');
        const bool digit = raw >= '0' && raw <= '9';
        if (!letter && !digit && raw != '-' && raw != '.' && raw != ':') return {};
    }
    std::string link(scheme);
    link += host;
    link += kStorePage;
    link += Links::PercentEncode(applicationId);
    return link;
}

std::optional<float> UpdateNotice::ReadVersion(std::string_view version) {
    int dots = 0;
    int digits = 0;
    for (const char c : version) {
        if (c == '.') {
            ++dots;
        } else if (c >= '0' && c <= '9') {
            ++digits;
        } else {
            return std::nullopt;
        }
    }
    if (dots > 1 || digits == 0) return std::nullopt;
    float value = 0;
    const char* end = version.data() + version.size();
    const auto [stop, error] =
        std::from_chars(version.data(), end, value, std::chars_format::fixed);
    if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace stillframe
