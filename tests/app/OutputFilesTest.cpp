/*
 * Checks the files that script commands write, both when the target can be written and when it
 * must be refused. The first test prepares a target, notes the folder's names and the target's
 * type, plays a one-command script, and compares the folder, the exit code and the message with
 * what was there before. The second test runs the same commands where the disk is too small for
 * their output. Both go through the table kCommands, so a command added there is tried against
 * every target and on the full disk.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/RunApp.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Lists names only, without opening anything, so it can be used on a folder that holds a pipe,
// where opening for reading could block.
std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// What the scripts' `dump` and `shot` leave at the file they name, through the real program.
class OutputFilesTest : public ::testing::Test {
protected:
    // The command under test is the script's first line, so its errors are expected at
    // script.txt:1. The script and the store lie outside the case's own folder and do not show up
    // in its list of names.
    int Play(const std::string& line, std::string& output) {
        std::ofstream(folder_ / "script.txt") << line << "\nquit\n";
        return testing_support::RunApp("--headless --script " + (folder_ / "script.txt").string() +
                                           " --data-dir " + (folder_ / "data").string(),
                                       output);
    }

    testing_support::TempFolder temp_{"stillframe-output"};
    fs::path folder_ = temp_.Path();
};

struct Command {
    const char* name;
    const char* extension;
    const char* starts;  // how the written file begins
};
// The hex escape ends before the P, which is no hex digit, so the last text is the four bytes that
// open a PNG file.
const Command kCommands[] = {{"dump", ".json", "{"}, {"shot", ".png", "\x89PNG"}};

TEST_F(OutputFilesTest, OnlyARegularFileIsWrittenAndNothingElseIsFollowedOrReplaced) {
    const fs::path outside = folder_ / "outside.txt";
    struct Target {
        const char* what;
        // Puts something at the target's name (or beside it); false when this system cannot.
        std::function<bool(const fs::path& target)> make;
        const char* refusal;  // nullptr: the file is written
    };
    const Target targets[] = {
        {"a regular file is replaced",
         [](const fs::path& target) { return !!(std::ofstream(target) << "old"); }, nullptr},
        {"a missing file is created", [](const fs::path&) { return true; }, nullptr},
        {"links planted where a temporary file used to go are not followed",
         [&](const fs::path& target) {
             // For a target out.json these are out.json.tmp and out.json.partial. Both lead to the
             // outside file, so writing through either would change its text.
             return symlink(outside.c_str(), (target.string() + ".tmp").c_str()) == 0 &&
                    symlink(outside.c_str(), (target.string() + ".partial").c_str()) == 0;
         },
         nullptr},
        {"a named pipe", [](const fs::path& target) { return mkfifo(target.c_str(), 0644) == 0; },
         "it is a named pipe, not a regular file"},
        {"a device node like the null device",
         [](const fs::path& target) {
             // Making a device node normally needs root's rights. Without them this gives false
             // and the case is skipped.
             return mknod(target.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
         },
         "it is a character device, not a regular file"},
        {"a link to a file elsewhere",
         [&](const fs::path& target) { return symlink(outside.c_str(), target.c_str()) == 0; },
         "it is a symbolic link, not a regular file"},
        {"a folder", [](const fs::path& target) { return fs::create_directory(target); },
         "it is a folder, not a regular file"},
    };
    // The mask can only be read by setting it, so it is set to 0 and put back at once. The child
    // process inherits the restored value, which the permission check below relies on.
    const mode_t mask = umask(0);
    umask(mask);
    int number = 0;
    for (const Target& target : targets) {
        for (const Command& command : kCommands) {
            SCOPED_TRACE(std::string(target.what) + ", " + command.name);
            // Seven targets and two commands make case-1 to case-14. A folder for each keeps one
            // case's leftovers out of the next one's list of names.
            const fs::path place = folder_ / ("case-" + std::to_string(++number));
            fs::create_directory(place);
            const fs::path file = place / (std::string("out") + command.extension);
            // Written afresh for each case, so damage done by one case is not reported again by
            // the next.
            std::ofstream(outside) << "outside";
            if (!target.make(file)) {
                std::printf("skipped here: %s\n", target.what);
                continue;
            }
            // Taken after the target is made, so planted links and the target itself count as
            // present before the program runs.
            const std::set<std::string> before = Names(place);
            // symlink_status does not follow a link, so a link is seen as a link and not as the
            // file it leads to.
            const auto typeBefore = fs::symlink_status(file).type();

            std::string output;
            const int code = Play(std::string(command.name) + " " + file.string(), output);
            EXPECT_TRUE(Read(outside) == "outside") << "the file outside was written";
            std::set<std::string> expected = before;
            if (target.refusal) {
                EXPECT_EQ(code, 2) << output;
                EXPECT_NE(output.find("script.txt:1: cannot write \"" + file.string() +
                                      "\": " + target.refusal + "\n"),
                          std::string::npos)
                    << output;
                EXPECT_EQ(fs::symlink_status(file).type(), typeBefore);
            } else {
                EXPECT_EQ(code, 0) << output;
                struct stat written {};
                // lstat, unlike stat, would show a link left at this name as a link, and the
                // regular file check would then fail.
                EXPECT_EQ(lstat(file.c_str(), &written), 0);
                EXPECT_TRUE(S_ISREG(written.st_mode));
                // With a umask of 022 the file must have mode 0644, and with 077 it must have
                // 0600.
                EXPECT_EQ(written.st_mode & 0777, 0644 & ~mask);
                EXPECT_TRUE(Read(file).starts_with(command.starts));
                // The set ignores a name it already has, so this adds one only where the target
                // was missing before.
                expected.insert(file.filename().string());
            }
            // Nothing left beside it: no temporary file, nothing moved.
            EXPECT_EQ(Names(place), expected);
        }
    }
}

// Runs the program with the folder `full` on a file system of 8 KB of its own (a mount seen by
// that process alone); what it printed, then "left:" and what is in the folder afterwards.
// -1 when this system lets no such mount be made.
int PlayOnAFullDisk(const fs::path& full, const fs::path& script, const fs::path& data,
                    std::string& output) {
    // unshare gives the shell its own user and mount namespaces, in which it may mount as root.
    // The paths follow as $1 to $4: folder, program, script and data. The program's exit code is
    // saved before echo can overwrite it, and the folder is listed inside the shell because the
    // mount vanishes with it. The outermost redirection drops what unshare itself complains about.
    const std::string command =
        "unshare -rm sh -c 'mount -t tmpfs -o size=8k tmpfs \"$1\" 2>/dev/null || exit 99; "
        "\"$2\" --headless --script \"$3\" --data-dir \"$4\" 2>&1; code=$?; "
        "echo \"left:$(ls -A \"$1\")\"; exit $code' sh '" +
        full.string() + "' '" + STILLFRAME_APP_BINARY + "' '" + script.string() + "' '" +
        data.string() + "' 2>/dev/null";
    const int code = testing_support::RunCommand(command, output);
    return code == 99 ? -1 : code;
}

TEST_F(OutputFilesTest, AFullDiskIsOneLineAndStopsTheScript) {
    const fs::path full = folder_ / "full";
    fs::create_directory(full);
    for (const Command& command : kCommands) {
        SCOPED_TRACE(command.name);
        const fs::path file = full / (std::string("out") + command.extension);
        // The command is on the second line this time, so the message must name script.txt:2.
        std::ofstream(folder_ / "script.txt") << "wait 1\n"
                                              << command.name << " " << file.string() << "\nquit\n";
        std::string output;
        // The store's folder lies outside the small file system, so only the command's own file
        // can run out of space. Each command gets a new, empty mount. A file left behind would
        // make the last line read left:out.json instead of left: alone.
        const int code = PlayOnAFullDisk(full, folder_ / "script.txt", folder_ / "data", output);
        if (code == -1) GTEST_SKIP() << "no file system of our own can be mounted here";
        EXPECT_EQ(code, 2) << output;
        EXPECT_NE(output.find("script.txt:2: cannot write \"" + file.string() +
                              "\": No space left on device\n"),
                  std::string::npos)
            << output;
        // Neither a cut-off file nor its temporary stays behind.
        EXPECT_TRUE(output.ends_with("left:\n")) << output;
    }
}

}  // namespace
