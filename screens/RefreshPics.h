#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourRegistry.h"

namespace stillframe {

// The tap component of level and picture tiles, and the current selection they make: which
// level database (by its object's name) and which of its titles the puzzle screen shows. The
// selection belongs to the process and survives every screen load.
class RefreshPics : public engine::BehaviourOf<RefreshPics> {
public:
    static constexpr std::string_view kTypeName = "RefreshPics";
    static const engine::BehaviourClass& Class();

    static std::string selectedLevel;
    static int picsSelected;

    // The current level becomes this tile's name, and is stored for the picture select screen.
    void selectedThisObjectName();
    void OnClickLevel();
    // The current picture becomes this tile's name read as a number, then the puzzle opens.
    void OnClickPics();
    void SoundLightUp();
    void SoundLightDown();

    // Makes a level's picture current as its tiles would, for scripts: "" or why it cannot,
    // when there is no such level or picture.
    static std::string Select(const std::string& level, int picture);
};

}  // namespace stillframe
