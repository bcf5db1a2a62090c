#include "engine/content/MediaLoader.h"

#include <algorithm>
#include <vector>

#include "engine/content/ContentErrors.h"
#include "engine/content/ImageHeader.h"
#include "engine/content/JsonFields.h"
#include "engine/core/Assets.h"
#include "engine/platform/Platform.h"

namespace engine {

namespace {

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

const nlohmann::json* OptionalList(JsonFields& fields, const char* key) {
    const nlohmann::json* list = fields.Get(key);
    if (list && !list->is_array()) {
        fields.KeyError(key, "should be a list, not " + DescribeType(*list));
        return nullptr;
    }
    return list;
}

// "name" of an entry as a usable text, or "" after an error line.
std::string EntryName(const nlohmann::json& entry, ContentErrors& errors, const std::string& file,
                      const std::string& where) {
    if (!entry.is_object()) {
        errors.Add(file, where, "should be an object, not " + DescribeType(entry));
        return {};
    }
    const auto name = entry.find("name");
    if (name == entry.end() || !name->is_string() || name->get<std::string>().empty()) {
        errors.Add(file, where, "needs a \"name\" text");
        return {};
    }
    return name->get<std::string>();
}

}  // namespace

MediaLoader::MediaLoader(Platform& platform, Assets& assets, ContentErrors& errors,
                         ContentRoot& root, ShownName shownName)
    : platform_(platform),
      assets_(assets),
      errors_(errors),
      root_(root),
      shownName_(std::move(shownName)),
      imagesFile_(shownName_("images.json")) {}

void MediaLoader::LoadImages() {
    std::error_code code;
    if (!std::filesystem::exists(root_.Folder() / "images.json", code)) return;
    const auto document = ReadJsonFile(root_.Folder() / "images.json", imagesFile_, errors_);
    if (!document) return;
    if (!document->is_object()) {
        errors_.Add(imagesFile_, "", "should be an object, not " + DescribeType(*document));
        return;
    }
    JsonFields fields(*document, errors_, imagesFile_, "");
    const nlohmann::json* textures = OptionalList(fields, "textures");
    const nlohmann::json* sprites = OptionalList(fields, "sprites");
    fields.ReportUnknownKeys();
    for (size_t i = 0; textures && i < textures->size(); ++i)
        LoadTexture((*textures)[i], i + 1);

    std::set<std::string> cut;  // textures that sprites are cut from
    for (size_t i = 0; sprites && i < sprites->size(); ++i)
        LoadSprite((*sprites)[i], i + 1, cut);
    for (size_t i = 0; textures && i < textures->size(); ++i) {
        const nlohmann::json& entry = (*textures)[i];
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) continue;
        const std::string name = entry["name"].get<std::string>();
        auto texture = assets_.FindTexture(name);
        if (!texture || cut.contains(name) || assets_.FindSprite(name)) continue;
        // A texture nobody cuts sprites from is one sprite of its own name.
        const Rect whole{0, 0, static_cast<float>(texture->Width()),
                         static_cast<float>(texture->Height())};
        assets_.AddSprite(std::make_shared<const Sprite>(Sprite{name, texture, whole}));
    }
}

void MediaLoader::LoadTexture(const nlohmann::json& entry, size_t number) {
    const std::string name =
        EntryName(entry, errors_, imagesFile_, "texture " + std::to_string(number));
    if (name.empty()) return;
    JsonFields fields(entry, errors_, imagesFile_, "texture " + Quoted(name));
    fields.Get("name");
    std::string file;
    const bool hasFile = fields.Read("file", file);
    fields.ReportUnknownKeys();
    if (assets_.FindTexture(name)) {
        fields.Error("another texture has the same name");
        return;
    }
    if (!hasFile && !fields.Has("file")) fields.Error("needs a \"file\"");
    if (!hasFile) return;

    std::error_code code;
    const std::filesystem::path path = root_.Folder() / file;
    if (std::string problem = root_.PathProblem(file); !problem.empty()) {
        fields.Error("the file " + problem);
    } else if (!std::filesystem::is_regular_file(path, code)) {
        fields.Error("the file " + Quoted(file) + " is missing");
    } else if (auto texture = ReadTexture(platform_, path, name)) {
        assets_.AddTexture(std::move(texture));
        return;
    } else {
        fields.Error("the file " + Quoted(file) + " cannot be read as a picture");
    }
    // The game goes on with one white pixel in its place.
    auto placeholder = std::make_shared<Texture>(1, 1, name);
    placeholder->SetPixel(0, 0, 0xffffffffu);
    assets_.AddTexture(std::move(placeholder));
    placeholders_.insert(name);
}

