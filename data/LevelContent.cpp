#include "data/LevelContent.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <tuple>

#include "data/LevelChecks.h"
#include "data/LevelDatabase.h"
#include "data/PlainLevelReader.h"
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

std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '"').append(text).append(1, '"');
    return quoted;
}

// Where a level's faults are told, and what the pictures read later need (null when they are
// read now).
struct LevelReading {
    engine::ContentErrors& errors;
    const std::string& file;
    const std::string& where;
    const std::shared_ptr<const LevelContent::PictureSource>& pictures;

    void Error(std::string message) { errors.Add(file, where, std::move(message)); }
    void KeyError(std::string_view key, std::string message) {
        Error(Quoted(key) + " " + std::move(message));
    }
    void EntryError(std::string_view list, size_t index, std::string message) {
        errors.Add(file, where + ", " + std::string(list) + " " + std::to_string(index + 1),
                   std::move(message));
    }
};

const LevelRecord::Texts& OrNone(const std::optional<LevelRecord::Texts>& texts) {
    static const LevelRecord::Texts kNone;
    return texts ? *texts : kNone;
}

// One text per language, padded so that a lookup at any language index finds one.
LevelRecord::Texts PerLanguage(LevelReading& level, std::string_view key,
                               const std::optional<LevelRecord::Texts>& texts,
                               const std::string& filler) {
    LevelRecord::Texts padded = texts.value_or(LevelRecord::Texts{});
    if (texts && padded.size() < kLanguageCount) {
        level.KeyError(key, "has " + std::to_string(padded.size()) + " entries; it needs " +
                                std::to_string(kLanguageCount) + ", one per language");
    }
    if (padded.size() < kLanguageCount) padded.resize(kLanguageCount, filler);
    return padded;
}

void CheckTitles(LevelReading& level, std::string_view key,
                 const std::optional<LevelRecord::Texts>& titles) {
    if (!titles) return;
    for (size_t i = 0; i < titles->size(); ++i) {
        for (std::string& problem : LevelChecks::TitleProblems((*titles)[i]))
            level.EntryError(key, i, std::move(problem));
    }
}

// Names the level select and the language switch show, as authored (not padded).
void CheckShownTexts(LevelReading& level, std::string_view key,
                     const std::optional<LevelRecord::Texts>& texts) {
    if (!texts) return;
    for (size_t i = 0; i < texts->size(); ++i) {
        std::string problem = LevelChecks::ControlCharacterProblem((*texts)[i]);
        if (!problem.empty()) level.EntryError(key, i, std::move(problem));
    }
}

