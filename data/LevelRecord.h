#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/TextTable.h"
#include "engine/core/Sprite.h"

namespace stillframe {

// One level as the level reader checked it: what levels.json gives, evened out so that every
// read by title or language index stays in range. Never changed once read: the level's
// database in the template and in each of its copies share one record. The defaults are what
// a level database made without content shows.
struct LevelRecord {
    using Picture = std::shared_ptr<const engine::Sprite>;

    std::string name;
    // The level's name as shown, and the languages' own names, one per language.
    std::vector<std::string> shownNames = std::vector<std::string>(2);
    std::vector<std::string> languageNames = std::vector<std::string>(1);
    // The level select shows entry 1; a picture that cannot be had is null.
    std::vector<Picture> previews = std::vector<Picture>(2);
    // By title index: the titles as spelled in every language but Russian, in Russian, and
    // their pictures.
    std::vector<std::string> titles = std::vector<std::string>(1);
    std::vector<std::string> russianTitles = std::vector<std::string>(1);
    std::vector<Picture> pictures = std::vector<Picture>(1);
    // The overall solved count from which the level opens.
    int titlesToUnlock = 0;
    int startHints = 0;
    int rewardHints = 1;
    int revealLetterCost = 2;
    int solveTitleCost = 4;
    // The flags a first run stores; the level database evens them out to the titles.
    std::vector<bool> solved = std::vector<bool>(1, false);
    // The filler letters of the letter pool.
    std::vector<std::string> latinAlphabet = BuiltInLatinAlphabet();
    std::vector<std::string> cyrillicAlphabet = BuiltInCyrillicAlphabet();
};

}  // namespace stillframe
