#include "app/SceneDump.h"

#include <cmath>

#include "engine/base/OutputFile.h"
#include "engine/core/Animation.h"
#include "engine/core/AudioSource.h"
#include "engine/core/BoxCollider2D.h"
#include "engine/core/Button.h"
#include "engine/core/CanvasGroup.h"
#include "engine/core/Engine.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/ParticleSystem.h"
#include "engine/core/SpriteRenderer.h"
#include "engine/core/TextMesh.h"
#include "engine/core/UiImage.h"
#include "engine/core/UiText.h"

namespace stillframe {

namespace {

using Json = nlohmann::ordered_json;

constexpr double kColorScale = 1e3;
constexpr double kPositionScale = 1e4;

// Adding zero turns a rounded -0 into 0, so a value hovering around zero doesn't flicker in
// diffs.
double Rounded(double value, double scale) {
    return std::round(value * scale) / scale + 0.0;
}

Json ColorJson(const engine::Color& color) {
    return Json::array({Rounded(color.r, kColorScale), Rounded(color.g, kColorScale),
                        Rounded(color.b, kColorScale), Rounded(color.a, kColorScale)});
}

Json Vec2Json(engine::Vec2 v) {
    return Json::array({Rounded(v.x, kPositionScale), Rounded(v.y, kPositionScale)});
}

Json Vec3Json(engine::Vec3 v) {
    return Json::array(
        {Rounded(v.x, kPositionScale), Rounded(v.y, kPositionScale), Rounded(v.z, kPositionScale)});
}

template <class SpritePtr>
Json NameOrNull(const SpritePtr& named) {
    return named ? Json(named->name) : Json(nullptr);
}

// "Canvas/Popup: PopupAnimation.Close", "ChangeScreen.Load(1)", "Hints.Use(\"letter\")".
std::string ActionText(const engine::ActionBinding& binding) {
    std::string text = binding.target.empty() ? "" : binding.target + ": ";
    text += binding.action;
    if (const int* number = std::get_if<int>(&binding.arg)) {
        text.append("(").append(std::to_string(*number)).append(")");
    } else if (const std::string* word = std::get_if<std::string>(&binding.arg)) {
        text.append("(\"").append(*word).append("\")");
    }
    return text;
}

void AddState(const engine::Component& component, Json& out) {
    using namespace engine;
    if (const auto* text = dynamic_cast<const UiText*>(&component)) {
        out["text"] = text->text;
        out["color"] = ColorJson(text->color);
    } else if (const auto* mesh = dynamic_cast<const TextMesh*>(&component)) {
        out["text"] = mesh->text;
        out["color"] = ColorJson(mesh->color);
    } else if (const auto* image = dynamic_cast<const UiImage*>(&component)) {
        out["color"] = ColorJson(image->color);
        out["sprite"] = NameOrNull(image->sprite);
    } else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(&component)) {
        out["color"] = ColorJson(sprite->color);
        out["sprite"] = NameOrNull(sprite->sprite);
    } else if (const auto* renderer = dynamic_cast<const MeshRenderer*>(&component)) {
        const auto& texture = renderer->material.mainTexture;
        out["texture"] = texture ? Json(texture->Name()) : Json(nullptr);
        out["color"] = ColorJson(renderer->material.color);
    } else if (const auto* button = dynamic_cast<const Button*>(&component)) {
        out["interactable"] = button->interactable;
        Json actions = Json::array();
        for (const ActionBinding& binding : button->onClick)
            actions.push_back(ActionText(binding));
        out["actions"] = std::move(actions);
    } else if (const auto* collider = dynamic_cast<const BoxCollider2D*>(&component)) {
        out["size"] = Vec2Json(collider->size);
    } else if (const auto* group = dynamic_cast<const CanvasGroup*>(&component)) {
        out["alpha"] = Rounded(group->alpha, kColorScale);
        out["interactable"] = group->interactable;
        out["blocksRaycasts"] = group->blocksRaycasts;
    } else if (const auto* animation = dynamic_cast<const Animation*>(&component)) {
        // The engine keeps the playing clip to itself; it is always one of the object's own.
        Json playing = nullptr;
        for (const std::string& clip : animation->clips) {
            if (animation->IsPlaying(clip)) playing = clip;
        }
        out["playing"] = std::move(playing);
    } else if (const auto* system = dynamic_cast<const ParticleSystem*>(&component)) {
        out["startColor"] = ColorJson(system->startColor);
        out["alive"] = system->IsAlive();
    } else if (const auto* audio = dynamic_cast<const AudioSource*>(&component)) {
        out["mute"] = audio->mute;
    }
}

}  // namespace

std::optional<engine::Vec2> SceneDump::TapPoint(engine::Engine& engine,
                                                const engine::GameObject& object) {
    engine::Vec2 world;
    const auto* collider = object.GetComponent<engine::BoxCollider2D>();
    if (collider && collider->Enabled()) {
        world = collider->WorldBounds().Center();
    } else if (object.transform.size.x != 0 || object.transform.size.y != 0) {
        world = object.WorldRect().Center();
    } else {
        return std::nullopt;
    }
    return engine.GetCamera().WorldToScreen({world.x, world.y, 0});
}

Json SceneDump::ComponentJson(const engine::Component& component) {
    Json out;
    out["type"] = std::string(component.TypeName());
    out["enabled"] = component.Enabled();
    AddState(component, out);
    return out;
}

Json SceneDump::ObjectJson(const engine::GameObject& object) const {
    Json out;
    out["path"] = object.Path();
    out["name"] = object.Name();
    out["tag"] = object.Tag();
    out["activeSelf"] = object.ActiveSelf();
    out["active"] = object.ActiveInHierarchy();
    out["position"] = Vec3Json(object.WorldPosition());
    if (auto point = TapPoint(engine_, object)) out["screen"] = Vec2Json(*point);
    Json components = Json::array();
    for (const auto& component : object.Components())
        components.push_back(ComponentJson(*component));
    out["components"] = std::move(components);
    return out;
}

Json SceneDump::ToJson() const {
    Json objects = Json::array();
    engine_.GetScene().ForEachObject(
        [&](engine::GameObject& object) { objects.push_back(ObjectJson(object)); });
    Json out;
    out["screen"] = engine_.CurrentScreen();
    // The reference screen the objects' "screen" points are in: 1080 wide, as high as its shape.
    out["referenceSize"] =
        Vec2Json({engine::Camera::kReferenceWidth, engine_.GetCamera().referenceHeight});
    out["frame"] = engine_.FrameCount();
    out["time"] = Rounded(engine_.Time(), kPositionScale);
    Json sounds = Json::array();
    for (const auto& sound : sounds_)
        sounds.push_back({{"name", sound.name}, {"volume", Rounded(sound.volume, kColorScale)}});
    out["sounds"] = std::move(sounds);
    out["objects"] = std::move(objects);
    return out;
}

std::string SceneDump::WriteTo(const std::filesystem::path& file) const {
    // Texts typed by a player may hold broken UTF-8; replacing it keeps the dump writable.
    const std::string text = ToJson().dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    return engine::WriteOutputFile(file, text);
}

}  // namespace stillframe
