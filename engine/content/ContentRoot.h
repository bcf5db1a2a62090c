#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A content folder whose links are followed once, for a loader that checks every file its
// content names against it: following the whole path anew for each file cost a browser's file
// system, which looks up every part of a path again, more than reading the files.
class ContentRoot {
public:
    explicit ContentRoot(std::filesystem::path folder);

    const std::filesystem::path& Folder() const { return folder_; }
    // As ContentPathProblem below: why the file may not be opened, or "" when it lies inside. The
    // file itself is looked at every time, a link followed to its end; the folders on the way
    // are followed once, when a file in them is first checked. In the browser, whose content
    // folder holds no links, only the path's shape is checked.
    std::string PathProblem(std::string_view path);

private:
    // The folder inside the content folder, its links followed; nullopt when it cannot be.
    const std::filesystem::path* FollowedFolder(const std::filesystem::path& relative);
    bool Inside(const std::filesystem::path& followed) const;

    std::filesystem::path folder_;
    std::optional<std::filesystem::path> root_;  // nullopt when the folder cannot be followed
    std::map<std::filesystem::path, std::optional<std::filesystem::path>> folders_;
};

// Why a file that content names may not be opened: the path is empty or absolute, or it leads
// out of the content folder, by ".." or through a link that points elsewhere. "" when the file
// lies inside (whether it exists is for the reader to say). The rule level pictures follow.
std::string ContentPathProblem(const std::filesystem::path& folder, std::string_view path);
// The part of that told by the path alone, without a look at the folder: empty, absolute, or
// leading out by "..".
std::string ContentPathShapeProblem(std::string_view path);

}  // namespace engine
