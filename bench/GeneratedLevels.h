#pragma once

#include <filesystem>

namespace stillframe {

// A content folder of any number of levels, for measuring how loading grows: the shipped images,
// screens, templates, clips, sounds and settings, and a levels.json of `levels` levels of 15
// titles (the shipped titles over again), each title and level tile with a tiny picture of its
// own. Written once into a temp folder, removed when this goes, or into a folder that stays.
class GeneratedLevels {
public:
    static constexpr int kTitlesPerLevel = 15;

    explicit GeneratedLevels(int levels);
    // Into `folder`, made if it is not there, and kept.
    GeneratedLevels(int levels, std::filesystem::path folder);
    ~GeneratedLevels();
    GeneratedLevels(const GeneratedLevels&) = delete;
    GeneratedLevels& operator=(const GeneratedLevels&) = delete;

    // Of each size one folder, written when first asked for and kept for the whole run.
    static const GeneratedLevels& Shared(int levels);

    // False when the folder could not be written.
    bool Ready() const { return ready_; }
    const std::filesystem::path& Folder() const { return folder_; }

private:
    void Write(int levels);

    std::filesystem::path folder_;
    bool kept_ = false;
    bool ready_ = false;
};

}  // namespace stillframe
