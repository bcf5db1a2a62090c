#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/TextList.h"
#include "data/TextTable.h"
#include "engine/core/Sprite.h"

namespace stillframe {

// Makes a level's picture, the sprite named by its path, when a screen first asks for it: ten
// thousand levels hold their pictures' paths, not a sprite and a texture for each. The level
// reader gives one to all the records it reads.
class LevelPictureSource {
public:
    virtual ~LevelPictureSource() = default;
    // Null for a path the reader found faulty (kept as "").
    virtual std::shared_ptr<const engine::Sprite> Sprite(std::string_view path) const = 0;
};

// One level as the level reader checked it: what levels.json gives, evened out so that every
// read by title or language index stays in range. Never changed once read: the level's
// database shares it. The defaults are what a level database made without content shows. Its
// lists of texts are each one allocation (TextList): ten thousand levels hold them all.
struct LevelRecord {
    using Picture = std::shared_ptr<const engine::Sprite>;
    using Texts = std::vector<std::string>;

    std::string name;
    // The level's name as shown, and the languages' own names, one per language; levels whose
    // language names are alike share one list.
    TextList shownNames = Texts(2);
    std::shared_ptr<const Texts> languageNames = std::make_shared<const Texts>(1);
    // The pictures' paths, "" where a picture cannot be had; the level select shows preview 1.
    TextList previewPaths = Texts(2);
    // By title index: the titles as spelled in every language but Russian, in Russian, and
    // their pictures' paths.
    TextList titles = Texts(1);
    TextList russianTitles = Texts(1);
    TextList picturePaths = Texts(1);
    // Null: no picture can be had.
    std::shared_ptr<const LevelPictureSource> pictureSource;
    // The overall solved count from which the level opens.
    int titlesToUnlock = 0;
    int startHints = 0;
    int rewardHints = 1;
    int revealLetterCost = 2;
    int solveTitleCost = 4;
    // The flags a first run stores; the level database evens them out to the titles.
    std::vector<bool> solved = std::vector<bool>(1, false);
    // The filler letters of the letter pool: the built-in ones, one copy for every level, unless
    // the level brings its own.
    std::shared_ptr<const Texts> latinAlphabet = SharedLatinAlphabet();
    std::shared_ptr<const Texts> cyrillicAlphabet = SharedCyrillicAlphabet();

    static std::shared_ptr<const Texts> SharedLatinAlphabet();
    static std::shared_ptr<const Texts> SharedCyrillicAlphabet();
};

}  // namespace stillframe
