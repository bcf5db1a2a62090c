#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The ordinary log and the error log. Lines go to the console unless silenced, and are kept
// for reading back while capture is on (tests turn it on; a long run keeps nothing).
class Log {
public:
    void Info(std::string_view text);
    void Error(std::string_view text);

    void SetEcho(bool echo) { echo_ = echo; }
    void SetCapture(bool capture) { capture_ = capture; }
    const std::vector<LogLine>& Lines() const { return lines_; }
    std::vector<std::string> Infos() const;
    std::vector<std::string> Errors() const;
    void Clear() { lines_.clear(); }

private:
    void Write(LogLevel level, std::string_view text);

    bool echo_ = true;
    bool capture_ = false;
    std::vector<LogLine> lines_;
};

}  // namespace engine
