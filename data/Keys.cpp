#include "data/Keys.h"

namespace stillframe::Keys {

namespace {

std::string Join(std::string_view prefix, std::string_view rest) {
    std::string key;
    key.reserve(prefix.size() + rest.size());
    key.append(prefix).append(rest);
    return key;
}

}  // namespace

std::string FlagsWritten(std::string_view levelName) {
    return Join("firstTimeToPlay", levelName);
}

std::string SolvedFlags(std::string_view levelName) {
    return Join("completedWords", levelName);
}

std::string LevelCompleted(std::string_view levelName) {
    return Join("LevelCompleted", levelName);
}

std::string Bool(std::string_view key) {
    return Join("NewPlayerPrefs:bool:", key);
}

std::string BoolArrayLength(std::string_view key) {
    return Join("PlayerPrefsArray:Bool:L:", key);
}

std::string BoolArrayElement(std::string_view key, int index) {
    return Join("PlayerPrefsArray:Bool:", key) + std::to_string(index);
}

}  // namespace stillframe::Keys
