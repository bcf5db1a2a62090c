#include "data/GameSettings.h"

#include <utility>

namespace stillframe {

namespace {

GameSettings& Stored() {
    static GameSettings settings;
    return settings;
}

}  // namespace

const GameSettings& GameSettings::Current() {
    return Stored();
}

void GameSettings::Set(GameSettings settings) {
    Stored() = std::move(settings);
}

}  // namespace stillframe
