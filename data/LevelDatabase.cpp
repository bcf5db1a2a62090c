#include "data/LevelDatabase.h"

#include "data/HintBalance.h"
#include "data/Keys.h"
#include "data/StoredBoolArray.h"
#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"

namespace stillframe {

namespace {

const std::shared_ptr<const LevelRecord>& DefaultRecord() {
    static const auto kDefault = std::make_shared<const LevelRecord>();
    return kDefault;
}

std::vector<LevelDatabase::Picture> MakePictures(const LevelRecord& record, const TextList& paths) {
    std::vector<LevelDatabase::Picture> pictures(paths.size());
    if (!record.pictureSource) return pictures;
    for (size_t i = 0; i < paths.size(); ++i)
        pictures[i] = record.pictureSource->Sprite(paths[i]);
    return pictures;
}

}  // namespace

const engine::BehaviourClass& LevelDatabase::Class() {
    static const engine::BehaviourClass kClass = engine::BehaviourClass::Of<LevelDatabase>();
    return kClass;
}

LevelDatabase::LevelDatabase() : LevelDatabase(DefaultRecord()) {}

LevelDatabase::LevelDatabase(std::shared_ptr<const LevelRecord> record)
    : record_(record ? std::move(record) : DefaultRecord()), solved_(record_->solved) {}

std::unique_ptr<engine::Component> LevelDatabase::Clone() const {
    // A copy starts from the authored flags; the record is shared, so a copy copies nothing of
    // the level's content.
    auto copy = std::make_unique<LevelDatabase>(record_);
    copy->ShareFields(*this);
    copy->SetEnabled(Enabled());
    return copy;
}

LevelDatabase::Shown& LevelDatabase::Made() const {
    if (!shown_) shown_ = std::make_unique<Shown>();
    return *shown_;
}

const std::vector<std::string>& LevelDatabase::ShownNames() const {
    auto& names = Made().names;
    if (!names) names = record_->shownNames.ToStrings();
    return *names;
}

const std::vector<std::string>& LevelDatabase::Titles() const {
    auto& titles = Made().titles;
    if (!titles) titles = record_->titles.ToStrings();
    return *titles;
}

const std::vector<std::string>& LevelDatabase::RussianTitles() const {
    auto& titles = Made().russianTitles;
    if (!titles) titles = record_->russianTitles.ToStrings();
    return *titles;
}

const std::vector<LevelDatabase::Picture>& LevelDatabase::Pictures() const {
    auto& pictures = Made().pictures;
    if (!pictures) pictures = MakePictures(*record_, record_->picturePaths);
    return *pictures;
}

const std::vector<LevelDatabase::Picture>& LevelDatabase::Previews() const {
    auto& previews = Made().previews;
    if (!previews) previews = MakePictures(*record_, record_->previewPaths);
    return *previews;
}

void LevelDatabase::Awake() {
    SetUpAgainstStore();
}

void LevelDatabase::SetSolved(size_t title, bool solved) {
    if (title < solved_.size()) solved_[title] = solved;
}

void LevelDatabase::SetSolved(std::vector<bool> solved) {
    solved_ = std::move(solved);
    solved_.resize(record_->titles.size(), false);
}

void LevelDatabase::SetUpAgainstStore() {
    engine::KeyValueStore& store = engine::Engine::Current().Store();
    const std::string& name = Object().Name();

    if (store.HasKey(Keys::kTitleCounter)) store.SetInt(Keys::kTitleCounter, 1);
    // Whichever level database wakes first on an empty store fixes the starting balance.
    HintBalance(store).StartWith(StartHints());
    const bool flagsStored = store.HasKey(Keys::FlagsWritten(name));

    const size_t titles = record_->titles.size();
    solved_.resize(titles, false);
    const std::string flagsKey = Keys::SolvedFlags(name);
    if (!flagsStored) {
        StoredBoolArray::Set(flagsKey, solved_);
        store.SetInt(Keys::FlagsWritten(name), 1);
        return;
    }

    // Read up to the level's title count, never the stored length: a new version may have
    // added or dropped titles, and a damaged length must not drop the flags stored beside it
    // (nor, when huge, run the read for minutes). Flags stay by index, and a length that is not
    // the count is corrected now; an unchanged count writes nothing.
    solved_ = StoredBoolArray::Get(flagsKey, titles);
    if (!StoredBoolArray::HasLength(flagsKey, titles)) StoredBoolArray::Set(flagsKey, solved_);
}

}  // namespace stillframe
