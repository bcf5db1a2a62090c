#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "data/LevelEntry.h"
#include "data/LevelRecord.h"
#include "data/SingleDatabases.h"
#include "engine/content/ContentErrors.h"

namespace engine {
class Engine;
class Log;
class Platform;
}  // namespace engine

namespace stillframe {

// The quiz content, levels.json of the content folder: {"levels": [LEVEL, ...]}, in the order
// the level select screen shows them (docs/content.md). Loading checks every level, loads its
// pictures as sprites named by their paths, and adds the template "Databases" that the main
// menu's layout places: a root tagged "GameController" whose SingleDatabases holds the levels'
// records as they were read; the copy the main menu keeps makes one child per level, named as
// the level, whose LevelDatabase shares its record. A record keeps its pictures' paths; their
// sprites are made when a screen first shows them.
//
//   engine::ContentLoader content(engine, folder);
//   content.Load();
//   stillframe::LevelContent levels(engine, folder);
//   levels.Load();
//   engine.LoadScreenNow(0);
//
// Every fault is one error line naming the file, the level and the entry; a faulty level is
// still built when it has a name of its own, its lists evened out so that reads by title index
// stay in range.
class LevelContent {
public:
    static constexpr std::string_view kFile = "levels.json";
    static constexpr std::string_view kTemplateName = "Databases";
    static constexpr std::string_view kTag = "GameController";
    // The screens find the first level, and the interface texts, by this name.
    static constexpr std::string_view kFirstLevel = "Level_1_";

    // When the pictures' files are read. The game reads each only when it is first shown, so
    // a thousand levels start as fast as ten: at load only what a path itself tells is a fault
    // (empty, absolute, out by ".."); a file that is missing, unreadable or reached through a
    // link out of the folder is one error line when the picture is first needed, and a white
    // pixel. Validation reads every file now, to report them all.
    enum class Pictures { WhenShown, Now };

    // Faults go to the engine's error log.
    LevelContent(engine::Engine& engine, std::filesystem::path folder,
                 Pictures pictures = Pictures::WhenShown);
    // Faults go to `errors` (and on to the log it was given).
    LevelContent(engine::Engine& engine, std::filesystem::path folder,
                 engine::ContentErrors& errors, Pictures pictures = Pictures::WhenShown);
    LevelContent(const LevelContent&) = delete;
    LevelContent& operator=(const LevelContent&) = delete;

    // Adds the template even when levels.json cannot be read, without levels then, so that the
    // screens still build and the one fault is told once. When the template is there already,
    // awaiting its levels, they go to it and to the copy the main menu placed.
    void Load();
    // The template now, awaiting the levels that Load reads later: for a first screen that
    // shows none of them.
    void AddTemplateAwaitingLevels();

    const engine::ContentErrors& Errors() const { return *errors_; }

    // What a picture read when first shown needs of its level content, shared by all of them.
    // The engine's platform and log outlive every texture the engine keeps.
    struct PictureSource {
        engine::Platform& platform;
        engine::Log& log;
        std::filesystem::path folder;
        std::string levelsFile;  // "content/levels.json", for its error lines
    };
    // The levels the template holds, and their titles.
    size_t LevelCount() const { return levels_.size(); }
    size_t TitleCount() const;

private:
    struct Level {
        std::shared_ptr<LevelRecord> record;
        size_t number = 0;  // its place in the file, from 1
    };
    struct NamedLevel {
        std::string_view name;
        size_t level;  // its place in levels_
    };
    // The names are copied into one block, so that sorting ten thousand of them reads that
    // block rather than every level's record. A vector keeps its block when moved, a short
    // string does not.
    struct NameOrder {
        std::vector<char> characters;
        std::vector<NamedLevel> levels;
    };

    // Reads levels.json plainly as it is read, one level's entry at a time, without the tree of
    // the whole file; false at the first fault of any kind, or what the plain reader declines,
    // so that the reading through the tree tells every fault as it always has. Gives the levels
    // in name order.
    bool ReadPlainly(NameOrder& byName);
    // One level's entry of the tree, its faults told where `number` or its name says.
    void ReadLevel(const nlohmann::json& json, size_t number);
    // Checks the entry and makes its record, using up its lists; keeps the level unless it has
    // no name of its own, and says whether it did.
    bool AddLevel(LevelEntry&& entry, const std::string& where, size_t number);
    // The levels' names in name order, each with its place in levels_.
    NameOrder ByName() const;
    void CheckAcrossLevels(const NameOrder& byName);
    SingleDatabases::Records Records() const;
    // With the sprite maker that makes a level's preview for a layout naming it.
    void AddTemplate();
    void AddTemplate(std::unique_ptr<SingleDatabases> controller);

    engine::Engine& engine_;
    std::filesystem::path folder_;
    std::string file_;  // "content/levels.json"
    engine::ContentErrors ownErrors_;
    engine::ContentErrors* errors_;
    Pictures readPictures_;
    std::shared_ptr<const PictureSource> pictureSource_;
    std::shared_ptr<const LevelPictureSource> pictures_;
    std::shared_ptr<const LevelRecord::Texts> languageNames_;  // of the level read last
    std::vector<Level> levels_;
    std::unordered_set<std::string> names_;  // read through the tree, to find one taken twice
};

}  // namespace stillframe
