#include "data/LevelContent.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "data/LevelChecks.h"
#include "data/LevelDatabase.h"
#include "data/SingleDatabases.h"
#include "data/TextTable.h"
#include "engine/base/FileBytes.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ImageHeader.h"
#include "engine/content/JsonFields.h"
#include "engine/content/LayoutReader.h"
#include "engine/content/MediaLoader.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"

namespace stillframe {

namespace {

using Json = nlohmann::json;

constexpr struct {
    const char* key;
    int LevelRecord::*value;
} kIntegers[] = {{"howManyQuizSolvedNeedToUnlock", &LevelRecord::titlesToUnlock},
                 {"startHints", &LevelRecord::startHints},
                 {"rewardHints", &LevelRecord::rewardHints},
                 {"hintAddOneLetter", &LevelRecord::revealLetterCost},
                 {"hintSolvePics", &LevelRecord::solveTitleCost}};

std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '"').append(text).append(1, '"');
    return quoted;
}

// One level's entry while it is read: its keys, and where its faults are told.
struct LevelReading {
    engine::JsonFields& fields;
    engine::ContentErrors& errors;
    const std::string& file;
    const std::string& where;
    // What the pictures read later need; null when they are read now.
    const std::shared_ptr<const LevelContent::PictureSource>& pictures;

    void EntryError(std::string_view list, size_t index, std::string message) {
        errors.Add(file, where + ", " + std::string(list) + " " + std::to_string(index + 1),
                   std::move(message));
    }
};

// A required list of texts; nothing after an error line when it is absent or not texts.
std::optional<std::vector<std::string>> RequiredTexts(LevelReading& level, std::string_view key) {
    std::vector<std::string> texts;
    if (level.fields.Read(key, texts)) return texts;
    if (!level.fields.Has(key)) level.fields.Error("needs " + Quoted(key));
    return std::nullopt;
}

// One text per language, padded so that a lookup at any language index finds one.
std::vector<std::string> PerLanguage(LevelReading& level, std::string_view key,
                                     const std::optional<std::vector<std::string>>& texts,
                                     const std::string& filler) {
    std::vector<std::string> padded = texts.value_or(std::vector<std::string>{});
    if (texts && padded.size() < kLanguageCount) {
        level.fields.KeyError(key, "has " + std::to_string(padded.size()) + " entries; it needs " +
                                       std::to_string(kLanguageCount) + ", one per language");
    }
    if (padded.size() < kLanguageCount) padded.resize(kLanguageCount, filler);
    return padded;
}

void CheckTitles(LevelReading& level, std::string_view key,
                 const std::optional<std::vector<std::string>>& titles) {
    if (!titles) return;
    for (size_t i = 0; i < titles->size(); ++i) {
        for (std::string& problem : LevelChecks::TitleProblems((*titles)[i]))
            level.EntryError(key, i, std::move(problem));
    }
}

// Names the level select and the language switch show, as authored (not padded).
void CheckShownTexts(LevelReading& level, std::string_view key,
                     const std::optional<std::vector<std::string>>& texts) {
    if (!texts) return;
    for (size_t i = 0; i < texts->size(); ++i) {
        std::string problem = LevelChecks::ControlCharacterProblem((*texts)[i]);
        if (!problem.empty()) level.EntryError(key, i, std::move(problem));
    }
}

