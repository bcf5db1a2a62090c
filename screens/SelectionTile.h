#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourRegistry.h"

namespace stillframe {

// The tap component of level and picture tiles: each tap changes the current selection
// (the game session's) and opens the next screen.
class SelectionTile : public engine::BehaviourOf<SelectionTile> {
public:
    static constexpr std::string_view kTypeName = "SelectionTile";
    static const engine::BehaviourClass& Class();

    // The current level becomes this tile's name, and is stored for the picture select screen.
    void SelectLevel();
    void OpenLevel();
    // The current picture becomes this tile's name read as a number, then the puzzle opens.
    void OpenPicture();
    void SoundLightUp();
    void SoundLightDown();

    // Makes a level's picture current as its tiles would, for scripts: "" or why it cannot,
    // when there is no such level or picture.
    static std::string Select(const std::string& level, int picture);
};

}  // namespace stillframe
