#include "engine/core/Assets.h"

namespace engine {

namespace {

template <class Map>
auto FindIn(const Map& map, std::string_view name) -> decltype(map.begin()->second.get()) {
    auto found = map.find(name);
    return found == map.end() ? nullptr : found->second.get();
}

}  // namespace

void Assets::AddTexture(std::shared_ptr<Texture> texture) {
    texture->UseCache(pictures_);
    textures_.insert_or_assign(texture->Name(), std::move(texture));
}

std::shared_ptr<Texture> Assets::FindTexture(std::string_view name) const {
    auto found = textures_.find(name);
    return found == textures_.end() ? nullptr : found->second;
}

void Assets::AddSprite(std::shared_ptr<const Sprite> sprite) {
    sprites_.insert_or_assign(sprite->name, std::move(sprite));
}

std::shared_ptr<const Sprite> Assets::FindSprite(std::string_view name) const {
    auto found = sprites_.find(name);
    return found == sprites_.end() ? nullptr : found->second;
}

std::shared_ptr<const Sprite> Assets::FindOrMakeSprite(std::string_view name) const {
    if (auto found = FindSprite(name)) return found;
    return spriteMaker_ ? spriteMaker_(name) : nullptr;
}

void Assets::AddSound(std::shared_ptr<const AudioClip> sound) {
    sounds_.insert_or_assign(sound->name, std::move(sound));
}

std::shared_ptr<const AudioClip> Assets::FindSound(std::string_view name) const {
    auto found = sounds_.find(name);
    return found == sounds_.end() ? nullptr : found->second;
}

void Assets::AddClip(AnimationClip clip) {
    std::string name = clip.name;
    clips_.insert_or_assign(std::move(name), std::move(clip));
}

const AnimationClip* Assets::FindClip(std::string_view name) const {
    auto found = clips_.find(name);
    return found == clips_.end() ? nullptr : &found->second;
}

void Assets::AddTemplate(std::unique_ptr<GameObject> root) {
    std::string name = root->Name();
    templates_.insert_or_assign(std::move(name), std::move(root));
}

const GameObject* Assets::FindTemplate(std::string_view name) const {
    return FindIn(templates_, name);
}

GameObject* Assets::FindTemplate(std::string_view name) {
    return FindIn(templates_, name);
}

}  // namespace engine