// Where a picture's file is read for the game: when its size is first needed, which is when it
// is first shown. A file found faulty then is one error line, as the load would have told it,
// and one clear pixel in its place, so the card behind the picture shows rather than a white
// block.
std::shared_ptr<engine::Texture> DeferredPicture(
    const std::shared_ptr<const LevelContent::PictureSource>& source, const std::string& path) {
    struct Picture {
        std::shared_ptr<const LevelContent::PictureSource> source;
        std::string path;
        std::optional<engine::ImageHeader> header;
    };
    auto picture = std::make_shared<Picture>(Picture{source, path, {}});
    auto measure = [picture] {
        const LevelContent::PictureSource& source = *picture->source;
        const std::filesystem::path file = source.folder / picture->path;
        std::string problem = LevelChecks::PicturePathProblem(source.folder, picture->path);
        std::error_code code;
        if (problem.empty() && !std::filesystem::is_regular_file(file, code)) {
            problem = Quoted(picture->path) + " is missing";
        }
        if (problem.empty()) picture->header = engine::ImageHeader::ReadPng(file);
        if (problem.empty() && !picture->header) {
            problem = Quoted(picture->path) + " cannot be read as a picture";
        }
        if (!problem.empty()) {
            source.log.Error(source.levelsFile + ": " + problem);
            return engine::Texture::Size{1, 1};
        }
        return engine::Texture::Size{picture->header->width, picture->header->height};
    };
    auto decode = [picture] {
        if (!picture->header) return std::vector<uint32_t>{0};
        std::optional<engine::Texture> image =
            picture->source->platform.LoadImage(picture->source->folder / picture->path);
        // Without a decoder, or for a body that cannot be decoded, the picture stays blank.
        if (!image || image->Width() != picture->header->width ||
            image->Height() != picture->header->height) {
            return std::vector<uint32_t>();
        }
        return image->TakePixels();
    };
    return engine::Texture::Deferred(path, std::move(measure), std::move(decode));
}

// The sprite of a picture read when first shown, added to the assets under its path.
std::shared_ptr<const engine::Sprite> AddDeferredPicture(
    engine::Assets& assets, const std::shared_ptr<const LevelContent::PictureSource>& source,
    const std::string& path) {
    std::shared_ptr<engine::Texture> texture = DeferredPicture(source, path);
    auto sprite = std::make_shared<const engine::Sprite>(engine::Sprite{path, texture, {}, true});
    assets.AddSprite(sprite);
    assets.AddTexture(std::move(texture));
    return sprite;
}

// When a picture's sprite is made for the game: the previews' at load, so that a layout may
// show one by its path; the titles' when a screen first asks, so that ten thousand levels do
// not hold a sprite and a texture for every title.
enum class MadeWhen { Loaded, Asked };

// A picture's path as the record keeps it: "" when the picture cannot be had, with the reason
// told. Read now, the file is checked, its size read and its sprite added at once; for the game
// only what the path itself tells is checked here.
std::string CheckedPicture(LevelReading& level, engine::Engine& engine,
                           const std::filesystem::path& folder, const std::string& path,
                           MadeWhen made, std::string& problem) {
    const bool readNow = !level.pictures;
    // Checked before anything touches the file: a path out of the folder is never opened.
    problem = readNow ? LevelChecks::PicturePathProblem(folder, path)
                      : LevelChecks::PicturePathShapeProblem(path);
    if (!problem.empty()) return {};
    // Nothing is looked up for a sprite made later: ten thousand levels' lookups in a table
    // of their own size are felt at start.
    if (!readNow && made == MadeWhen::Asked) return path;
    engine::Assets& assets = engine.GetAssets();
    if (assets.FindSprite(path)) return path;
    if (!readNow) {
        AddDeferredPicture(assets, level.pictures, path);
        return path;
    }
    std::error_code code;
    const std::filesystem::path file = folder / path;
    if (!std::filesystem::is_regular_file(file, code)) {
        problem = Quoted(path) + " is missing";
        return {};
    }
    std::shared_ptr<engine::Texture> texture =
        engine::MediaLoader::ReadTexture(engine.GetPlatform(), file, path);
    if (!texture) {
        problem = Quoted(path) + " cannot be read as a picture";
        return {};
    }
    engine::Sprite sprite{path, texture, {}, true};
    sprite.rect = sprite.Area();
    assets.AddSprite(std::make_shared<const engine::Sprite>(std::move(sprite)));
    assets.AddTexture(std::move(texture));
    return path;
}

// The pictures' paths, in order, with "" where a picture cannot be had.
std::vector<std::string> CheckedPictures(LevelReading& level, engine::Engine& engine,
                                         const std::filesystem::path& folder, std::string_view key,
                                         const std::vector<std::string>& paths, MadeWhen made) {
    std::vector<std::string> kept;
    kept.reserve(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        std::string problem;
        kept.push_back(CheckedPicture(level, engine, folder, paths[i], made, problem));
        if (!problem.empty()) level.EntryError(key, i, std::move(problem));
    }
    return kept;
}

