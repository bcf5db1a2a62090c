#include "engine/content/ContentRoot.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace engine {

namespace {

std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

std::string LeadsOut(std::string_view path) {
    return Quoted(path) + " leads out of the content folder; files must be inside it";
}

// Where the path ends up once every link on the way is followed; a path that does not exist
// yet is resolved as far as it does.
std::filesystem::path Followed(const std::filesystem::path& path, std::error_code& code) {
    std::filesystem::path resolved = std::filesystem::weakly_canonical(path, code);
    if (!resolved.has_filename()) resolved = resolved.parent_path();
    return resolved;
}

}  // namespace

ContentRoot::ContentRoot(std::filesystem::path folder) : folder_(std::move(folder)) {
#ifdef __EMSCRIPTEN__
    // In the browser the content folder is the package the page loaded into its memory, which
    // holds no links: a path's shape tells all there is (PathProblem), and following each one
    // cost the start more than reading the files.
    return;
#endif
    std::error_code code;
    std::filesystem::path followed = Followed(folder_, code);
    if (!code) root_ = std::move(followed);
}

bool ContentRoot::Inside(const std::filesystem::path& followed) const {
    return std::mismatch(root_->begin(), root_->end(), followed.begin(), followed.end()).first ==
           root_->end();
}

const std::filesystem::path* ContentRoot::FollowedFolder(const std::filesystem::path& relative) {
    auto [found, added] = folders_.try_emplace(relative);
    if (added) {
        std::error_code code;
        std::filesystem::path followed = Followed(*root_ / relative, code);
        if (!code) found->second = std::move(followed);
    }
    return found->second ? &*found->second : nullptr;
}

std::string ContentRoot::PathProblem(std::string_view path) {
    if (std::string shape = ContentPathShapeProblem(path); !shape.empty()) return shape;
#ifdef __EMSCRIPTEN__
    return {};
#endif
    if (!root_) return Quoted(path) + " cannot be followed";
    // Compared after links are followed, so a link inside the folder cannot reach a file that
    // does not ship with the content.
    const std::filesystem::path relative(path);
    const std::filesystem::path name = relative.filename();
    std::error_code code;
    std::filesystem::path target;
    if (name.empty() || name == "." || name == "..") {
        target = Followed(*root_ / relative, code);
    } else {
        const std::filesystem::path* folder = FollowedFolder(relative.parent_path());
        if (!folder) return Quoted(path) + " cannot be followed";
        target = *folder / name;
        // The folder is followed already: only the file itself may still be a link.
        // A missing file is for its reader to report, as a missing folder is.
        const std::filesystem::file_status status = std::filesystem::symlink_status(target, code);
        if (status.type() == std::filesystem::file_type::not_found) code.clear();
        if (!code && std::filesystem::is_symlink(status)) target = Followed(target, code);
    }
    if (code) return Quoted(path) + " cannot be followed";
    if (!Inside(target)) return LeadsOut(path);
    return {};
}

std::string ContentPathShapeProblem(std::string_view path) {
    if (path.empty()) return "names no file";
        // Only a leading '/' makes a root here; a path object is for systems with drive letters.
#ifdef _WIN32
    if (path.front() == '/' || std::filesystem::path(path).has_root_path()) {
#else
    if (path.front() == '/') {
#endif
        return Quoted(path) + " is an absolute path; give it from the content folder";
    }
    // Walked segment by segment, without building paths: thousands of pictures are checked at
    // every start.
    int depth = 0;
    for (size_t start = 0; start <= path.size();) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, end - start);
        if (segment == "..") {
            if (--depth < 0) return LeadsOut(path);
        } else if (!segment.empty() && segment != ".") {
            ++depth;
        }
        start = end + 1;
    }
    return {};
}

std::string ContentPathProblem(const std::filesystem::path& folder, std::string_view path) {
    return ContentRoot(folder).PathProblem(path);
}

}  // namespace engine
