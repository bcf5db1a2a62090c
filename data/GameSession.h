#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "data/Accessibility.h"
#include "data/GameSettings.h"

namespace stillframe {

// The level (by its database object's name) and the picture of it that the puzzle screen shows,
// as the last tile tapped made them.
struct CurrentSelection {
    std::string level;
    // -1 until a picture is chosen.
    int picture = -1;
};

// What the puzzle screen keeps from one of its loads to the next.
struct PuzzleRunState {
    // While set, the win popup's fireworks keep bursting.
    bool winPopupOpen = false;
    // The earned-hints flash is due; a solve sets it, the next frame shows it.
    bool flashEarnedHints = false;
    // Solved titles over all levels, counted when the board is built.
    int solvedTitlesInGame = 0;
};

// Everything of one run of the game that outlives its screens and is not stored: the current
// selection, the puzzle's values, the settings the run started with and the run's services.
// There is one at a time, made by the run before its engine; behaviours reach it through
// Current(), as they reach the engine.
//
// The services belong to folders above this one, so they are held by type, not by name: the
// run provides each one it has, and a behaviour finds it by its class. None is owned here.
class GameSession {
public:
    explicit GameSession(GameSettings settings = {});
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    static GameSession& Current();
    static bool HasCurrent();

    CurrentSelection& Selection() { return selection_; }
    PuzzleRunState& Puzzle() { return puzzle_; }
    const GameSettings& Settings() const { return settings_; }
    // The run reads its settings once; tests change them between two taps.
    void SetSettings(GameSettings settings) { settings_ = std::move(settings); }

    // What the platform asks for where the player has not chosen: the browser's media
    // queries, handed over at start.
    const PlatformWish& Wish() const { return wish_; }
    void SetWish(PlatformWish wish) { wish_ = wish; }

    // The player put the consent question off with NOT NOW: the menu does not ask again in this
    // run, and nothing about ads starts.
    bool ConsentPostponed() const { return consentPostponed_; }
    void SetConsentPostponed(bool postponed) { consentPostponed_ = postponed; }

    // The version the update notice compares against: the build's, unless a test gives another.
    std::string_view AppVersion() const;
    void OverrideAppVersion(std::optional<std::string> version) {
        versionOverride_ = std::move(version);
    }

    // The run's service of that class, or null when this run has none.
    template <class Service>
    Service* Find() const {
        const auto found = services_.find(std::type_index(typeid(Service)));
        return found == services_.end() ? nullptr : static_cast<Service*>(found->second);
    }
    // Null takes it away again, as its owner goes.
    template <class Service>
    void Provide(Service* service) {
        if (service) {
            services_[std::type_index(typeid(Service))] = service;
        } else {
            services_.erase(std::type_index(typeid(Service)));
        }
    }

private:
    GameSettings settings_;
    CurrentSelection selection_;
    PuzzleRunState puzzle_;
    PlatformWish wish_;
    bool consentPostponed_ = false;
    std::optional<std::string> versionOverride_;
    std::unordered_map<std::type_index, void*> services_;
    GameSession* previous_ = nullptr;
};

}  // namespace stillframe
