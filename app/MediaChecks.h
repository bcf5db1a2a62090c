#pragma once

#include <filesystem>
#include <string>

namespace stillframe {

// Full checks of the files the game decodes, for `stillframe validate`: what is wrong, in
// words, or "" for a file the game can decode. Each reads the whole file but keeps little of it.

// A PNG whose header was found sound: every critical chunk's CRC, the palette its colour type
// needs, and its image data inflated to the end, with the byte count and every row's filter the
// header calls for.
std::string PngPixelsProblem(const std::filesystem::path& file);

// A sound: a WAV's format and sound data, or an Ogg Vorbis stream's first header.
std::string SoundProblem(const std::filesystem::path& file);

}  // namespace stillframe