// An entry's keys from its tree, each of its kind; a key of the wrong kind, a required one
// missing, a number out of range or a key not known is one error line.
LevelEntry GatherEntry(engine::JsonFields& fields) {
    LevelEntry entry;
    fields.Get(LevelEntryKeys::kName);
    for (const LevelEntryKeys::TextsKey& texts : LevelEntryKeys::kTexts) {
        LevelEntry::Texts read;
        if (fields.Read(texts.key, read)) {
            entry.*texts.entry = std::move(read);
        } else if (texts.required && !fields.Has(texts.key)) {
            fields.Error("needs " + Quoted(texts.key));
        }
    }
    for (const LevelEntryKeys::NumberKey& number : LevelEntryKeys::kNumbers) {
        const LevelChecks::NumberRange range = LevelChecks::RangeOf(number.key);
        int value = 0;
        if (fields.Read(number.key, value, range.min, range.max)) entry.*number.entry = value;
    }
    if (const nlohmann::json* solved = fields.Get(LevelEntryKeys::kSolved)) {
        const bool flags =
            solved->is_array() && std::all_of(solved->begin(), solved->end(),
                                              [](const Json& flag) { return flag.is_boolean(); });
        if (flags) {
            entry.solved = solved->get<std::vector<bool>>();
        } else {
            fields.KeyError(LevelEntryKeys::kSolved, "should be a list of true or false");
        }
    }
    fields.ReportUnknownKeys();
    return entry;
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

// Why the picture cannot be had, or "" when it can. Read now, the file is checked, its size read
// and its sprite added at once. For the game only what the path itself tells is checked here,
// and its sprite is made when a screen or a layout first asks: ten thousand levels hold no
// sprite or texture for a picture not shown.
std::string PictureProblem(LevelReading& level, engine::Engine& engine,
                           const std::filesystem::path& folder, const std::string& path) {
    const bool readNow = !level.pictures;
    // Checked before anything touches the file: a path out of the folder is never opened.
    std::string problem = readNow ? LevelChecks::PicturePathProblem(folder, path)
                                  : LevelChecks::PicturePathShapeProblem(path);
    if (!problem.empty() || !readNow) return problem;
    engine::Assets& assets = engine.GetAssets();
    if (assets.FindSprite(path)) return {};
    std::error_code code;
    const std::filesystem::path file = folder / path;
    if (!std::filesystem::is_regular_file(file, code)) return Quoted(path) + " is missing";
    std::shared_ptr<engine::Texture> texture =
        engine::MediaLoader::ReadTexture(engine.GetPlatform(), file, path);
    if (!texture) return Quoted(path) + " cannot be read as a picture";
    engine::Sprite sprite{path, texture, {}, true};
    sprite.rect = sprite.Area();
    assets.AddSprite(std::make_shared<const engine::Sprite>(std::move(sprite)));
    assets.AddTexture(std::move(texture));
    return {};
}

// The pictures' paths, in order, each made "" where its picture cannot be had, with the reason
// told.
std::vector<std::string> CheckedPictures(LevelReading& level, engine::Engine& engine,
                                         const std::filesystem::path& folder, std::string_view key,
                                         std::vector<std::string> paths) {
    for (size_t i = 0; i < paths.size(); ++i) {
        std::string problem = PictureProblem(level, engine, folder, paths[i]);
        if (problem.empty()) continue;
        level.EntryError(key, i, std::move(problem));
        paths[i].clear();
    }
    return paths;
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

// Makes a level's preview when a layout names it by its path. The previews' paths are gathered
// the first time a layout names a sprite no content has added: ten thousand levels' previews
// made or listed at load are felt at start, and shipped layouts name none.
class PreviewSprites {
public:
    PreviewSprites(engine::Assets& assets, SingleDatabases::Records levels,
                   std::shared_ptr<const LevelContent::PictureSource> source)
        : assets_(assets),
          levels_(std::make_shared<const SingleDatabases::Records>(std::move(levels))),
          source_(std::move(source)) {}

    std::shared_ptr<const engine::Sprite> operator()(std::string_view name) {
        if (!paths_) {
            paths_ = std::make_shared<std::unordered_set<std::string_view>>();
            for (const auto& level : *levels_) {
                for (size_t i = 0; i < level->previewPaths.size(); ++i)
                    paths_->insert(level->previewPaths[i]);
            }
            paths_->erase("");
        }
        if (!paths_->contains(name)) return nullptr;
        return AddDeferredPicture(assets_, source_, std::string(name));
    }

private:
    engine::Assets& assets_;
    // Shared, so that the maker copies as a std::function needs; the paths view the records.
    std::shared_ptr<const SingleDatabases::Records> levels_;
    std::shared_ptr<const LevelContent::PictureSource> source_;
    std::shared_ptr<std::unordered_set<std::string_view>> paths_;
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
    NameOrder byName;
    if (ReadPlainly(byName)) {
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

bool LevelContent::ReadPlainly(NameOrder& byName) {
    // Read as the file is read: ten thousand levels are 15 MB of text, more than their records.
    engine::FileBytes bytes(folder_ / kFile);
    if (!bytes.IsOpen()) return false;
    engine::ContentErrors* told = errors_;
    engine::ContentErrors found;  // no log: a fault here is told by the reading through the tree
    errors_ = &found;
    PlainLevelReader reader(bytes);
    LevelEntry entry;
    size_t number = 0;
    while (found.Empty() && reader.Next(entry)) {
        const std::string where = "level " + Quoted(entry.name);
        AddLevel(std::move(entry), where, ++number);
    }
    errors_ = told;
    if (!found.Empty() || !reader.Complete() || bytes.Failed()) return false;
    // A name taken twice is found in name order, instead of by a lookup in a table of every
    // name as each level is read; the reading through the tree then tells it.
    byName = ByName();
    const auto taken = std::adjacent_find(
        byName.levels.begin(), byName.levels.end(),
        [](const NamedLevel& a, const NamedLevel& b) { return a.name == b.name; });
    return taken == byName.levels.end();
}

void LevelContent::ReadLevel(const Json& json, size_t number) {
    const std::string numbered = "level " + std::to_string(number);
    if (!json.is_object()) {
        errors_->Add(file_, numbered, "should be an object, not " + engine::DescribeType(json));
        return;
    }
    // The level's name is its object's name under "Databases", and the screens' key to it.
    const auto nameEntry = json.find(LevelEntryKeys::kName);
    const std::string nameProblem =
        engine::ObjectNameProblem(nameEntry == json.end() ? nullptr : &*nameEntry);
    const std::string name = nameProblem.empty() ? nameEntry->get<std::string>() : "";
    const bool taken = !name.empty() && names_.contains(name);
    const std::string where = name.empty() || taken ? numbered : "level " + Quoted(name);
    if (!nameProblem.empty()) errors_->Add(file_, where, nameProblem);
    if (taken) errors_->Add(file_, where, "another level is already named " + Quoted(name));

    engine::JsonFields fields(json, *errors_, file_, where);
    LevelEntry entry = GatherEntry(fields);
    entry.name = taken ? "" : name;
    if (AddLevel(std::move(entry), where, number)) names_.insert(name);
}

bool LevelContent::AddLevel(LevelEntry&& entry, const std::string& where, size_t number) {
    namespace Key = LevelEntryKeys;
    LevelReading reading{*errors_, file_, where, pictureSource_};
    auto record = std::make_shared<LevelRecord>();
    LevelRecord& out = *record;
    out.name = entry.name;

    const auto& names = entry.shownNames;
    out.shownNames = PerLanguage(reading, Key::kShownNames, names,
                                 names && !names->empty() ? names->front() : entry.name);
    LevelRecord::Texts languageNames =
        PerLanguage(reading, Key::kLanguageNames, entry.languageNames, "");
    // Every level usually names the languages alike; those share one list.
    if (!languageNames_ || *languageNames_ != languageNames)
        languageNames_ = std::make_shared<const LevelRecord::Texts>(std::move(languageNames));
    out.languageNames = languageNames_;
    out.pictureSource = pictures_;
    CheckShownTexts(reading, Key::kShownNames, names);
    CheckShownTexts(reading, Key::kLanguageNames, entry.languageNames);

    auto& previews = entry.previews;
    if (previews && previews->empty()) {
        reading.KeyError(Key::kPreviews, "is empty; the level select screen shows its entry 1");
    }
    std::vector<std::string> previewPaths =
        CheckedPictures(reading, engine_, folder_, Key::kPreviews,
                        std::move(previews).value_or(LevelRecord::Texts{}));
    if (previewPaths.empty()) previewPaths.emplace_back();
    out.previewPaths = previewPaths;

    for (const Key::NumberKey& number : Key::kNumbers) {
        if (entry.*number.entry) out.*number.record = *(entry.*number.entry);
    }

    const auto& titles = entry.titles;
    auto& russian = entry.russianTitles;
    auto& pictures = entry.pictures;
    const LevelRecord::Texts& words = OrNone(titles);
    out.titles = words;
    if (titles && words.empty()) {
        reading.KeyError(Key::kTitles, "is empty; a level needs at least one title");
    }
    if (titles && russian && pictures &&
        (russian->size() != words.size() || pictures->size() != words.size())) {
        reading.Error(Quoted(Key::kTitles) + " has " + std::to_string(words.size()) + " titles, " +
                      Quoted(Key::kRussianTitles) + " " + std::to_string(russian->size()) +
                      " and " + Quoted(Key::kPictures) + " " + std::to_string(pictures->size()) +
                      "; each title needs one of each, index by index");
    }
    CheckTitles(reading, Key::kTitles, titles);
    CheckTitles(reading, Key::kRussianTitles, russian);
    // Evened out to the titles: a title without its Russian form shows the English one.
    LevelRecord::Texts russianTitles = std::move(russian).value_or(LevelRecord::Texts{});
    russianTitles.resize(std::min(russianTitles.size(), words.size()));
    for (size_t i = russianTitles.size(); i < words.size(); ++i)
        russianTitles.push_back(words[i]);
    out.russianTitles = russianTitles;

    // Every picture is checked, those beyond the titles too; the screens get one per title.
    std::vector<std::string> picturePaths =
        CheckedPictures(reading, engine_, folder_, Key::kPictures,
                        std::move(pictures).value_or(LevelRecord::Texts{}));
    picturePaths.resize(words.size());
    out.picturePaths = picturePaths;

    if (const auto& solved = entry.solved) {
        if (solved->size() > words.size()) {
            reading.KeyError(Key::kSolved, "has " + std::to_string(solved->size()) + " flags for " +
                                               std::to_string(words.size()) + " titles");
        }
        out.solved.assign(solved->begin(), solved->begin() + static_cast<ptrdiff_t>(std::min(
                                                                 solved->size(), words.size())));
    }

    for (const auto& [key, letters, alphabet] :
         {std::tuple{Key::kLatinAlphabet, &entry.latinAlphabet, &LevelRecord::latinAlphabet},
          std::tuple{Key::kCyrillicAlphabet, &entry.cyrillicAlphabet,
                     &LevelRecord::cyrillicAlphabet}}) {
        if (!*letters) continue;
        const std::string problem = LevelChecks::AlphabetProblem(**letters);
        if (problem.empty()) {
            out.*alphabet = std::make_shared<const LevelRecord::Texts>(**letters);
        } else {
            reading.KeyError(key, problem + "; the built-in one is used");
        }
    }
    if (entry.name.empty()) return false;
    levels_.push_back(Level{std::move(record), number});
    return true;
}

LevelContent::NameOrder LevelContent::ByName() const {
    NameOrder order;
    std::vector<size_t> ends;
    ends.reserve(levels_.size());
    for (const Level& level : levels_) {
        order.characters.insert(order.characters.end(), level.record->name.begin(),
                                level.record->name.end());
        ends.push_back(order.characters.size());
    }
    // Viewed once the block is whole, and so in its place.
    order.levels.reserve(levels_.size());
    for (size_t i = 0, start = 0; i < ends.size(); start = ends[i++])
        order.levels.push_back({{order.characters.data() + start, ends[i] - start}, i});
    std::sort(order.levels.begin(), order.levels.end(),
              [](const NamedLevel& a, const NamedLevel& b) { return a.name < b.name; });
    return order;
}

void LevelContent::CheckAcrossLevels(const NameOrder& byName) {
    // Only a name and the names it begins can clash, and in name order those follow it at
    // once; the pairs are then told in file order, later level first.
    const auto nameOf = [this](size_t level) -> const std::string& {
        return levels_[level].record->name;
    };
    const std::vector<NamedLevel>& names = byName.levels;
    std::vector<std::pair<size_t, size_t>> clashes;
    for (size_t at = 0; at < names.size(); ++at) {
        for (size_t next = at + 1;
             next < names.size() && names[next].name.starts_with(names[at].name); ++next) {
            const auto [earlier, later] = std::minmax(names[at].level, names[next].level);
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

SingleDatabases::Records LevelContent::Records() const {
    SingleDatabases::Records records;
    records.reserve(levels_.size());
    for (const Level& level : levels_)
        records.push_back(level.record);
    return records;
}

void LevelContent::AddTemplate() {
    // Read now, every picture that can be had is added already.
    engine_.GetAssets().SetSpriteMaker(
        pictureSource_ ? PreviewSprites(engine_.GetAssets(), Records(), pictureSource_)
                       : engine::Assets::SpriteMaker());
    SingleDatabases::Records records = Records();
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
