#pragma once

#include <string>

namespace stillframe {

// The level (by its database object's name) and the picture of it that the puzzle screen shows,
// as the last tile tapped made them. It belongs to the process and survives every screen load.
struct CurrentSelection {
    static inline std::string level;
    // -1 until a picture is chosen.
    static inline int picture = -1;
};

}  // namespace stillframe
