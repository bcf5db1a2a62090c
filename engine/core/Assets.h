#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/base/PictureCache.h"
#include "engine/base/Texture.h"
#include "engine/core/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Sprite.h"

namespace engine {

// A sound as the platform loaded it.
struct AudioClip {
    std::string name;
    int soundId = -1;
};

// Everything loaded from content by name: textures, sprites, sounds, clips and templates. It
// outlives screen loads; the pictures' decoded pixels are kept in its cache, bounded.
class Assets {
public:
    // A texture read from a file keeps its decoded pixels in Pictures().
    void AddTexture(std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> FindTexture(std::string_view name) const;
    void AddSprite(std::shared_ptr<const Sprite> sprite);
    // A sprite added already.
    std::shared_ptr<const Sprite> FindSprite(std::string_view name) const;
    // Makes, and adds, a sprite of a name that none is added under yet; null when it knows no
    // such name. Content of many pictures adds them when first asked for, not at load.
    using SpriteMaker = std::function<std::shared_ptr<const Sprite>(std::string_view name)>;
    void SetSpriteMaker(SpriteMaker maker) { spriteMaker_ = std::move(maker); }
    // A sprite added already, or else one the maker makes: what a layout names.
    std::shared_ptr<const Sprite> FindOrMakeSprite(std::string_view name) const;
    void AddSound(std::shared_ptr<const AudioClip> sound);
    std::shared_ptr<const AudioClip> FindSound(std::string_view name) const;
    const std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>>& Sounds() const {
        return sounds_;
    }
    void AddClip(AnimationClip clip);
    const AnimationClip* FindClip(std::string_view name) const;
    // Templates are detached trees: they are in no scene and nothing runs on them.
    void AddTemplate(std::unique_ptr<GameObject> root);
    const GameObject* FindTemplate(std::string_view name) const;
    GameObject* FindTemplate(std::string_view name);
    PictureCache& Pictures() { return *pictures_; }
    template <class Visit>
    void ForEachTexture(Visit visit) const {
        for (const auto& [name, texture] : textures_)
            visit(*texture);
    }

private:
    // Looked up by a view, without making a string of it.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>()(name);
        }
    };
    template <class T>
    using ByName = std::unordered_map<std::string, T, NameHash, std::equal_to<>>;

    // Hashed: content may hold tens of thousands of pictures, whose paths share long prefixes.
    ByName<std::shared_ptr<Texture>> textures_;
    ByName<std::shared_ptr<const Sprite>> sprites_;
    SpriteMaker spriteMaker_;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> sounds_;
    std::map<std::string, AnimationClip, std::less<>> clips_;
    std::map<std::string, std::unique_ptr<GameObject>, std::less<>> templates_;
    // Shared with the textures, which may outlive these assets in a frame still to be drawn.
    std::shared_ptr<PictureCache> pictures_ = std::make_shared<PictureCache>();
};

}  // namespace engine
