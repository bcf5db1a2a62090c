#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/LevelRecord.h"
#include "data/TextTable.h"
#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourRegistry.h"

namespace stillframe {

// One level in play: its record, shared and never changed, and the player's solved flags, kept
// in step with the store. The record comes from the level reader (LevelContent). When the
// database wakes it runs its creation-time set-up against the store: the first run's hint
// balance and flags, and flags evened out to the level's titles. Its pictures' sprites are
// made when a screen first asks for them.
class LevelDatabase : public engine::BehaviourOf<LevelDatabase> {
public:
    static constexpr std::string_view kTypeName = "LevelDatabase";
    static const engine::BehaviourClass& Class();

    using Picture = LevelRecord::Picture;

    // Without a record, the record's defaults.
    LevelDatabase();
    explicit LevelDatabase(std::shared_ptr<const LevelRecord> record);

    std::unique_ptr<engine::Component> Clone() const override;

    // The keys a level's set-up writes on a store that has none of its rows: a flag for every
    // title, the flags' length and the mark that they are written.
    static size_t FirstRunKeys(const LevelRecord& record) { return record.titles.size() + 2; }

    const LevelRecord& Record() const { return *record_; }
    // The level's name, as its object is named.
    const std::string& Name() const { return Object().Name(); }

    // The overall solved count from which the level opens.
    int TitlesToUnlock() const { return record_->titlesToUnlock; }
    // The level's name as shown, one per language (missing languages show English).
    const std::vector<std::string>& ShownNames() const;
    // The titles as spelled in every language but Russian, and in Russian, by title index.
    const std::vector<std::string>& Titles() const;
    const std::vector<std::string>& RussianTitles() const;
    const std::vector<Picture>& Pictures() const;
    // The level select shows entry 1.
    const std::vector<Picture>& Previews() const;
    // One flag per title, kept in step with the store.
    const std::vector<bool>& Solved() const { return solved_; }
    int StartHints() const { return record_->startHints; }
    int RewardHints() const { return record_->rewardHints; }
    int RevealLetterCost() const { return record_->revealLetterCost; }
    int SolveTitleCost() const { return record_->solveTitleCost; }
    const std::vector<std::string>& LanguageNames() const { return *record_->languageNames; }
    // The filler letters of the letter pool.
    const std::vector<std::string>& LatinAlphabet() const { return *record_->latinAlphabet; }
    const std::vector<std::string>& CyrillicAlphabet() const { return *record_->cyrillicAlphabet; }

    // Marks a title solved or not in memory; a title the level does not have is passed over.
    // Storing the flags is the caller's step.
    void SetSolved(size_t title, bool solved);
    // All flags at once, evened out to the level's titles.
    void SetSolved(std::vector<bool> solved);

protected:
    // Runs the creation-time set-up against the store.
    void Awake() override;

private:
    void SetUpAgainstStore();

    // What the screens read of the record, made for a level when one of them first asks: of ten
    // thousand levels the level select shows twenty, the puzzle one.
    struct Shown {
        std::optional<std::vector<std::string>> names, titles, russianTitles;
        // One per path of the record.
        std::optional<std::vector<Picture>> pictures, previews;
    };
    Shown& Made() const;

    std::shared_ptr<const LevelRecord> record_;
    std::vector<bool> solved_;
    mutable std::unique_ptr<Shown> shown_;
};

}  // namespace stillframe
