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
// Authored values arrive as the behaviour's fields, named as the members below (pictures by
// their sprite names), and replace the defaults when the level database wakes.
class LevelDatabase : public engine::BehaviourOf<LevelDatabase> {
public:
    static constexpr std::string_view kTypeName = "LevelDatabase";
    static const engine::BehaviourClass& Class();

    using Picture = std::shared_ptr<const engine::Sprite>;

    // The built-in texts, never authored per level (a "TextTranslation" field is passed over).
    const TextTable& texts = SharedTextTable();
    int howManyQuizSolvedNeedToUnlock = 0;
    std::vector<std::string> nameOfLevel = std::vector<std::string>(2);
    std::vector<std::string> words_List = std::vector<std::string>(1);
    std::vector<Picture> image = std::vector<Picture>(1);
    std::vector<Picture> previewLevel = std::vector<Picture>(2);
    std::vector<bool> solvedWords = std::vector<bool>(1, false);
    int startHints = 0;
    int rewardHints = 1;
    int hintAddOneLetter = 2;
    int hintSolvePics = 4;
    std::vector<std::string> languagesName = std::vector<std::string>(1);
    std::vector<std::string> language1 = std::vector<std::string>(1);
    std::vector<std::string> engAlphabet = EngAlphabet();
    std::vector<std::string> rusAlphabet = RusAlphabet();

protected:
    // Takes the authored values, then runs the creation-time set-up against the store.
    void Awake() override;

private:
    void TakeAuthoredFields();
    void SetUpAgainstStore();
};

}  // namespace stillframe
