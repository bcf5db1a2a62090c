#include "data/LevelDatabase.h"

#include <limits>

#include "data/Keys.h"
#include "data/StoredBoolArray.h"
#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"

namespace stillframe {

namespace {

using Json = nlohmann::json;

// The content loader reports faulty fields; here a value of the wrong type is passed over, so
// the default (or, inside a list, the entry's empty value) stays and indices keep lining up.
const Json* Field(const Json& fields, std::string_view name) {
    auto found = fields.find(name);
    return found == fields.end() ? nullptr : &*found;
}

void Take(const Json& fields, std::string_view name, int& target) {
    const Json* field = Field(fields, name);
    if (!field || !field->is_number_integer()) return;
    const auto value = field->get<long long>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return;
    }
    target = static_cast<int>(value);
}

void Take(const Json& fields, std::string_view name, std::vector<std::string>& target) {
    const Json* field = Field(fields, name);
    if (!field || !field->is_array()) return;
    target.clear();
    for (const Json& entry : *field)
        target.push_back(entry.is_string() ? entry.get<std::string>() : std::string());
}

void Take(const Json& fields, std::string_view name, std::vector<bool>& target) {
    const Json* field = Field(fields, name);
    if (!field || !field->is_array()) return;
    target.clear();
    for (const Json& entry : *field)
        target.push_back(entry.is_boolean() && entry.get<bool>());
}

void Take(const Json& fields, std::string_view name, std::vector<LevelDatabase::Picture>& target) {
    const Json* field = Field(fields, name);
    if (!field || !field->is_array()) return;
    const engine::Assets& assets = engine::Engine::Current().GetAssets();
    target.clear();
    for (const Json& entry : *field) {
        target.push_back(entry.is_string() ? assets.FindSprite(entry.get<std::string>()) : nullptr);
    }
}

}  // namespace

const engine::BehaviourClass& LevelDatabase::Class() {
    static const engine::BehaviourClass kClass = engine::BehaviourClass::Of<LevelDatabase>();
    return kClass;
}

void LevelDatabase::Awake() {
    TakeAuthoredFields();
    SetUpAgainstStore();
}

void LevelDatabase::TakeAuthoredFields() {
    const Json& fields = Fields();
    Take(fields, "howManyQuizSolvedNeedToUnlock", howManyQuizSolvedNeedToUnlock);
    Take(fields, "nameOfLevel", nameOfLevel);
    Take(fields, "words_List", words_List);
    Take(fields, "image", image);
    Take(fields, "previewLevel", previewLevel);
    Take(fields, "solvedWords", solvedWords);
    Take(fields, "startHints", startHints);
    Take(fields, "rewardHints", rewardHints);
    Take(fields, "hintAddOneLetter", hintAddOneLetter);
    Take(fields, "hintSolvePics", hintSolvePics);
    Take(fields, "languagesName", languagesName);
    Take(fields, "language1", language1);
    Take(fields, "engAlphabet", engAlphabet);
    Take(fields, "rusAlphabet", rusAlphabet);
}

void LevelDatabase::SetUpAgainstStore() {
    engine::KeyValueStore& store = engine::Engine::Current().Store();
    const std::string& name = Object().Name();

    if (store.HasKey(Keys::kLevelWord)) store.SetInt(Keys::kLevelWord, 1);
    // Whichever level database wakes first on an empty store fixes the starting balance.
    if (!store.HasKey(Keys::kHintsPlayer)) store.SetInt(Keys::kHintsPlayer, startHints);
    const bool flagsStored = store.HasKey(Keys::FirstTimeToPlay(name));

    const size_t titles = words_List.size();
    solvedWords.resize(titles, false);
    const std::string flagsKey = Keys::CompletedWords(name);
    if (!flagsStored) {
        StoredBoolArray::SetBoolArray(flagsKey, solvedWords);
        store.SetInt(Keys::FirstTimeToPlay(name), 1);
        return;
    }

    solvedWords = StoredBoolArray::GetBoolArray(flagsKey);
    // A new version may have added or dropped titles: flags stay by index, and the stored copy
    // is corrected now. An unchanged count writes nothing.
    if (solvedWords.size() != titles) {
        solvedWords.resize(titles, false);
        StoredBoolArray::SetBoolArray(flagsKey, solvedWords);
    }
}

}  // namespace stillframe
