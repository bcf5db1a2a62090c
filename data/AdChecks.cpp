#include "data/AdChecks.h"

#include "data/Keys.h"
#include "engine/store/KeyValueStore.h"

namespace stillframe {

bool AdsRemoved(const engine::KeyValueStore& store) {
    return store.GetInt(Keys::kAdsRemoved) == 1;
}

}  // namespace stillframe
