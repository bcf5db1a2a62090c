#include "engine/content/ContentErrors.h"

#include "engine/base/Log.h"

namespace engine {

std::string ContentError::Line() const {
    std::string line = file;
    if (!where.empty()) line += ": " + where;
    return line + ": " + message;
}

void ContentErrors::Add(std::string file, std::string where, std::string message) {
    entries_.push_back({std::move(file), std::move(where), std::move(message)});
    if (log_) log_->Error(entries_.back().Line());
}

std::vector<std::string> ContentErrors::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(entries_.size());
    for (const ContentError& entry : entries_)
        lines.push_back(entry.Line());
    return lines;
}

}  // namespace engine
