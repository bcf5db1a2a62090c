#include "engine/core/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/CanvasGroup.h"
#include "engine/core/GameObject.h"
#include "engine/core/SpriteRenderer.h"
#include "engine/core/TextMesh.h"
#include "engine/core/UiImage.h"
#include "engine/core/UiText.h"

namespace engine {

namespace {

constexpr std::pair<const char*, ClipProperty> kProperties[] = {
    {"position.x", ClipProperty::PositionX}, {"position.y", ClipProperty::PositionY},
    {"position.z", ClipProperty::PositionZ}, {"scale.x", ClipProperty::ScaleX},
    {"scale.y", ClipProperty::ScaleY},       {"scale.z", ClipProperty::ScaleZ},
    {"rotation.z", ClipProperty::RotationZ}, {"color.r", ClipProperty::ColorR},
    {"color.g", ClipProperty::ColorG},       {"color.b", ClipProperty::ColorB},
    {"color.a", ClipProperty::ColorA},       {"alpha", ClipProperty::Alpha},
    {"active", ClipProperty::Active},
};

float ValueAt(const std::vector<Keyframe>& keys, float time, bool stepped) {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& after = *next;
    const Keyframe& before = *(next - 1);
    if (stepped || after.time <= before.time) return before.value;
    const float t = (time - before.time) / (after.time - before.time);
    return before.value + (after.value - before.value) * t;
}

Color* ColorOf(GameObject& target) {
    if (auto* image = target.GetComponent<UiImage>()) return &image->color;
    if (auto* text = target.GetComponent<UiText>()) return &text->color;
    if (auto* sprite = target.GetComponent<SpriteRenderer>()) return &sprite->color;
    if (auto* mesh = target.GetComponent<TextMesh>()) return &mesh->color;
    return nullptr;
}

void SetProperty(GameObject& target, ClipProperty property, float value) {
    Transform& t = target.transform;
    switch (property) {
        case ClipProperty::PositionX:
            t.localPosition.x = value;
            return;
        case ClipProperty::PositionY:
            t.localPosition.y = value;
            return;
        case ClipProperty::PositionZ:
            t.localPosition.z = value;
            return;
        case ClipProperty::ScaleX:
            t.localScale.x = value;
            return;
        case ClipProperty::ScaleY:
            t.localScale.y = value;
            return;
        case ClipProperty::ScaleZ:
            t.localScale.z = value;
            return;
        case ClipProperty::RotationZ:
            t.localRotation.z = value;
            return;
        case ClipProperty::Active:
            target.SetActive(value >= 0.5f);
            return;
        case ClipProperty::Alpha:
            if (auto* group = target.GetComponent<CanvasGroup>()) {
                group->alpha = value;
                return;
            }
            [[fallthrough]];
        default:
            break;
    }
    Color* color = ColorOf(target);
    if (!color) return;
    switch (property) {
        case ClipProperty::ColorR:
            color->r = value;
            break;
        case ClipProperty::ColorG:
            color->g = value;
            break;
        case ClipProperty::ColorB:
            color->b = value;
            break;
        default:
            color->a = value;
            break;
    }
}

}  // namespace

bool ParseClipProperty(const std::string& name, ClipProperty& property) {
    for (const auto& [text, value] : kProperties) {
        if (name == text) {
            property = value;
            return true;
        }
    }
    return false;
}

void AnimationClip::Apply(GameObject& animated, float time) const {
    const float at = loop && length > 0 ? std::fmod(time, length) : std::min(time, length);
    for (const ClipTrack& track : tracks) {
        GameObject* target = animated.Find(track.path);
        if (!target) continue;
        SetProperty(*target, track.property,
                    ValueAt(track.keys, at, track.property == ClipProperty::Active));
    }
}

}  // namespace engine
