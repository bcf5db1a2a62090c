#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/TextTable.h"
#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourRegistry.h"
#include "engine/core/Sprite.h"

namespace stillframe {

// The record of one level: its titles and pictures, its names, what it costs and gives, the
// interface texts and the filler alphabets, and its solved flags kept in step with the store.
// Authored values arrive as the behaviour's fields, named as the keys of levels.json (pictures
// by their sprite names), and replace the defaults when the level database wakes.
class LevelDatabase : public engine::BehaviourOf<LevelDatabase> {
public:
    static constexpr std::string_view kTypeName = "LevelDatabase";
    static const engine::BehaviourClass& Class();

    using Picture = std::shared_ptr<const engine::Sprite>;

    // The built-in texts, never authored per level (a "TextTranslation" field is passed over).
    const TextTable& Texts() const { return texts_; }
    // The overall solved count from which the level opens.
    int TitlesToUnlock() const { return titlesToUnlock_; }
    // The level's name as shown, one per language (missing languages show English).
    const std::vector<std::string>& ShownNames() const { return shownNames_; }
    // The titles as spelled in every language but Russian, and in Russian, by title index.
    const std::vector<std::string>& Titles() const { return titles_; }
    const std::vector<std::string>& RussianTitles() const { return russianTitles_; }
    const std::vector<Picture>& Pictures() const { return pictures_; }
    // The level select shows entry 1.
    const std::vector<Picture>& Previews() const { return previews_; }
    // One flag per title, kept in step with the store.
    const std::vector<bool>& Solved() const { return solved_; }
    int StartHints() const { return startHints_; }
    int RewardHints() const { return rewardHints_; }
    int RevealLetterCost() const { return revealLetterCost_; }
    int SolveTitleCost() const { return solveTitleCost_; }
    const std::vector<std::string>& LanguageNames() const { return languageNames_; }
    // The filler letters of the letter pool.
    const std::vector<std::string>& LatinAlphabet() const { return latinAlphabet_; }
    const std::vector<std::string>& CyrillicAlphabet() const { return cyrillicAlphabet_; }

    // Marks a title solved or not in memory; a title the level does not have is passed over.
    // Storing the flags is the caller's step.
    void SetSolved(size_t title, bool solved);
    // All flags at once, evened out to the level's titles.
    void SetSolved(std::vector<bool> solved);

protected:
    // Takes the authored values, then runs the creation-time set-up against the store.
    void Awake() override;

private:
    void TakeAuthoredFields();
    void SetUpAgainstStore();

    const TextTable& texts_ = SharedTextTable();
    int titlesToUnlock_ = 0;
    std::vector<std::string> shownNames_ = std::vector<std::string>(2);
    std::vector<std::string> titles_ = std::vector<std::string>(1);
    std::vector<Picture> pictures_ = std::vector<Picture>(1);
    std::vector<Picture> previews_ = std::vector<Picture>(2);
    std::vector<bool> solved_ = std::vector<bool>(1, false);
    int startHints_ = 0;
    int rewardHints_ = 1;
    int revealLetterCost_ = 2;
    int solveTitleCost_ = 4;
    std::vector<std::string> languageNames_ = std::vector<std::string>(1);
    std::vector<std::string> russianTitles_ = std::vector<std::string>(1);
    std::vector<std::string> latinAlphabet_ = BuiltInLatinAlphabet();
    std::vector<std::string> cyrillicAlphabet_ = BuiltInCyrillicAlphabet();
};

}  // namespace stillframe