// The sprites of the records of one load: those the load made, and the others when a screen
// first asks for them.
class LevelPictures : public LevelPictureSource {
public:
    explicit LevelPictures(std::shared_ptr<const LevelContent::PictureSource> deferred)
        : deferred_(std::move(deferred)) {}

    std::shared_ptr<const engine::Sprite> Sprite(std::string_view path) const override {
        if (path.empty()) return nullptr;
        engine::Assets& assets = engine::Engine::Current().GetAssets();
        if (auto made = assets.FindSprite(path)) return made;
        // Read now, every picture that can be had is made already.
        if (!deferred_) return nullptr;
        return AddDeferredPicture(assets, deferred_, std::string(path));
    }

private:
    std::shared_ptr<const LevelContent::PictureSource> deferred_;
};

// The events of a {"levels": [...]} document, each level's entry built on its own and handed
// on as soon as it ends; anything else in the document ends the reading, as does a false from
// the receiver.
class LevelStream final : public nlohmann::json_sax<Json> {
public:
    using Receiver = std::function<bool(const Json&)>;
    explicit LevelStream(Receiver receive) : receive_(std::move(receive)) {}

    // The document was one object holding the list of levels and nothing else.
    bool Complete() const { return done_; }

    bool null() override { return Value(nullptr); }
    bool boolean(bool value) override { return Value(value); }
    bool number_integer(number_integer_t value) override { return Value(value); }
    bool number_unsigned(number_unsigned_t value) override { return Value(value); }
    bool number_float(number_float_t value, const string_t&) override { return Value(value); }
    bool string(string_t& value) override { return Value(std::move(value)); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool start_array(std::size_t) override {
        if (depth_ == 1 && key_ == kLevelsKey && !inLevels_ && !done_) {
            inLevels_ = true;
            ++depth_;
            return true;
        }
        return Open(Json::array());
    }
    bool key(string_t& key) override {
        // At the top only the one "levels" key, once.
        if (depth_ == 1 && (key != kLevelsKey || sawLevels_)) return false;
        if (depth_ == 1) sawLevels_ = true;
        key_ = std::move(key);
        return true;
    }
    bool end_object() override {
        if (depth_ == 1) {
            --depth_;
            done_ = sawLevels_ && !inLevels_;
            return done_;
        }
        return Close();
    }
    bool end_array() override {
        if (depth_ == 2 && inLevels_ && open_.empty()) {
            inLevels_ = false;
            --depth_;
            return true;
        }
        return Close();
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    static constexpr std::string_view kLevelsKey = "levels";

    bool Value(Json value) {
        if (!inLevels_) return false;
        if (open_.empty()) return receive_(value);
        Json& parent = *open_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
        } else {
            parent[key_] = std::move(value);
        }
        return true;
    }
    bool Open(Json value) {
        if (depth_ == 0 && !done_ && value.is_object()) {
            depth_ = 1;
            return true;
        }
        if (!inLevels_ || ++depth_ > engine::kMaxJsonDepth) return false;
        if (open_.empty()) {
            entry_ = std::move(value);
            open_.push_back(&entry_);
            return true;
        }
        Json& parent = *open_.back();
        Json* opened = nullptr;
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            opened = &parent.back();
        } else {
            opened = &(parent[key_] = std::move(value));
        }
        open_.push_back(opened);
        return true;
    }
    bool Close() {
        if (open_.empty()) return false;
        open_.pop_back();
        --depth_;
        if (!open_.empty()) return true;
        const bool more = receive_(entry_);
        entry_ = nullptr;
        return more;
    }

    Receiver receive_;
    int depth_ = 0;  // 1 inside the document, 2 inside its list, more inside a level's entry
    bool sawLevels_ = false;
    bool inLevels_ = false;
    bool done_ = false;
    std::string key_;
    Json entry_;
    std::vector<Json*> open_;  // the containers of entry_ still open, innermost last
};

}  // namespace

