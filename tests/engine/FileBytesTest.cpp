#include "engine/base/FileBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "tests/support/TempFolder.h"

namespace engine {
namespace {

void Write(const std::filesystem::path& file, const std::string& bytes) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}

std::string Text(size_t size) {
    std::string text;
    for (size_t i = 0; i < size; ++i)
        text += static_cast<char>(i * 7 % 251);
    return text;
}

TEST(FileBytesTest, EveryByteComesOnceInOrderAcrossBlocks) {
    const testing_support::TempFolder temp("stillframe-bytes");
    // Empty, short, and either side of the 64 KB block and of two of them.
    for (const size_t size :
         {size_t{0}, size_t{1}, size_t{65535}, size_t{65536}, size_t{65537}, size_t{131073}}) {
        SCOPED_TRACE(size);
        const std::filesystem::path file = temp.Path() / "bytes";
        const std::string text = Text(size);
        Write(file, text);
        FileBytes bytes(file);
        ASSERT_TRUE(bytes.IsOpen());
        // Taken in pieces that do not divide a block.
        std::string read;
        for (std::string_view block = bytes.Unread(); !block.empty(); block = bytes.Unread()) {
            const size_t taken = std::min<size_t>(block.size(), 1000);
            read.append(block.substr(0, taken));
            bytes.Take(taken);
        }
        EXPECT_EQ(read, text);
        EXPECT_FALSE(bytes.Failed());
    }
}

TEST(FileBytesTest, TellsWhatCannotBeRead) {
    const testing_support::TempFolder temp("stillframe-bytes");
    EXPECT_FALSE(FileBytes(temp.Path() / "missing.json").IsOpen());
    // A folder opens on some systems but cannot be read: that is a failure, not an end.
    FileBytes folder(temp.Path());
    if (folder.IsOpen()) {
        EXPECT_TRUE(folder.Unread().empty());
        EXPECT_TRUE(folder.Failed());
    }
}

}  // namespace
}  // namespace engine
