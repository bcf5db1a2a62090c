#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Handle.h"
#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourRegistry.h"
#include "services/RemoteConfig.h"

namespace stillframe {

// The update notice of the main menu: asks the remote configuration for the latest version
// and, when the server names one newer than this build, shows the update popup, whose button
// opens the game's page on the store's web site. Authored fields, each {"object": path}:
// "updatePopup" and "updateButton" (an object with a Button).
class UpdateNotice : public engine::BehaviourOf<UpdateNotice> {
public:
    static constexpr std::string_view kTypeName = "UpdateNotice";
    static const engine::BehaviourClass& Class();

    static constexpr std::string_view kStorePage = "/store/apps/details?id=";

    // The last version number the server gave.
    float latestVersion = 0;
    // Its key in the remote configuration.
    std::string versionKey = "UpdateStr";
    engine::Handle<engine::GameObject> updatePopup;
    engine::Handle<engine::GameObject> updateButton;

    void FetchLatestVersion();
    void OnConfigAnswer(const ConfigResponse& response);
    void ShowUpdatePopup();
    void OpenStoreLink();

    // https://<host>/store/apps/details?id=<identifier, percent-encoded>; a host written with
    // its own http(s) scheme keeps it. "" when the settings cannot make a link: no identifier,
    // no host, another scheme, or a host with a path, query, space or control in it.
    static std::string StoreWebLink(std::string_view host, std::string_view applicationId);
    // A version string as a number: digits with at most one ".", read with "." as the decimal
    // point whatever the locale. Nothing for anything else ("1.4.0", "", "v1", "1e3").
    static std::optional<float> ReadVersion(std::string_view version);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace stillframe
