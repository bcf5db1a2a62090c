#pragma once

#include <map>
#include <string>

#include "data/Price.h"

namespace stillframe {

// The settings the game was started with, as main read them from settings.json. Behaviours
// read them from the game session: they may not reach into app/, and a setting is fixed for
// the whole run.
struct GameSettings {
    std::string advertisingAppKey = {};  // a secret: never logged
    std::string privacySite = {};
    std::string storeWebHost = {};
    std::string applicationId = {};
    std::string remoteConfigUrl = {};
    // Each product of the shop by its identifier; a product without one shows no price.
    std::map<std::string, Price, std::less<>> prices = {};
    // Interstitial pacing in seconds of game time: none in a run's first grace seconds, then at
    // most one per interval.
    int interstitialGraceSeconds = kDefaultInterstitialGraceSeconds;
    int interstitialMinSeconds = kDefaultInterstitialMinSeconds;

    static constexpr int kDefaultInterstitialGraceSeconds = 120;
    static constexpr int kDefaultInterstitialMinSeconds = 180;
};

}  // namespace stillframe