LevelContent::LevelContent(engine::Engine& engine, std::filesystem::path folder, Pictures pictures)
    : engine_(engine),
      folder_(std::move(folder)),
      file_(engine::ShownContentName(folder_, kFile)),
      ownErrors_(&engine.GetLog()),
      errors_(&ownErrors_),
      readPictures_(pictures) {}

LevelContent::LevelContent(engine::Engine& engine, std::filesystem::path folder,
                           engine::ContentErrors& errors, Pictures pictures)
    : engine_(engine),
      folder_(std::move(folder)),
      file_(engine::ShownContentName(folder_, kFile)),
      errors_(&errors),
      readPictures_(pictures) {}

size_t LevelContent::TitleCount() const {
    size_t titles = 0;
    for (const Level& level : levels_)
        titles += level.record->titles.size();
    return titles;
}

void LevelContent::Load() {
    levels_.clear();
    names_.clear();
    pictureSource_ = readPictures_ == Pictures::Now
                         ? nullptr
                         : std::make_shared<const PictureSource>(PictureSource{
                               engine_.GetPlatform(), engine_.GetLog(), folder_, file_});
    pictures_ = std::make_shared<const LevelPictures>(pictureSource_);
    languageNames_ = nullptr;
    std::vector<size_t> byName;
    if (ReadStreaming(byName)) {
        CheckAcrossLevels(byName);
        AddTemplate();
        return;
    }
    levels_.clear();
    names_.clear();
    languageNames_ = nullptr;
    const auto document = engine::ReadJsonFile(folder_ / kFile, file_, *errors_);
    const Json* list =
        document ? engine::TopLevelList(*document, "levels", "levels", *errors_, file_) : nullptr;
    if (list) {
        for (size_t i = 0; i < list->size(); ++i)
            ReadLevel((*list)[i], i + 1);
        CheckAcrossLevels(ByName());
    }
    AddTemplate();
}

bool LevelContent::ReadStreaming(std::vector<size_t>& byName) {
    // Parsed from the file as it is read: ten thousand levels are 15 MB of text, more than
    // their records.
    engine::FileBytes bytes(folder_ / kFile);
    if (!bytes.IsOpen()) return false;
    engine::ContentErrors* told = errors_;
    engine::ContentErrors found;  // no log: a fault here is told by the second reading
    errors_ = &found;
    // A name taken twice is found in name order at the end, instead of by a lookup in a table
    // of every name as each level is read; the reading through the tree then tells it.
    namesAsRead_ = false;
    size_t number = 0;
    LevelStream stream([&](const Json& entry) {
        ReadLevel(entry, ++number);
        return found.Empty();
    });
    const bool whole = Json::sax_parse(bytes.begin(), bytes.end(), &stream) && !bytes.Failed() &&
                       stream.Complete() && found.Empty();
    errors_ = told;
    namesAsRead_ = true;
    if (!whole) return false;
    byName = ByName();
    const auto taken = std::adjacent_find(byName.begin(), byName.end(), [&](size_t a, size_t b) {
        return levels_[a].record->name == levels_[b].record->name;
    });
    return taken == byName.end();
}

