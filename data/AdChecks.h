#pragma once

namespace engine {
class KeyValueStore;
}

namespace stillframe {

// The player bought "remove ads": no banner and no interstitial, while rewarded videos, which
// the player asks for, stay on offer.
bool AdsRemoved(const engine::KeyValueStore& store);

}  // namespace stillframe