std::shared_ptr<Texture> MediaLoader::ReadTexture(Platform& platform,
                                                  const std::filesystem::path& file,
                                                  const std::string& name) {
    // A PNG's size is in its header, so its pixels wait until something shows it: decoding every
    // level's pictures at start cost most of the start-up time and memory. A file whose header
    // is refused is never handed to a decoder: a small file may declare gigabytes of pixels.
    const std::optional<ImageHeader> header = ImageHeader::ReadPng(file);
    if (!header) return nullptr;
    // The engine's platform outlives the textures it loads: the engine holds it for its
    // whole life, and a frame drawn after the engine is gone is drawn by the platform.
    Platform* decoder = &platform;
    const int width = header->width, height = header->height;
    return Texture::Deferred(width, height, name, [decoder, file, width, height] {
        std::optional<Texture> image = decoder->LoadImage(file);
        // Without a decoder, or for a body that cannot be decoded, the picture stays blank.
        if (!image || image->Width() != width || image->Height() != height) {
            return std::vector<uint32_t>();
        }
        return image->TakePixels();
    });
}

void MediaLoader::LoadSprite(const nlohmann::json& entry, size_t number,
                             std::set<std::string>& cut) {
    const std::string name =
        EntryName(entry, errors_, imagesFile_, "sprite " + std::to_string(number));
    if (name.empty()) return;
    JsonFields fields(entry, errors_, imagesFile_, "sprite " + Quoted(name));
    fields.Get("name");
    std::string textureName;
    const bool hasTexture = fields.Read("texture", textureName);
    Rect rect;
    const bool hasRect = fields.ReadRect("rect", rect);
    const bool badRect = fields.Has("rect") && !hasRect;
    fields.ReportUnknownKeys();
    if (!hasTexture) {
        if (!fields.Has("texture")) fields.Error("needs a \"texture\"");
        return;
    }
    cut.insert(textureName);
    auto texture = assets_.FindTexture(textureName);
    if (!texture) {
        fields.Error("unknown texture " + Quoted(textureName));
        return;
    }
    if (assets_.FindSprite(name)) {
        fields.Error("another sprite has the same name");
        return;
    }
    const float width = static_cast<float>(texture->Width());
    const float height = static_cast<float>(texture->Height());
    if (!hasRect) rect = {0, 0, width, height};
    if (badRect) return;
    if (rect.width <= 0 || rect.height <= 0) {
        fields.KeyError("rect", "should have a width and height above 0");
        return;
    }
    if (!placeholders_.contains(textureName) &&
        (rect.x < 0 || rect.y < 0 || rect.x + rect.width > width ||
         rect.y + rect.height > height)) {
        fields.KeyError("rect", "goes outside the texture, which is " +
                                    std::to_string(texture->Width()) + " by " +
                                    std::to_string(texture->Height()) + " pixels");
        return;
    }
    assets_.AddSprite(std::make_shared<const Sprite>(Sprite{name, texture, rect}));
}

void MediaLoader::LoadSounds() {
    std::error_code code;
    const std::filesystem::path folder = root_.Folder() / "sounds";
    if (!std::filesystem::is_directory(folder, code)) return;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(folder, code), end; !code && it != end;
         it.increment(code)) {
        std::error_code fileCode;
        const std::string fileName = it->path().filename().string();
        if (it->is_regular_file(fileCode) && !fileName.starts_with(".")) {
            files.push_back(it->path());
        }
    }
    // Directory order differs between machines; the first of two same-named sounds must not.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        const std::string shown = shownName_(std::filesystem::path("sounds") / file.filename());
        const std::string name = file.stem().string();
        if (assets_.FindSound(name)) {
            errors_.Add(shown, "", "another sound is already named " + Quoted(name));
            continue;
        }
        const std::string relative = "sounds/" + file.filename().string();
        if (std::string problem = root_.PathProblem(relative); !problem.empty()) {
            errors_.Add(shown, "", std::move(problem));
            continue;
        }
        const int soundId = platform_.LoadSound(file);
        if (soundId < 0) {
            errors_.Add(shown, "", "cannot be read as a sound");
            continue;
        }
        assets_.AddSound(std::make_shared<const AudioClip>(AudioClip{name, soundId}));
    }
}

}  // namespace engine
