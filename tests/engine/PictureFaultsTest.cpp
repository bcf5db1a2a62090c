#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/Behaviours.h"
#include "app/ContentValidation.h"
#include "data/LevelContent.h"
#include "data/LevelDatabase.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlImages.h"
#include "engine/store/KeyValueStore.h"
#include "tests/support/PngBytes.h"
#include "tests/support/RunApp.h"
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
             // Its sprite is made when a screen first asks the level for its pictures.
             const GameObject* level =
                 engine.GetScene()
                     .Instantiate(*engine.GetAssets().FindTemplate("Databases"))
                     .FindChild("Level_1_");
             level->GetComponent<stillframe::LevelDatabase>()->Pictures();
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

// What validate finds when it decodes everything with the game's own decoders: a file whose
// header is sound but whose pixels or samples cannot be decoded is one line, naming the file.
TEST_F(PictureFaultsTest, ValidateDecodesEveryPictureAndSoundAndNamesTheFile) {
    const fs::path pack = kFixtures / "levels-basic";
    const std::string picture = testing_support::ReadBytes(pack / "pictures/level01/02.png");
    const std::string wav = testing_support::ReadBytes(pack / "sounds/Use.wav");
    std::string mp3InWav = wav;
    mp3InWav[20] = 0x55;
    struct Case {
        const char* what;
        const char* file;
        std::string bytes;
        const char* problem;
    };
    const Case cases[] = {
        {"a level picture with damaged pixels", "pictures/level01/02.png",
         testing_support::WithCorruptPixels(picture), "cannot be decoded as a picture"},
        {"a preview with damaged pixels", "pictures/level02/preview.png",
         testing_support::WithCorruptPixels(
             testing_support::ReadBytes(pack / "pictures/level02/preview.png")),
         "cannot be decoded as a picture"},
        {"an images.json texture with damaged pixels", "images/tile.png",
         testing_support::WithCorruptPixels(picture), "cannot be decoded as a picture"},
        {"a picture whose pixels end early", "pictures/level01/03.png",
         testing_support::PngDeclaring(64, 64), "cannot be decoded as a picture"},
        {"a WAV in a format the game cannot play", "sounds/Use.wav", mp3InWav,
         "cannot be decoded as a sound"},
        {"a WAV cut short", "sounds/Win.wav", wav.substr(0, 50), "cannot be decoded as a sound"},
        {"a sound that is text", "sounds/Lose.wav", "not a sound", "cannot be decoded as a sound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = base / c.what / "content";
        fs::create_directories(folder.parent_path());
        fs::copy(pack, folder, fs::copy_options::recursive);
        if (std::string(c.file).starts_with("images/")) {
            std::ofstream(folder / "images.json")
                << R"({"textures": [{"name": "tile", "file": "images/tile.png"}]})";
        }
        testing_support::WriteBytes(folder / c.file, c.bytes);
        std::string output;
        EXPECT_EQ(testing_support::RunApp("validate --content '" + folder.string() + "'", output),
                  1);
        // The decoding library may add a line of its own; the faults are the lines naming files.
        std::vector<std::string> faults;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with("content/")) faults.push_back(line);
        }
        EXPECT_EQ(faults.size(), 1u) << output;
        if (faults.empty()) continue;
        const std::string& line = faults[0];
        EXPECT_TRUE(line.starts_with("content/" + std::string(c.file) + ": ")) << line;
        EXPECT_NE(line.find(c.problem), std::string::npos) << line;
    }
}

// In the game, a picture that cannot be decoded shows blank, and the error line names its file
// (not only the decoding library's words).
TEST_F(PictureFaultsTest, APictureThatCannotBeDecodedIsOneLineNamingItsFile) {
    const fs::path folder = base / "content";
    fs::copy(kFixtures / "levels-basic", folder, fs::copy_options::recursive);
    testing_support::WriteBytes(folder / "pictures/level01/01.png",
                                testing_support::WithCorruptPixels(testing_support::ReadBytes(
                                    folder / "pictures/level01/01.png")));
    HeadlessPlatform platform;
    platform.SetImageDecoder(&decoder);
    Engine engine{platform, KeyValueStore::InMemory(log), log};
    stillframe::LevelContent(engine, folder).Load();
    const GameObject* level = engine.GetScene()
                                  .Instantiate(*engine.GetAssets().FindTemplate("Databases"))
                                  .FindChild("Level_1_");
    level->GetComponent<stillframe::LevelDatabase>()->Pictures();
    const auto texture = engine.GetAssets().FindTexture("pictures/level01/01.png");
    ASSERT_TRUE(texture);
    log.Clear();
    const std::vector<uint32_t>& pixels = texture->PixelsToDraw(480, 320);
    EXPECT_TRUE(
        std::all_of(pixels.begin(), pixels.end(), [](uint32_t pixel) { return pixel == 0; }));
    ASSERT_EQ(log.Errors().size(), 1u) << testing::PrintToString(log.Errors());
    EXPECT_NE(log.Errors()[0].find("pictures/level01/01.png: cannot be decoded as a picture"),
              std::string::npos)
        << log.Errors()[0];
}

}  // namespace
}  // namespace engine
