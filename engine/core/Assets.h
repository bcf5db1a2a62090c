#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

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
// outlives screen loads.
class Assets {
public:
    void AddTexture(std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> FindTexture(std::string_view name) const;
    void AddSprite(std::shared_ptr<const Sprite> sprite);
    std::shared_ptr<const Sprite> FindSprite(std::string_view name) const;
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
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> sounds_;
    std::map<std::string, AnimationClip, std::less<>> clips_;
    std::map<std::string, std::unique_ptr<GameObject>, std::less<>> templates_;
};

}  // namespace engine
