#pragma once

#include <stdio.h>
#include <sys/wait.h>

#include <string>

namespace testing_support {

// Runs a shell command line, appending what it printed on standard output to `output`; its
// exit code, or -1 when it did not exit by itself.
inline int RunCommand(const std::string& command, std::string& output) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the real program with these arguments (a shell's words), appending what it printed on
// either stream to `output`; its exit code, or -1 when it did not exit by itself.
inline int RunApp(const std::string& arguments, std::string& output) {
    return RunCommand(std::string(STILLFRAME_APP_BINARY) + " " + arguments + " 2>&1", output);
}

}  // namespace testing_support
