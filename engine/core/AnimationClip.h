#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;

// A property a clip can drive. Colour and alpha act on the first coloured part of the target
// (interface image or text, sprite, text mesh); alpha prefers a canvas group when there is one.
enum class ClipProperty {
    PositionX,
    PositionY,
    PositionZ,
    ScaleX,
    ScaleY,
    ScaleZ,
    RotationZ,
    ColorR,
    ColorG,
    ColorB,
    ColorA,
    Alpha,
    Active,
};

struct Keyframe {
    float time;
    float value;
};

// Keys of one property of one object below the animated one ("" is the object itself).
struct ClipTrack {
    std::string path;
    ClipProperty property;
    std::vector<Keyframe> keys;  // ascending time
};

struct AnimationClip {
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<ClipTrack> tracks;

    // Sets every track's value at time t (clamped to the clip, or wrapped when looping).
    void Apply(GameObject& animated, float time) const;
};

// "position.y" and the like; false when the name is none of them.
bool ParseClipProperty(const std::string& name, ClipProperty& property);

}  // namespace engine
