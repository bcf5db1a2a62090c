#include "data/HintBalance.h"

#include <algorithm>
#include <climits>
#include <string>

#include "data/Keys.h"
#include "engine/core/UiText.h"
#include "engine/store/KeyValueStore.h"

namespace stillframe {

int HintBalance::Get() const {
    return store_.GetInt(Keys::kHintBalance);
}

void HintBalance::Add(int hints) {
    Change(hints);
}

void HintBalance::Spend(int hints) {
    Change(-static_cast<long long>(hints));
}

void HintBalance::Change(long long hints) {
    const long long sum = static_cast<long long>(Get()) + hints;
    store_.SetInt(Keys::kHintBalance,
                  static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX)));
}

void HintBalance::StartWith(int hints) {
    if (!store_.HasKey(Keys::kHintBalance)) store_.SetInt(Keys::kHintBalance, hints);
}

void HintBalance::ShowIn(engine::UiText* text) const {
    if (text) text->text = std::to_string(Get());
}

}  // namespace stillframe
