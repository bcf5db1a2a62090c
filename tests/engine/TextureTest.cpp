#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/base/Texture.h"

namespace {

using engine::PictureCache;
using engine::Texture;

// A 3 × 2 texture whose pixel (x, y) holds 10 × y + x + 1.
Texture Numbered() {
    return Texture(3, 2, std::vector<uint32_t>{1, 2, 3, 11, 12, 13});
}

// Blocks are copied row by row; whatever lies outside the texture reads clear and is dropped
// on writing, also when the block is given only in part.
TEST(TextureTest, BlocksAreClippedToTheTexture) {
    const struct {
        const char* what;
        int x, y, width, height;
        std::vector<uint32_t> read;
    } reads[] = {
        {"inside", 1, 0, 2, 2, {2, 3, 12, 13}},
        {"over the right and top edges", 2, 1, 2, 2, {13, 0, 0, 0}},
        {"over the left and bottom edges", -1, -1, 2, 2, {0, 0, 0, 1}},
        {"all outside", 5, 5, 1, 1, {0}},
        {"empty", 0, 0, 0, 3, {}},
    };
    const Texture texture = Numbered();
    for (const auto& c : reads) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(texture.GetPixels(c.x, c.y, c.width, c.height), c.read);
    }

    const struct {
        const char* what;
        int x, y, width, height;
        std::vector<uint32_t> block;
        std::vector<uint32_t> after;
    } writes[] = {
        {"inside", 1, 1, 2, 1, {7, 8}, {1, 2, 3, 11, 7, 8}},
        {"over the edges", 2, -1, 2, 2, {5, 6, 7, 8}, {1, 2, 7, 11, 12, 13}},
        {"a last row given in part", 0, 0, 2, 2, {5, 6, 7}, {5, 6, 3, 7, 12, 13}},
    };
    for (const auto& c : writes) {
        SCOPED_TRACE(c.what);
        Texture written = Numbered();
        written.SetPixels(c.x, c.y, c.width, c.height, c.block);
        EXPECT_EQ(written.Pixels(), c.after);
    }
}

// A deferred texture asks for its size and its pixels once each, when first needed, and a
// decoder that gives too few pixels leaves the rest clear.
TEST(TextureTest, ADeferredTextureIsMadeOnceOnFirstUse) {
    int measured = 0, decoded = 0;
    const auto texture = Texture::Deferred(
        "picture",
        [&] {
            ++measured;
            return Texture::Size{2, 2};
        },
        [&] {
            ++decoded;
            return std::vector<uint32_t>{9, 8, 7};
        });
    EXPECT_FALSE(texture->HasSize());
    EXPECT_EQ(texture->Name(), "picture");
    EXPECT_EQ(texture->Width(), 2);
    EXPECT_EQ(measured, 1);
    EXPECT_EQ(decoded, 0);
    EXPECT_EQ(texture->GetPixel(1, 1), 0u);
    EXPECT_EQ(texture->Pixels(), (std::vector<uint32_t>{9, 8, 7, 0}));
    EXPECT_EQ(texture->Height(), 2);
    EXPECT_TRUE(texture->HasPixels());
    EXPECT_EQ(measured, 1);
    EXPECT_EQ(decoded, 1);
}

// Drawn at half its size, a picture holds half its pixels each way, each the average of those it
// covers, where a clear pixel lends no colour; code that reads it gets it whole again, and once
// code writes to it, the cache can no longer let it go.
TEST(TextureTest, APictureDrawnSmallerHoldsFewerPixelsUntilCodeReadsIt) {
    int decoded = 0;
    const auto texture = Texture::Deferred(4, 2, "picture", [&] {
        ++decoded;
        return std::vector<uint32_t>{0xff0000ff, 0x00000000, 0x0000ffff, 0x0000ffff,
                                     0xff0000ff, 0x00000000, 0x0000ffff, 0x0000ffff};
    });
    auto cache = std::make_shared<PictureCache>();
    texture->UseCache(cache);
    EXPECT_EQ(texture->PixelsToDraw(2, 1), (std::vector<uint32_t>{0xff000080, 0x0000ffff}));
    EXPECT_EQ(texture->PixelWidth(), 2);
    EXPECT_EQ(texture->Width(), 4);
    EXPECT_EQ(cache->Bytes(), 8u);

    EXPECT_EQ(texture->GetPixel(2, 1), 0x0000ffffu);
    EXPECT_EQ(texture->PixelWidth(), 4);
    EXPECT_EQ(cache->Bytes(), 32u);
    EXPECT_EQ(decoded, 2);

    texture->SetPixel(0, 0, 0x123456ff);
    EXPECT_EQ(cache->Count(), 0u);
    cache->ReleaseAll();
    EXPECT_EQ(texture->GetPixel(0, 0), 0x123456ffu);
    EXPECT_EQ(decoded, 2);
}

}  // namespace
