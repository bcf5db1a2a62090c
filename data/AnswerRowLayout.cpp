#include "data/AnswerRowLayout.h"

namespace stillframe {

namespace {

// Where a row of k fields starts, for k from 1 to 14: close to a row centred on x = 0, but
// authored by hand, so kept as written.
constexpr float kRowStart[] = {0,       -0.168f, -0.324f, -0.488f, -0.65f,  -0.82f,  -0.978f,
                               -1.144f, -1.304f, -1.468f, -1.63f,  -1.798f, -1.948f, -2.12f};
constexpr int kFirstRowTable = 14;
constexpr int kSecondRowTable = 13;
constexpr float kNoRowStart = 0.324f;
// A title without "/" breaks before its 14th character.
constexpr int kBreakWithoutSlash = 13;
constexpr std::string_view kSlash = "/";
constexpr std::string_view kSpace = " ";

// S(k) where the table has k up to `last`, the fixed 0.324 otherwise.
float RowStart(int k, int last) {
    return k >= 1 && k <= last ? kRowStart[k - 1] : kNoRowStart;
}

}  // namespace

AnswerRowLayout::AnswerRowLayout(int length, int slash) : hasSlash_(slash >= 0) {
    float fallback = kNoRowStart;
    if (hasSlash_) {
        secondRowX_ = RowStart(length - slash - 1, kSecondRowTable);
        fallback = RowStart(slash, kFirstRowTable) + kNoRowStart;
    }
    // A title with the apostrophe mark starts where it would without it, so its fields stay
    // centred wherever the mark stands.
    cursor_ = {length > kFirstRowTable ? fallback : RowStart(length, kFirstRowTable), kFirstRowY};
}

std::optional<engine::Vec2> AnswerRowLayout::Next(std::string_view character) {
    const int index = index_++;
    const bool slash = character == kSlash;
    // Every "/" starts the second row again, so the parts after a second one overlap it.
    if (slash || (index == kBreakWithoutSlash && !hasSlash_)) cursor_ = {secondRowX_, kSecondRowY};
    if (slash) return std::nullopt;
    const engine::Vec2 at = cursor_;
    cursor_.x += kFieldStep;
    if (character == kSpace) return std::nullopt;
    return at;
}

}  // namespace stillframe
