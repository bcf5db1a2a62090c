#pragma once

#include <string>
#include <vector>

namespace engine {

class Log;

// One authoring fault: the file, the thing inside it, and what is wrong, in the author's words.
struct ContentError {
    std::string file;     // "content/layouts/menu.json"
    std::string where;    // "object \"Canvas/PlayButton\"", or "" for the file as a whole
    std::string message;  // "unknown component type \"Buton\""

    // "content/layouts/menu.json: object \"Canvas/PlayButton\": unknown component type ..."
    std::string Line() const;
};

// The faults found while loading content, in the order found. Each also goes to the error log
// at once, so a running game shows it even though loading carries on.
class ContentErrors {
public:
    explicit ContentErrors(Log* log = nullptr) : log_(log) {}

    void Add(std::string file, std::string where, std::string message);
    const std::vector<ContentError>& Entries() const { return entries_; }
    std::vector<std::string> Lines() const;
    bool Empty() const { return entries_.empty(); }

private:
    Log* log_;
    std::vector<ContentError> entries_;
};

}  // namespace engine
