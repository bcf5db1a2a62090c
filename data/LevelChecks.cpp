#include "data/LevelChecks.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/AnswerRowLayout.h"
#include "data/ControlCharacters.h"
#include "engine/base/Camera.h"
#include "engine/content/ContentReference.h"

namespace stillframe {

namespace LevelChecks {

namespace {

std::string Quoted(std::string_view text) {
    return '"' + ControlCharacters::Escaped(text) + '"';
}

// Half the camera's view from side to side, in world units: 9/16 of its height.
constexpr float kScreenEdge = engine::Camera{}.orthographicSize * engine::Camera::kReferenceWidth /
                              engine::Camera::kReferenceHeight;

bool IsLeadByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xc0) != 0x80;
}

// The marks stand for no tile: the backtick shows an apostrophe, "/" breaks the row.
bool OnlyMarks(std::string_view title) {
    return std::all_of(title.begin(), title.end(),
                       [](char c) { return c == '`' || c == '/' || c == ' '; });
}

// Which of the two rows of answer fields reach past the screen's sides, laid out exactly as the
// puzzle board lays them.
struct RowsOff {
    bool first = false;
    bool second = false;
};

RowsOff RowsPastTheEdge(std::string_view title, int characters, int slash) {
    AnswerRowLayout layout(characters, slash);
    RowsOff off;
    for (size_t start = 0; start < title.size();) {
        size_t end = start + 1;
        while (end < title.size() && !IsLeadByte(title[end]))
            ++end;
        const auto at = layout.Next(title.substr(start, end - start));
        start = end;
        // A field's cell is one step wide.
        if (!at || std::abs(at->x) + AnswerRowLayout::kFieldStep / 2 <= kScreenEdge) continue;
        (at->y == AnswerRowLayout::kFirstRowY ? off.first : off.second) = true;
    }
    return off;
}

std::string RowProblem(std::string_view title, size_t characters) {
    const size_t slashAt = title.find('/');
    const int slash = slashAt == std::string_view::npos
                          ? -1
                          : static_cast<int>(CountCharacters(title.substr(0, slashAt)));
    const RowsOff off = RowsPastTheEdge(title, static_cast<int>(characters), slash);
    if (!off.first && !off.second) return {};
    std::string rows = "its first row of answer fields runs";
    if (off.first && off.second) {
        rows = "its first and second rows of answer fields run";
    } else if (off.second) {
        rows = "its second row of answer fields runs";
    }
    std::string count, fix;
    if (slash < 0) {
        count = std::to_string(characters) + " characters and no \"/\"";
        fix = "put a \"/\" at a word break";
    } else if (off.first) {
        count = std::to_string(slash) + " characters before its \"/\"";
        fix = "put the \"/\" at an earlier word break";
    } else {
        count = std::to_string(characters - slash - 1) + " characters after its \"/\"";
        fix = "put the \"/\" at a later word break";
    }
    return Quoted(title) + " has " + count + ": " + rows + " past the screen's edge; " + fix;
}

}  // namespace

NumberRange RangeOf(std::string_view key) {
    for (const NumberRange& range : kNumberRanges) {
        if (range.key == key) return range;
    }
    return {key, 0, std::numeric_limits<int>::max()};
}

size_t CountCharacters(std::string_view utf8) {
    // The parser has already refused ill-formed UTF-8, so counting lead bytes is exact.
    return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), IsLeadByte));
}

std::string ControlCharacterProblem(std::string_view text) {
    const std::string found = ControlCharacters::First(text);
    if (found.empty()) return {};
    return Quoted(text) + " holds the control character " + found + ", which cannot be shown";
}

std::vector<std::string> TitleProblems(std::string_view title) {
    std::vector<std::string> problems;
    if (title.empty()) {
        problems.push_back("the title is empty");
        return problems;
    }
    if (std::string problem = ControlCharacterProblem(title); !problem.empty())
        problems.push_back(std::move(problem));
    const size_t characters = CountCharacters(title);
    if (characters > kMaxTitleCharacters) {
        problems.push_back(Quoted(title) + " has " + std::to_string(characters) +
                           " characters, at most " + std::to_string(kMaxTitleCharacters) + " fit");
    }
    // Only the first "/" breaks the answer row; the rest would show as gaps in it.
    const auto slashes = std::count(title.begin(), title.end(), '/');
    if (slashes > 1) {
        problems.push_back(Quoted(title) + " has " + std::to_string(slashes) +
                           " \"/\" line breaks, at most 1 fits");
    }
    if (OnlyMarks(title)) {
        problems.push_back(Quoted(title) + " has no letters to spell");
    } else if (characters <= kMaxTitleCharacters && slashes <= 1) {
        // A title already refused above would be told twice; its rows are never laid out as is.
        if (std::string row = RowProblem(title, characters); !row.empty())
            problems.push_back(std::move(row));
    }
    return problems;
}

std::string AlphabetProblem(const std::vector<std::string>& letters) {
    if (letters.size() < kPoolAlphabetLetters) {
        return "has " + std::to_string(letters.size()) + " letters; the letter pool draws from " +
               std::to_string(kPoolAlphabetLetters);
    }
    for (size_t i = 0; i < letters.size(); ++i) {
        if (CountCharacters(letters[i]) != 1) {
            return "entry " + std::to_string(i + 1) + ", " + Quoted(letters[i]) +
                   ", should be one letter";
        }
    }
    return {};
}

std::string PicturePathShapeProblem(const std::string& path) {
    return path.empty() ? "names no picture" : engine::ContentPathShapeProblem(path);
}

std::string PicturePathProblem(const std::filesystem::path& folder, const std::string& path) {
    return path.empty() ? "names no picture" : engine::ContentPathProblem(folder, path);
}

// Flag i of level A is stored under A + i, with i in decimal digits and no leading zero. For
// A != B, A + i == B + j needs one name to be a prefix of the other (equal lengths would make
// A == B); say B = A + R with R not empty. Then i = R + j, so R must be all digits, and since i
// is longer than one digit it may not start with "0". Conversely any such R clashes: A + (R + 2)
// is B + 2. A name ending in "_" is never the longer one (its R would end in "_"), so names in
// the "Level_1_" style never clash with each other.
std::string FlagKeyClash(std::string_view name, std::string_view other) {
    const std::string_view shorter = name.size() < other.size() ? name : other;
    const std::string_view longer = name.size() < other.size() ? other : name;
    if (shorter.size() == longer.size() || !longer.starts_with(shorter)) return {};
    const std::string_view rest = longer.substr(shorter.size());
    const bool digits =
        std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits || rest.front() == '0') return {};
    return Quoted(shorter) + " + " + Quoted(std::string(rest) + "2") + " is " + Quoted(longer) +
           " + \"2\"";
}

}  // namespace LevelChecks

}  // namespace stillframe
