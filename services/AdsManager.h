#pragma once

#include <string>
#include <string_view>

#include "engine/base/Handle.h"
#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourRegistry.h"
#include "services/AdvertisingSdk.h"

namespace stillframe {

// Rewarded video away from the puzzle screen, on the main menu. When its screen is created and
// consent is stored, it switches on the database object's AdvertisingStart (whose start-up then
// runs, the first time only), becomes the rewarded-video listener and preloads a video. The
// shop's free-hint control calls GetFreeHints.
class AdsManager : public engine::BehaviourOf<AdsManager>, public RewardedVideoListener {
public:
    static constexpr std::string_view kTypeName = "AdsManager";
    static const engine::BehaviourClass& Class();

    // The object tagged "GameController", found when the screen is created.
    engine::Handle<engine::GameObject> databases;

    // Shows a loaded rewarded video, if there is one; without consent, opens the privacy page.
    void GetFreeHints();

    // A finished video's reward, the same on every screen: exactly one hint, whatever the
    // network says it was worth.
    static void CreditVideoReward();

    void OnRewardedVideoFinished(double amount, const std::string& name) override;

protected:
    void Awake() override;
};

}  // namespace stillframe
