/*
 * Sends each line to the console and to a kept list, as two independent switches decide, and reads
 * the list back by level.
 */
#include "engine/base/Log.h"

#include <cstdio>

namespace engine {

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}

void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    if (echo_) {
        std::FILE* stream = level == LogLevel::Error ? stderr : stdout;
        // The explicit length is needed because a string_view need not end in a zero byte.
        std::fprintf(stream, "%.*s\n", static_cast<int>(text.size()), text.data());
    }
    if (capture_) lines_.push_back({level, std::string(text)});
}

// Returns copies in the order logged, so they outlast a later Clear().
static std::vector<std::string> TextsOf(const std::vector<LogLine>& lines, LogLevel level) {
    std::vector<std::string> texts;
    for (const auto& line : lines) {
        if (line.level == level) texts.push_back(line.text);
    }
    return texts;
}

std::vector<std::string> Log::Infos() const {
    return TextsOf(lines_, LogLevel::Info);
}

std::vector<std::string> Log::Errors() const {
    return TextsOf(lines_, LogLevel::Error);
}

}  // namespace engine
