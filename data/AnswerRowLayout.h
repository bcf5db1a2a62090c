#pragma once

#include <optional>
#include <string_view>

#include "engine/base/Math.h"

namespace stillframe {

// Where the answer fields of a title stand, in world units: one row, or two for a long title,
// broken at the title's "/" or, without one, after its 13th character. The puzzle board places
// its fields by it and the content check asks it which rows leave the screen, so the two can
// never disagree.
class AnswerRowLayout {
public:
    static constexpr float kFieldStep = 0.325f;
    static constexpr float kFirstRowY = -0.57f;
    static constexpr float kSecondRowY = -0.87f;

    // A title of `length` characters whose first "/" is at character index `slash`, or -1.
    AnswerRowLayout(int length, int slash);

    // The centre of the field of the title's next character, taken in order; none for a space
    // or a "/", which get no field.
    std::optional<engine::Vec2> Next(std::string_view character);

private:
    bool hasSlash_;
    float secondRowX_ = 0;
    engine::Vec2 cursor_;
    int index_ = 0;
};

}  // namespace stillframe
