#pragma once

#include <memory>
#include <string_view>
#include <unordered_map>

#include "engine/base/Handle.h"
#include "engine/base/Math.h"

namespace engine {
class Component;
class Engine;
struct Sprite;
}  // namespace engine

namespace stillframe {

// The high-contrast look, laid over whatever the layouts authored: panels and backdrops solid
// black, controls a white face, every text black or white, whichever stands out more from what
// is drawn under it, and the letter tiles drawn as the light answer-field card. It runs once a
// frame, so a screen just built, a popup just shown and a colour the game just set are all
// themed, and it remembers each authored colour, so switching off gives them back.
class HighContrastTheme {
public:
    explicit HighContrastTheme(engine::Engine& engine);
    ~HighContrastTheme();
    HighContrastTheme(const HighContrastTheme&) = delete;
    HighContrastTheme& operator=(const HighContrastTheme&) = delete;

    // Brings the scene in line with the switch; the switch calls it as it flips.
    void Refresh();

    // The sprite of the solid card the tiles are drawn with.
    static constexpr std::string_view kSolidCard = "field";

private:
    struct Entry {
        std::weak_ptr<engine::Lifetime> lifetime;
        engine::Color authored;
        engine::Color applied;
        std::shared_ptr<const engine::Sprite> authoredSprite;
        float authoredPixelsPerUnit = 0;
        bool swappedSprite = false;
    };

    void Apply();
    void Restore();
    // Sets `color` to `themed`, first keeping what is there as authored when the game or a clip
    // has changed it since the theme last set it.
    Entry& Paint(engine::Component& component, engine::Color& color, engine::Color themed);
    Entry& EntryFor(engine::Component& component, const engine::Color& color);
    // The colour the game gave it, under whatever the theme laid over it.
    engine::Color AuthoredTint(const engine::Component& component,
                               const engine::Color& color) const;

    engine::Engine* engine_;
    int serviceId_ = -1;
    std::unordered_map<const engine::Component*, Entry> entries_;
};

}  // namespace stillframe
