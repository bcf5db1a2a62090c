#include "engine/content/ClipReader.h"

#include <algorithm>

#include "engine/content/ContentErrors.h"
#include "engine/content/JsonFields.h"

namespace engine {

namespace {

constexpr const char* kPropertyNames =
    "position.x, position.y, position.z, scale.x, scale.y, scale.z, rotation.z, color.r, "
    "color.g, color.b, color.a, alpha, active";

}  // namespace

ClipReader::ClipReader(ContentErrors& errors, std::string file)
    : errors_(errors), file_(std::move(file)) {}

std::vector<AnimationClip> ClipReader::Read(const nlohmann::json& document) {
    std::vector<AnimationClip> clips;
    const nlohmann::json* list = TopLevelList(document, "clips", "clips", errors_, file_);
    if (!list) return clips;
    for (size_t i = 0; i < list->size(); ++i) {
        if (auto clip = ReadClip((*list)[i], i + 1)) clips.push_back(std::move(*clip));
    }
    return clips;
}

std::optional<AnimationClip> ClipReader::ReadClip(const nlohmann::json& entry, size_t number) {
    std::string where = "clip " + std::to_string(number);
    if (!entry.is_object()) {
        errors_.Add(file_, where, "should be an object, not " + DescribeType(entry));
        return std::nullopt;
    }
    const auto name = entry.find("name");
    if (name == entry.end() || !name->is_string() || name->get<std::string>().empty()) {
        errors_.Add(file_, where, "needs a \"name\" text");
        return std::nullopt;
    }
    AnimationClip clip;
    clip.name = name->get<std::string>();
    where = "clip \"" + clip.name + "\"";
    JsonFields fields(entry, errors_, file_, where);
    fields.Get("name");
    const bool hasLength = fields.Read("length", clip.length, 0);
    fields.Read("loop", clip.loop);
    if (const nlohmann::json* tracks = fields.Get("tracks")) {
        if (!tracks->is_array()) {
            fields.KeyError("tracks", "should be a list of tracks, not " + DescribeType(*tracks));
        } else {
            for (size_t i = 0; i < tracks->size(); ++i) {
                auto track = ReadTrack((*tracks)[i], where + ", track " + std::to_string(i + 1));
                if (track) clip.tracks.push_back(std::move(*track));
            }
        }
    }
    fields.ReportUnknownKeys();
    if (!hasLength) {
        // Without a length the clip lasts until its last key.
        for (const ClipTrack& track : clip.tracks) {
            clip.length = std::max(clip.length, track.keys.back().time);
        }
    }
    if (clip.loop && clip.length <= 0) {
        // It would play forever and never let the game sit idle.
        fields.Error("a looping clip needs a length above 0");
        clip.loop = false;
    }
    return clip;
}

std::optional<ClipTrack> ClipReader::ReadTrack(const nlohmann::json& entry,
                                               const std::string& where) {
    if (!entry.is_object()) {
        errors_.Add(file_, where, "should be an object, not " + DescribeType(entry));
        return std::nullopt;
    }
    JsonFields fields(entry, errors_, file_, where);
    ClipTrack track{"", ClipProperty::PositionX, {}};
    fields.Read("path", track.path);
    std::string property;
    bool good = fields.Read("property", property);
    if (!fields.Has("property")) {
        fields.Error("needs a \"property\", one of " + std::string(kPropertyNames));
    } else if (good && !ParseClipProperty(property, track.property)) {
        fields.Error("unknown property \"" + property + "\"; it should be one of " +
                     kPropertyNames);
        good = false;
    }
    good = ReadKeys(fields, track.keys) && good;
    fields.ReportUnknownKeys();
    if (!good) return std::nullopt;
    return track;
}

bool ClipReader::ReadKeys(JsonFields& fields, std::vector<Keyframe>& keys) {
    const nlohmann::json* list = fields.Get("keys");
    if (!list || !list->is_array() || list->empty()) {
        fields.Error("needs \"keys\": a list of [time, value] pairs");
        return false;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& key = (*list)[i];
        Keyframe frame{0, 0};
        if (!key.is_array() || key.size() != 2 || !ToFloat(key[0], frame.time) ||
            !ToFloat(key[1], frame.value) || frame.time < 0) {
            fields.Error("key " + std::to_string(i + 1) +
                         " should be [time, value]: two numbers, the time not below 0");
            return false;
        }
        keys.push_back(frame);
    }
    auto byTime = [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; };
    if (!std::is_sorted(keys.begin(), keys.end(), byTime)) {
        fields.Error("keys should be in order of time");
        std::stable_sort(keys.begin(), keys.end(), byTime);
    }
    return true;
}

}  // namespace engine
