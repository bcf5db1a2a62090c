#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/store/StoreFile.h"

// The store's files in the data folder as the file system sees them: companions, whether the
// game may write there, moving a bad file aside, and reading a file it may not write.
namespace engine::storefolder {

// prefs.sqlite with a suffix added: a companion, or a name to move it aside to.
std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix);
// Whether anything is there, a dangling symlink included.
bool Exists(const std::filesystem::path& path);
bool CanWriteIn(const std::filesystem::path& folder, std::string& error);
// SQLite would open a -wal beside the file, and rebuild its -shm, before it noticed that the
// file is not a database; looking at the header first leaves such a file and its companions
// exactly as they were. An empty file is new, not bad.
bool HasDatabaseHeader(const std::filesystem::path& file, std::string& why);
// Moves the file and its companions to the first prefs.sqlite.bad-N free for all of them, so
// an earlier bad file is never overwritten.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path& aside, std::string& error);

// A companion SQLite would open and follow that is not a plain file of the game's: a symlink
// planted beside the store, a fifo, a folder. That is a fault of the folder, not of the file,
// which stays where it is and is read without it. What is wrong, or empty when nothing is.
std::string ForeignCompanion(const std::filesystem::path& file);
// The file or its log that the game may read but not write: what is, or empty. Root passes
// access() whatever the mode bits say, so the store's read-write open asks SQLite as well.
std::string WriteProtected(const std::filesystem::path& file);
// Reads a file the game may not write through a copy in a private temporary folder, with its
// log applied there when withLog (the log being the game's own), so the original and its
// companions stay exactly as they are. How many rows it read, or -1 with the reason.
int ReadThroughCopy(const std::filesystem::path& file, bool withLog, StoreContents& contents,
                    std::string& error);

}  // namespace engine::storefolder
