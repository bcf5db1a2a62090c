#include "data/GameSession.h"

#include <cassert>
#include <utility>

#include "engine/core/Engine.h"

namespace stillframe {

namespace {
GameSession* current = nullptr;
}  // namespace

GameSession::GameSession(GameSettings settings)
    : settings_(std::move(settings)), previous_(current) {
    current = this;
}

GameSession::~GameSession() {
    current = previous_;
}

GameSession& GameSession::Current() {
    assert(current && "no game session is running");
    return *current;
}

bool GameSession::HasCurrent() {
    return current != nullptr;
}

std::string_view GameSession::AppVersion() const {
    if (versionOverride_) return *versionOverride_;
    return engine::Engine::Current().Version();
}

}  // namespace stillframe