void LevelContent::ReadLevel(const Json& entry, size_t number) {
    const std::string numbered = "level " + std::to_string(number);
    if (!entry.is_object()) {
        errors_->Add(file_, numbered, "should be an object, not " + engine::DescribeType(entry));
        return;
    }
    // The level's name is its object's name under "Databases", and the screens' key to it.
    const auto nameEntry = entry.find("name");
    const std::string nameProblem =
        engine::ObjectNameProblem(nameEntry == entry.end() ? nullptr : &*nameEntry);
    const std::string name = nameProblem.empty() ? nameEntry->get<std::string>() : "";
    const bool taken = namesAsRead_ && !name.empty() && names_.contains(name);
    const std::string where = name.empty() || taken ? numbered : "level " + Quoted(name);
    if (!nameProblem.empty()) errors_->Add(file_, where, nameProblem);
    if (taken) errors_->Add(file_, where, "another level is already named " + Quoted(name));

    engine::JsonFields fields(entry, *errors_, file_, where);
    fields.Get("name");
    LevelReading reading{fields, *errors_, file_, where, pictureSource_};
    auto record = std::make_shared<LevelRecord>();
    LevelRecord& out = *record;
    out.name = name;

    const auto names = RequiredTexts(reading, "nameOfLevel");
    out.shownNames = PerLanguage(reading, "nameOfLevel", names,
                                 names && !names->empty() ? names->front() : name);
    const auto languages = RequiredTexts(reading, "languagesName");
    LevelRecord::Texts languageNames = PerLanguage(reading, "languagesName", languages, "");
    // Every level usually names the languages alike; those share one list.
    if (!languageNames_ || *languageNames_ != languageNames)
        languageNames_ = std::make_shared<const LevelRecord::Texts>(std::move(languageNames));
    out.languageNames = languageNames_;
    out.pictureSource = pictures_;
    CheckShownTexts(reading, "nameOfLevel", names);
    CheckShownTexts(reading, "languagesName", languages);

    const auto previews = RequiredTexts(reading, "previewLevel");
    if (previews && previews->empty()) {
        fields.KeyError("previewLevel", "is empty; the level select screen shows its entry 1");
    }
    std::vector<std::string> previewPaths =
        CheckedPictures(reading, engine_, folder_, "previewLevel",
                        previews.value_or(std::vector<std::string>{}), MadeWhen::Loaded);
    if (previewPaths.empty()) previewPaths.emplace_back();
    out.previewPaths = previewPaths;

    for (const auto& [key, value] : kIntegers) {
        const LevelChecks::NumberRange range = LevelChecks::RangeOf(key);
        fields.Read(key, out.*value, range.min, range.max);
    }

    const auto titles = RequiredTexts(reading, "words_List");
    const auto russian = RequiredTexts(reading, "language1");
    const auto pictures = RequiredTexts(reading, "image");
    const std::vector<std::string> words = titles.value_or(std::vector<std::string>{});
    out.titles = words;
    if (titles && words.empty()) {
        fields.KeyError("words_List", "is empty; a level needs at least one title");
    }
    if (titles && russian && pictures &&
        (russian->size() != words.size() || pictures->size() != words.size())) {
        fields.Error("\"words_List\" has " + std::to_string(words.size()) +
                     " titles, \"language1\" " + std::to_string(russian->size()) +
                     " and \"image\" " + std::to_string(pictures->size()) +
                     "; each title needs one of each, index by index");
    }
    CheckTitles(reading, "words_List", titles);
    CheckTitles(reading, "language1", russian);
    // Evened out to the titles: a title without its Russian form shows the English one.
    std::vector<std::string> russianTitles = russian.value_or(std::vector<std::string>{});
    russianTitles.resize(std::min(russianTitles.size(), words.size()));
    for (size_t i = russianTitles.size(); i < words.size(); ++i)
        russianTitles.push_back(words[i]);
    out.russianTitles = russianTitles;

    // Every picture is checked, those beyond the titles too; the screens get one per title.
    std::vector<std::string> picturePaths =
        CheckedPictures(reading, engine_, folder_, "image",
                        pictures.value_or(std::vector<std::string>{}), MadeWhen::Asked);
    picturePaths.resize(words.size());
    out.picturePaths = picturePaths;

    if (const Json* solved = fields.Get("solvedWords")) {
        const bool flags =
            solved->is_array() && std::all_of(solved->begin(), solved->end(),
                                              [](const Json& flag) { return flag.is_boolean(); });
        if (!flags) {
            fields.KeyError("solvedWords", "should be a list of true or false");
        } else {
            if (solved->size() > words.size()) {
                fields.KeyError("solvedWords", "has " + std::to_string(solved->size()) +
                                                   " flags for " + std::to_string(words.size()) +
                                                   " titles");
            }
            const size_t kept = std::min(solved->size(), words.size());
            out.solved.assign(kept, false);
            for (size_t i = 0; i < kept; ++i)
                out.solved[i] = (*solved)[i].get<bool>();
        }
    }

    for (const auto& [key, alphabet] : {std::pair{"engAlphabet", &LevelRecord::latinAlphabet},
                                        std::pair{"rusAlphabet", &LevelRecord::cyrillicAlphabet}}) {
        std::vector<std::string> letters;
        if (!fields.Read(key, letters)) continue;
        const std::string problem = LevelChecks::AlphabetProblem(letters);
        if (problem.empty()) {
            out.*alphabet = std::make_shared<const LevelRecord::Texts>(std::move(letters));
        } else {
            fields.KeyError(key, problem + "; the built-in one is used");
        }
    }
    fields.ReportUnknownKeys();
    if (!name.empty() && !taken) {
        if (namesAsRead_) names_.insert(name);
        levels_.push_back(Level{std::move(record), number});
    }
}

