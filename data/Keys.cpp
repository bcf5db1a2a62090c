#include "data/Keys.h"

namespace stillframe::Keys {

namespace {

std::string Join(std::string_view prefix, std::string_view rest) {
    std::string key;
    key.reserve(prefix.size() + rest.size());
    key.append(prefix).append(rest);
    return key;
}

constexpr std::string_view kBool = "NewPlayerPrefs:bool:";
constexpr std::string_view kBoolArrayElement = "PlayerPrefsArray:Bool:";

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
    return Join(kBool, key);
}

std::string BoolArrayLength(std::string_view key) {
    return Join("PlayerPrefsArray:Bool:L:", key);
}

std::string BoolArrayElement(std::string_view key, int index) {
    return Join(kBoolArrayElement, key) + std::to_string(index);
}

StoredBoolArrayElements::StoredBoolArrayElements(std::string_view key) {
    key_.reserve(kBool.size() + kBoolArrayElement.size() + key.size() + 11);
    key_.append(kBool).append(kBoolArrayElement).append(key);
    prefix_ = key_.size();
}

std::string_view StoredBoolArrayElements::operator()(int index) {
    key_.resize(prefix_);
    key_ += std::to_string(index);
    return key_;
}

}  // namespace stillframe::Keys
