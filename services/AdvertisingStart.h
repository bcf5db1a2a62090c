#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourRegistry.h"
#include "services/AdvertisingSdk.h"

namespace stillframe {

// Advertising start-up and the banner, on the database object "Databases", so it lives the
// whole run. It starts out disabled: AdsManager enables it once consent is stored, and its
// start-up runs when it first starts, once for the life of the database object.
class AdvertisingStart : public engine::BehaviourOf<AdvertisingStart>, public BannerListener {
public:
    static constexpr std::string_view kTypeName = "AdvertisingStart";
    static const engine::BehaviourClass& Class();

    // Starts the SDK with the settings' key and all three ad types, listens to the banner and
    // shows it at the bottom.
    void StartAdvertising();
    void ShowBanner();

protected:
    void Start() override;
};

}  // namespace stillframe
