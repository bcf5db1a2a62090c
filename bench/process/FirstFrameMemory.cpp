// Preloaded by bench/process/renderers.sh into the game and into bench/floor alike: when the
// program prints its "first frame drawn at" line, where its memory is at that moment goes to the
// file that FIRST_FRAME_MEMORY names, as "files private shared" kilobytes (RssFile, RssAnon and
// RssShmem of /proc/self/status). C calls only, so that it brings no C++ runtime of its own into
// the program it measures.
//
//   c++ -O2 -shared -fPIC -Wl,--as-needed -o first-frame-memory.so FirstFrameMemory.cpp
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

long Field(const char* status, const char* name) {
    const char* at = std::strstr(status, name);
    return at ? std::strtol(at + std::strlen(name), nullptr, 10) : -1;
}

void NoteIfFirstFrame(const char* format) {
    if (std::strncmp(format, "first frame drawn", 17) != 0) return;
    const char* out = std::getenv("FIRST_FRAME_MEMORY");
    std::FILE* in = std::fopen("/proc/self/status", "r");
    if (!out || !in) {
        if (in) std::fclose(in);
        return;
    }
    static char status[8192];
    const size_t length = std::fread(status, 1, sizeof status - 1, in);
    std::fclose(in);
    status[length] = '\0';
    if (std::FILE* file = std::fopen(out, "w")) {
        std::fprintf(file, "%ld %ld %ld\n", Field(status, "RssFile:"), Field(status, "RssAnon:"),
                     Field(status, "RssShmem:"));
        std::fclose(file);
    }
}

}  // namespace

// Both programs print the line with printf; a fortified build calls it __printf_chk.
extern "C" int printf(const char* format, ...) {
    NoteIfFirstFrame(format);
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vprintf(format, arguments);
    va_end(arguments);
    return written;
}

extern "C" int __printf_chk(int, const char* format, ...) {
    NoteIfFirstFrame(format);
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vprintf(format, arguments);
    va_end(arguments);
    return written;
}
