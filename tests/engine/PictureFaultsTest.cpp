#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/LevelContent.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlImages.h"
#include "engine/store/KeyValueStore.h"
#include "tests/support/PngBytes.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = STILLFRAME_TEST_FIXTURES;

// The real decoder, counting the files it is handed.
class CountingDecoder : public ImageDecoder {
public:
    explicit CountingDecoder(Log& log) : images_(&log) {}
    std::optional<Texture> Decode(const fs::path& file) override {
        ++calls;
        return images_.Decode(file);
    }
    int calls = 0;

private:
    SdlImages images_;
};

class PictureFaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(base.empty());
        log.SetEcho(false);
        log.SetCapture(true);
    }

    bool AnErrorNames(const std::string& file) const {
        for (const std::string& line : log.Errors()) {
            if (line.find(file) != std::string::npos) return true;
        }
        return false;
    }

    Log log;
    CountingDecoder decoder{log};
    testing_support::TempFolder temp{"stillframe-pictures"};
    fs::path base = temp.Path();
};

// A file of a few bytes whose header declares 30000 × 30000 pixels (3.6 GB decoded) is refused
// by its header on every path a picture takes, and no decoder ever sees it, not even when
// something draws or reads the texture that stands in for it.
TEST_F(PictureFaultsTest, APictureBombIsRefusedByItsHeaderAndNeverDecoded) {
    const std::string bomb = testing_support::PngDeclaring(30000, 30000);
    struct Case {
        const char* what;
        const char* pack;
        const char* file;
        std::function<std::shared_ptr<Texture>(Engine&, const fs::path&)> load;
    };
    const Case cases[] = {
        {"an images.json texture", "content-basic", "images/tiles.png",
         [](Engine& engine, const fs::path& folder) {
             ContentLoader(engine, folder).Load();
             return engine.GetAssets().FindTexture("tiles");
         }},
        {"a level picture, when shown", "levels-pictures", "pictures/good.png",
         [](Engine& engine, const fs::path& folder) {
             stillframe::LevelContent(engine, folder).Load();
             return engine.GetAssets().FindTexture("pictures/good.png");
         }},
        {"a level picture, read at once", "levels-pictures", "pictures/preview.png",
         [](Engine& engine, const fs::path& folder) {
             stillframe::LevelContent(engine, folder, stillframe::LevelContent::Pictures::Now)
                 .Load();
             return engine.GetAssets().FindTexture("pictures/preview.png");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = base / c.what;
        fs::copy(kFixtures / c.pack, folder, fs::copy_options::recursive);
        testing_support::WriteBytes(folder / c.file, bomb);
        log.Clear();
        decoder.calls = 0;
        HeadlessPlatform platform;
        platform.SetImageDecoder(&decoder);
        Engine engine{platform, KeyValueStore::InMemory(log), log};
        if (const std::shared_ptr<Texture> texture = c.load(engine, folder)) {
            EXPECT_LE(texture->Pixels().size(), 1u);
        }
        EXPECT_TRUE(AnErrorNames(c.file)) << testing::PrintToString(log.Errors());
        EXPECT_EQ(decoder.calls, 0);
    }
}

}  // namespace
}  // namespace engine
