// Writes a content folder of generated levels for the whole-process levels benchmark
// (bench/process/levels.sh):
//
//   stillframe_generate_levels COUNT FOLDER
#include <cstdio>
#include <string>

#include "bench/GeneratedLevels.h"

int main(int argc, char** argv) {
    int count = 0;
    if (argc == 3) {
        try {
            count = std::stoi(argv[1]);
        } catch (const std::exception&) {
            count = 0;
        }
    }
    if (count < 1) {
        std::fprintf(stderr, "usage: stillframe_generate_levels COUNT FOLDER (COUNT from 1)\n");
        return 2;
    }
    const stillframe::GeneratedLevels levels(count, argv[2]);
    if (!levels.Ready()) {
        std::fprintf(stderr, "%s: the generated content cannot be written\n", argv[2]);
        return 1;
    }
    return 0;
}