std::vector<size_t> LevelContent::ByName() const {
    std::vector<size_t> byName(levels_.size());
    for (size_t i = 0; i < byName.size(); ++i)
        byName[i] = i;
    std::sort(byName.begin(), byName.end(), [this](size_t a, size_t b) {
        return levels_[a].record->name < levels_[b].record->name;
    });
    return byName;
}

void LevelContent::CheckAcrossLevels(const std::vector<size_t>& byName) {
    // Only a name and the names it begins can clash, and in name order those follow it at
    // once; the pairs are then told in file order, later level first.
    const auto nameOf = [this](size_t level) -> const std::string& {
        return levels_[level].record->name;
    };
    std::vector<std::pair<size_t, size_t>> clashes;
    for (size_t at = 0; at < byName.size(); ++at) {
        const std::string& shorter = nameOf(byName[at]);
        for (size_t next = at + 1;
             next < byName.size() && nameOf(byName[next]).starts_with(shorter); ++next) {
            const auto [earlier, later] = std::minmax(byName[at], byName[next]);
            if (!LevelChecks::FlagKeyClash(nameOf(earlier), nameOf(later)).empty())
                clashes.emplace_back(later, earlier);
        }
    }
    std::sort(clashes.begin(), clashes.end());
    for (const auto& [i, j] : clashes) {
        const std::string clash = LevelChecks::FlagKeyClash(nameOf(j), nameOf(i));
        errors_->Add(file_, "level " + Quoted(nameOf(i)),
                     "its solved flags can share stored keys with level " + Quoted(nameOf(j)) +
                         ", as " + clash + "; end level names with \"_\" to keep them apart");
    }
    const auto first = std::find_if(levels_.begin(), levels_.end(), [](const Level& level) {
        return level.record->name == kFirstLevel;
    });
    if (first == levels_.end()) {
        errors_->Add(file_, "",
                     "no level is named " + Quoted(kFirstLevel) + "; the screens start from it");
    } else if (first != levels_.begin()) {
        errors_->Add(file_, "level " + Quoted(kFirstLevel),
                     "is level " + std::to_string(first->number) + "; it should come first");
    }
}

void LevelContent::AddTemplate() {
    SingleDatabases::Records records;
    records.reserve(levels_.size());
    for (const Level& level : levels_)
        records.push_back(level.record);
    engine::GameObject* placed = engine_.GetAssets().FindTemplate(kTemplateName);
    auto* awaiting = placed ? placed->GetComponent<SingleDatabases>() : nullptr;
    if (awaiting && awaiting->AwaitsLevels()) {
        awaiting->GiveLevels(std::move(records), engine_.GetScene());
        return;
    }
    AddTemplate(std::make_unique<SingleDatabases>(std::move(records)));
}

void LevelContent::AddTemplateAwaitingLevels() {
    AddTemplate(std::make_unique<SingleDatabases>());
}

void LevelContent::AddTemplate(std::unique_ptr<SingleDatabases> controller) {
    auto root = std::make_unique<engine::GameObject>(std::string(kTemplateName));
    root->SetTag(std::string(kTag));
    root->Attach(std::move(controller));
    engine::Assets& assets = engine_.GetAssets();
    if (assets.FindTemplate(kTemplateName)) {
        errors_->Add(file_, "",
                     "a template named " + Quoted(kTemplateName) +
                         " is already loaded from templates/; the levels take its place");
    }
    assets.AddTemplate(std::move(root));
}

}  // namespace stillframe
