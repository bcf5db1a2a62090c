#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Makes `bytes` the whole content of `file`, a regular file: written to a fresh file beside it
// that nobody else can have opened or linked, then renamed over it, so a reader sees the old
// file or the new one and never half of one. Anything at that name that is not a regular file
// (a folder, a link, a pipe, a device) is refused and left as it is. "" when it went well, else
// one line naming the file and why it could not.
std::string WriteOutputFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace engine
