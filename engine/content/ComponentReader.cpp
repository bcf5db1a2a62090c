#include "engine/content/ComponentReader.h"

#include <algorithm>
#include <utility>

#include "engine/content/ContentErrors.h"
#include "engine/content/JsonFields.h"
#include "engine/core/Anchor.h"
#include "engine/core/Animation.h"
#include "engine/core/Assets.h"
#include "engine/core/AudioSource.h"
#include "engine/core/BehaviourRegistry.h"
#include "engine/core/BoxCollider2D.h"
#include "engine/core/Button.h"
#include "engine/core/Canvas.h"
#include "engine/core/CanvasGroup.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/Modal.h"
#include "engine/core/ParticleSystem.h"
#include "engine/core/ScrollRect.h"
#include "engine/core/SpriteRenderer.h"
#include "engine/core/TextMesh.h"
#include "engine/core/UiImage.h"
#include "engine/core/UiText.h"

namespace engine {

namespace {

// Beyond these a typo (an extra zero or three) would cost memory or drawing time, not looks.
constexpr int kMaxBurstCount = 10000;
constexpr float kMaxFontSize = 1000;

}  // namespace

ComponentReader::ComponentReader(const Assets& assets, const BehaviourRegistry& registry,
                                 ContentErrors& errors, std::string file,
                                 std::vector<ContentReference>& references)
    : assets_(assets),
      registry_(registry),
      errors_(errors),
      file_(std::move(file)),
      references_(references) {}

ComponentReader::TypeReader ComponentReader::Find(std::string_view type) {
    static const std::pair<std::string_view, TypeReader> kReaders[] = {
        {"UiText", &ComponentReader::ReadUiText},
        {"UiImage", &ComponentReader::ReadUiImage},
        {"Button", &ComponentReader::ReadButton},
        {"TextMesh", &ComponentReader::ReadTextMesh},
        {"SpriteRenderer", &ComponentReader::ReadSpriteRenderer},
        {"MeshRenderer", &ComponentReader::ReadMeshRenderer},
        {"BoxCollider2D", &ComponentReader::ReadBoxCollider2D},
        {"Animation", &ComponentReader::ReadAnimation},
        {"ParticleSystem", &ComponentReader::ReadParticleSystem},
        {"CanvasGroup", &ComponentReader::ReadCanvasGroup},
        {"Modal", &ComponentReader::ReadModal},
        {"Canvas", &ComponentReader::ReadCanvas},
        {"Anchor", &ComponentReader::ReadAnchor},
        {"AudioSource", &ComponentReader::ReadAudioSource},
        {"ScrollRect", &ComponentReader::ReadScrollRect},
    };
    for (const auto& [name, reader] : kReaders) {
        if (name == type) return reader;
    }
    return nullptr;
}

void ComponentReader::Read(const nlohmann::json& entry, GameObject& object,
                           const std::string& where) {
    if (!entry.is_object()) {
        errors_.Add(file_, where, "a component should be an object, not " + DescribeType(entry));
        return;
    }
    const auto type = entry.find("type");
    if (type == entry.end() || !type->is_string()) {
        errors_.Add(file_, where, "a component needs a \"type\" text");
        return;
    }
    const std::string typeName = type->get<std::string>();
    const TypeReader reader = Find(typeName);
    if (!reader && !registry_.Find(typeName)) {
        errors_.Add(file_, where, "unknown component type \"" + typeName + "\"");
        return;
    }
    JsonFields fields(entry, errors_, file_, where + ", " + typeName);
    fields.Get("type");
    bool enabled = true;
    fields.Read("enabled", enabled);
    std::unique_ptr<Component> component =
        reader ? (this->*reader)(fields, object) : ReadBehaviour(typeName, fields, object);
    fields.ReportUnknownKeys();
    component->SetEnabled(enabled);
    object.Attach(std::move(component));
}

std::unique_ptr<Component> ComponentReader::ReadUiText(JsonFields& fields, GameObject&) {
    auto text = std::make_unique<engine::UiText>();
    fields.Read("text", text->text);
    fields.Read("color", text->color);
    fields.Read("fontSize", text->fontSize, 0, kMaxFontSize);
    fields.Read("minFontSize", text->minFontSize, 0, kMaxFontSize);
    std::string align;
    if (fields.Read("align", align)) {
        if (align == "left") {
            text->align = TextAlign::Left;
        } else if (align == "center") {
            text->align = TextAlign::Center;
        } else if (align == "right") {
            text->align = TextAlign::Right;
        } else {
            fields.KeyError("align",
                            "should be \"left\", \"center\" or \"right\", not \"" + align + "\"");
        }
    }
    return text;
}

std::unique_ptr<Component> ComponentReader::ReadUiImage(JsonFields& fields, GameObject&) {
    auto image = std::make_unique<engine::UiImage>();
    std::string sprite;
    if (fields.Read("sprite", sprite)) {
        image->sprite = assets_.FindOrMakeSprite(sprite);
        if (!image->sprite) fields.Error("unknown sprite \"" + sprite + "\"");
    }
    fields.Read("color", image->color);
    fields.Read("raycastTarget", image->raycastTarget);
    return image;
}

std::unique_ptr<Component> ComponentReader::ReadButton(JsonFields& fields, GameObject& object) {
    auto button = std::make_unique<engine::Button>();
    fields.Read("interactable", button->interactable);
    ReadBindings(fields, object, button->onClick);
    return button;
}

void ComponentReader::ReadBindings(JsonFields& fields, GameObject& object,
                                   std::vector<ActionBinding>& out) {
    const nlohmann::json* list = fields.Get("onClick");
    if (!list) return;
    if (!list->is_array()) {
        fields.KeyError("onClick", "should be a list of actions, not " + DescribeType(*list));
        return;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        const std::string where = fields.Where() + " onClick " + std::to_string(i + 1);
        if (!entry.is_object()) {
            errors_.Add(file_, where, "should be an object, not " + DescribeType(entry));
            continue;
        }
        JsonFields binding(entry, errors_, file_, where);
        ActionBinding action;
        binding.Read("target", action.target);
        const bool named = binding.Read("action", action.action);
        if (const nlohmann::json* arg = binding.Get("arg")) {
            int number = 0;
            if (arg->is_string()) {
                action.arg = arg->get<std::string>();
            } else if (ToInt(*arg, number)) {
                action.arg = number;
            } else {
                binding.KeyError("arg",
                                 "should be a whole number or a text, not " + DescribeType(*arg));
            }
        }
        binding.ReportUnknownKeys();
        if (!named) {
            if (!binding.Has("action")) binding.Error("needs an \"action\": \"Class.Method\"");
            continue;
        }
        // A binding no behaviour can take would be a dead button; say so now, not at the tap.
        std::string problem = registry_.CheckBinding(action);
        const BehaviourAction* known = registry_.FindAction(action.action);
        if (problem.empty() && known && known->arg == ActionArgKind::None &&
            !std::holds_alternative<std::monostate>(action.arg)) {
            problem = "the action \"" + action.action + "\" takes no \"arg\"";
        }
        if (problem.empty()) {
            Refer(ContentReference::Kind::ActionTarget, object, action.target, action.action,
                  where);
        } else {
            binding.Error(problem);
        }
        out.push_back(std::move(action));
    }
}

std::unique_ptr<Component> ComponentReader::ReadTextMesh(JsonFields& fields, GameObject&) {
    auto mesh = std::make_unique<engine::TextMesh>();
    fields.Read("text", mesh->text);
    fields.Read("color", mesh->color);
    fields.Read("characterSize", mesh->characterSize, 0);
    fields.Read("sortingOrder", mesh->sortingOrder);
    return mesh;
}

std::unique_ptr<Component> ComponentReader::ReadSpriteRenderer(JsonFields& fields, GameObject&) {
    auto renderer = std::make_unique<engine::SpriteRenderer>();
    std::string sprite;
    if (fields.Read("sprite", sprite)) {
        renderer->sprite = assets_.FindOrMakeSprite(sprite);
        if (!renderer->sprite) fields.Error("unknown sprite \"" + sprite + "\"");
    }
    fields.Read("color", renderer->color);
    // Sprites are sized by dividing by it.
    fields.Read("pixelsPerUnit", renderer->pixelsPerUnit, 0.001f);
    fields.Read("sortingOrder", renderer->sortingOrder);
    return renderer;
}

std::unique_ptr<Component> ComponentReader::ReadMeshRenderer(JsonFields& fields, GameObject&) {
    auto renderer = std::make_unique<engine::MeshRenderer>();
    std::string texture;
    if (fields.Read("texture", texture)) {
        renderer->material.mainTexture = assets_.FindTexture(texture);
        if (!renderer->material.mainTexture) fields.Error("unknown texture \"" + texture + "\"");
    }
    fields.Read("color", renderer->material.color);
    fields.Read("sortingOrder", renderer->sortingOrder);
    return renderer;
}

std::unique_ptr<Component> ComponentReader::ReadBoxCollider2D(JsonFields& fields, GameObject&) {
    auto collider = std::make_unique<engine::BoxCollider2D>();
    fields.Read("size", collider->size);
    fields.Read("offset", collider->offset);
    return collider;
}

std::unique_ptr<Component> ComponentReader::ReadAnimation(JsonFields& fields, GameObject& object) {
    auto animation = std::make_unique<engine::Animation>();
    fields.Read("clips", animation->clips);
    for (const std::string& name : animation->clips) {
        const AnimationClip* clip = assets_.FindClip(name);
        if (!clip) {
            fields.Error("unknown clip \"" + name + "\"");
            continue;
        }
        for (const ClipTrack& track : clip->tracks) {
            Refer(ContentReference::Kind::ClipTrack, object, track.path, name, fields.Where());
        }
    }
    if (fields.Read("playOnAwake", animation->playOnAwake) && !animation->playOnAwake.empty()) {
        const auto& clips = animation->clips;
        if (std::find(clips.begin(), clips.end(), animation->playOnAwake) == clips.end()) {
            fields.KeyError("playOnAwake", "names \"" + animation->playOnAwake +
                                               "\", which is not among its \"clips\"");
        }
    }
    return animation;
}

std::unique_ptr<Component> ComponentReader::ReadParticleSystem(JsonFields& fields, GameObject&) {
    auto system = std::make_unique<engine::ParticleSystem>();
    fields.Read("startColor", system->startColor);
    fields.Read("burstCount", system->burstCount, 0, kMaxBurstCount);
    fields.Read("startSpeed", system->startSpeed);
    fields.Read("startLifetime", system->startLifetime, 0);
    fields.Read("startSize", system->startSize, 0);
    fields.Read("gravity", system->gravity);
    fields.Read("playOnAwake", system->playOnAwake);
    fields.Read("loop", system->loop);
    return system;
}

std::unique_ptr<Component> ComponentReader::ReadCanvasGroup(JsonFields& fields, GameObject&) {
    auto group = std::make_unique<engine::CanvasGroup>();
    fields.Read("alpha", group->alpha, 0, 1);
    fields.Read("interactable", group->interactable);
    fields.Read("blocksRaycasts", group->blocksRaycasts);
    return group;
}

std::unique_ptr<Component> ComponentReader::ReadScrollRect(JsonFields&, GameObject&) {
    return std::make_unique<engine::ScrollRect>();
}

std::unique_ptr<Component> ComponentReader::ReadModal(JsonFields&, GameObject&) {
    return std::make_unique<engine::Modal>();
}

std::unique_ptr<Component> ComponentReader::ReadCanvas(JsonFields& fields, GameObject&) {
    auto canvas = std::make_unique<engine::Canvas>();
    fields.Read("sortingOrder", canvas->sortingOrder);
    fields.Read("overlay", canvas->overlay);
    return canvas;
}

std::unique_ptr<Component> ComponentReader::ReadAnchor(JsonFields& fields, GameObject&) {
    auto anchor = std::make_unique<engine::Anchor>();
    std::string edge;
    if (!fields.Has("edge")) {
        fields.Error("an anchor needs an \"edge\": \"top\", \"bottom\" or \"stretch\"");
    } else if (fields.Read("edge", edge) && !engine::Anchor::EdgeFromName(edge, anchor->edge)) {
        fields.KeyError("edge",
                        "should be \"top\", \"bottom\" or \"stretch\", not \"" + edge + "\"");
    }
    return anchor;
}

std::unique_ptr<Component> ComponentReader::ReadAudioSource(JsonFields& fields, GameObject&) {
    auto source = std::make_unique<engine::AudioSource>();
    std::string clip;
    if (fields.Read("clip", clip)) {
        source->clip = assets_.FindSound(clip);
        if (!source->clip) fields.Error("unknown sound \"" + clip + "\"");
    }
    fields.Read("mute", source->mute);
    fields.Read("volume", source->volume, 0, 1);
    return source;
}

std::unique_ptr<Component> ComponentReader::ReadBehaviour(const std::string& type,
                                                          JsonFields& fields, GameObject& object) {
    std::unique_ptr<engine::Behaviour> behaviour = registry_.Create(type);
    if (const nlohmann::json* values = fields.Get("fields")) {
        if (values->is_object()) {
            for (const auto& [name, value] : values->items()) {
                NoteFieldReferences(value, object, fields.Where() + " field \"" + name + "\"");
            }
            // Set before the object joins the scene, so the class's creation hook sees them.
            behaviour->SetFields(*values);
        } else {
            fields.KeyError("fields", "should be an object, not " + DescribeType(*values));
        }
    }
    return behaviour;
}

void ComponentReader::NoteFieldReferences(const nlohmann::json& value, GameObject& object,
                                          const std::string& where) {
    if (value.is_array()) {
        for (const nlohmann::json& item : value)
            NoteFieldReferences(item, object, where);
        return;
    }
    if (!value.is_object()) return;
    for (const char* key : {"object", "template"}) {
        const auto found = value.find(key);
        if (found == value.end()) continue;
        if (!found->is_string()) {
            errors_.Add(file_, where,
                        std::string("should be {\"") + key +
                            "\": " + (key[0] == 'o' ? "\"path\"}" : "\"name\"}") + ", with a text");
            continue;
        }
        Refer(key[0] == 'o' ? ContentReference::Kind::FieldObject
                            : ContentReference::Kind::FieldTemplate,
              object, found->get<std::string>(), "", where);
    }
}

void ComponentReader::Refer(ContentReference::Kind kind, const GameObject& from, std::string path,
                            std::string detail, std::string where) {
    references_.push_back({kind, &from, std::move(path), std::move(detail), std::move(where)});
}

}  // namespace engine
