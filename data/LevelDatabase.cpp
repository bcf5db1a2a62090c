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
    Take(fields, "howManyQuizSolvedNeedToUnlock", titlesToUnlock_);
    Take(fields, "nameOfLevel", shownNames_);
    Take(fields, "words_List", titles_);
    Take(fields, "image", pictures_);
    Take(fields, "previewLevel", previews_);
    Take(fields, "solvedWords", solved_);
    Take(fields, "startHints", startHints_);
    Take(fields, "rewardHints", rewardHints_);
    Take(fields, "hintAddOneLetter", revealLetterCost_);
    Take(fields, "hintSolvePics", solveTitleCost_);
    Take(fields, "languagesName", languageNames_);
    Take(fields, "language1", russianTitles_);
    Take(fields, "engAlphabet", latinAlphabet_);
    Take(fields, "rusAlphabet", cyrillicAlphabet_);
}

void LevelDatabase::SetSolved(size_t title, bool solved) {
    if (title < solved_.size()) solved_[title] = solved;
}

void LevelDatabase::SetSolved(std::vector<bool> solved) {
    solved_ = std::move(solved);
    solved_.resize(titles_.size(), false);
}

void LevelDatabase::SetUpAgainstStore() {
    engine::KeyValueStore& store = engine::Engine::Current().Store();
    const std::string& name = Object().Name();

    if (store.HasKey(Keys::kTitleCounter)) store.SetInt(Keys::kTitleCounter, 1);
    // Whichever level database wakes first on an empty store fixes the starting balance.
    if (!store.HasKey(Keys::kHintBalance)) store.SetInt(Keys::kHintBalance, startHints_);
    const bool flagsStored = store.HasKey(Keys::FlagsWritten(name));

    const size_t titles = titles_.size();
    solved_.resize(titles, false);
    const std::string flagsKey = Keys::SolvedFlags(name);
    if (!flagsStored) {
        StoredBoolArray::Set(flagsKey, solved_);
        store.SetInt(Keys::FlagsWritten(name), 1);
        return;
    }

    solved_ = StoredBoolArray::Get(flagsKey);
    // A new version may have added or dropped titles: flags stay by index, and the stored copy
    // is corrected now. An unchanged count writes nothing.
    if (solved_.size() != titles) {
        solved_.resize(titles, false);
        StoredBoolArray::Set(flagsKey, solved_);
    }
}

}  // namespace stillframe
