#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AnimationClip.h"

namespace engine {

class ContentErrors;
class JsonFields;

// Animation clips from one clips/*.json file: {"clips": [CLIP, ...]}. A clip with a bad track
// keeps its good tracks; a clip without a name is left out.
class ClipReader {
public:
    ClipReader(ContentErrors& errors, std::string file);

    std::vector<AnimationClip> Read(const nlohmann::json& document);

private:
    std::optional<AnimationClip> ReadClip(const nlohmann::json& entry, size_t number);
    std::optional<ClipTrack> ReadTrack(const nlohmann::json& entry, const std::string& where);
    bool ReadKeys(JsonFields& fields, std::vector<Keyframe>& keys);

    ContentErrors& errors_;
    std::string file_;
};

}  // namespace engine
