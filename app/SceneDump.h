#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>

#include "engine/base/Math.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace engine {
class Component;
class Engine;
class GameObject;
}  // namespace engine

namespace stillframe {

// The whole scene as JSON, for scripts to check what a player would see: every object in tree
// order, hidden ones too, with the visible state of each component. Numbers are rounded so two
// dumps of the same moment diff cleanly.
class SceneDump {
public:
    // `sounds`: what was played since the previous dump, listed as the dump's "sounds".
    explicit SceneDump(engine::Engine& engine,
                       std::span<const engine::HeadlessPlatform::PlayedSound> sounds = {})
        : engine_(engine), sounds_(sounds) {}

    nlohmann::ordered_json ToJson() const;
    // Writes a regular file only, whole or not at all (engine::WriteOutputFile). "" when it went
    // well, else why it could not.
    std::string WriteTo(const std::filesystem::path& file) const;

    // Where a player would tap the object, in reference pixels: the centre of its enabled box
    // collider, else of its rect when it has a size; nothing when it has neither.
    static std::optional<engine::Vec2> TapPoint(engine::Engine& engine,
                                                const engine::GameObject& object);

private:
    nlohmann::ordered_json ObjectJson(const engine::GameObject& object) const;
    static nlohmann::ordered_json ComponentJson(const engine::Component& component);

    engine::Engine& engine_;
    std::span<const engine::HeadlessPlatform::PlayedSound> sounds_;
};

}  // namespace stillframe
