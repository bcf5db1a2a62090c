#include "app/Paths.h"

#include <cstdlib>

namespace stillframe {

std::filesystem::path DefaultContentFolder() {
    return STILLFRAME_CONTENT_DIR;
}

std::filesystem::path DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "stillframe";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "stillframe";
    }
    return "stillframe-data";
}

}  // namespace stillframe
