#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/base/Texture.h"
#include "engine/content/ContentRoot.h"

namespace engine {

class Assets;
class ContentErrors;
class Platform;

// Images and sounds of a content folder, through the platform's decoders:
//   images.json  {"textures": [{"name", "file"}], "sprites": [{"name", "texture", "rect"}]}
//   sounds/*     each file a sound named after the file without its last extension
class MediaLoader {
public:
    // Turns a path inside the content folder into the name shown in error lines.
    using ShownName = std::function<std::string(const std::filesystem::path&)>;

    // `root`, the content folder, is the caller's, so its links are followed once a start.
    MediaLoader(Platform& platform, Assets& assets, ContentErrors& errors, ContentRoot& root,
                ShownName shownName);

    // images.json is optional; without it there are no images.
    void LoadImages();
    // sounds/ is optional; files whose names start with "." are not sounds.
    void LoadSounds();

    // The file as a texture of that name, at the size its PNG header gives: decoded by the
    // platform when first shown or, where the platform has no decoder, blank. nullptr when the
    // file is not a whole PNG within ImageHeader::kMaxSide, and then nothing decodes it.
    static std::shared_ptr<Texture> ReadTexture(Platform& platform,
                                                const std::filesystem::path& file,
                                                const std::string& name);

private:
    void LoadTexture(const nlohmann::json& entry, size_t number);
    void LoadSprite(const nlohmann::json& entry, size_t number, std::set<std::string>& cut);

    Platform& platform_;
    Assets& assets_;
    ContentErrors& errors_;
    ContentRoot& root_;
    ShownName shownName_;
    std::string imagesFile_;
    // Textures standing in for missing or unreadable images: their size is not the image's, so
    // sprite rects are not checked against them.
    std::set<std::string> placeholders_;
};

}  // namespace engine
