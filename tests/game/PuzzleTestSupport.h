#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Behaviours.h"
#include "app/GameRun.h"
#include "app/SceneDump.h"
#include "data/Keys.h"
#include "data/LevelContent.h"
#include "data/LevelDatabase.h"
#include "data/StoredBoolArray.h"
#include "engine/base/Log.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/BoxCollider2D.h"
#include "engine/core/Button.h"
#include "engine/core/Engine.h"
#include "engine/core/TextMesh.h"
#include "engine/core/UiText.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/store/KeyValueStore.h"
#include "game/PuzzleController.h"
#include "screens/SelectionTile.h"
#include "services/AdvertisingSdk.h"
#include "tests/support/TempFolder.h"

namespace stillframe::puzzle_test {

namespace fs = std::filesystem;
using engine::GameObject;

inline const fs::path kFixtures = STILLFRAME_TEST_FIXTURES;
inline const fs::path kPuzzleLevels = kFixtures / "puzzle-levels";
inline const fs::path kShippedContent = STILLFRAME_CONTENT_DIR;

// A pack named `name` in `folder` of one level, "Level_1_", whose `count` titles are all "JAWS"
// with the fixture's first picture: for what only the number of titles decides.
inline fs::path WriteRepeatedTitlePack(const fs::path& folder, const std::string& name, int count) {
    const fs::path pack = folder / name;
    fs::create_directories(pack);
    fs::copy(kPuzzleLevels / "pictures", pack / "pictures", fs::copy_options::recursive);
    std::string titles, russian, images;
    for (int i = 0; i < count; ++i) {
        titles += std::string(i ? ", " : "") + "\"JAWS\"";
        russian += std::string(i ? ", " : "") + "\"ЧЕЛЮСТИ\"";
        images += std::string(i ? ", " : "") + "\"pictures/01.png\"";
    }
    std::ofstream(pack / "levels.json")
        << R"({"levels": [{"name": "Level_1_", "nameOfLevel": ["1","1","1","1","1","1","1","1","1"],
              "languagesName": ["En","Ru","De","Fr","It","Es","Pt","Nl","Tr"],
              "previewLevel": ["pictures/preview.png"], "words_List": [)"
        << titles << R"(], "language1": [)" << russian << R"(], "image": [)" << images << "]}]}";
    return pack;
}

// The game as a player meets it: the shipped screens, templates and clips, a fixture level
// pack, a real store file in a fresh folder, the headless platform at 1/60 s a frame. The main
// menu (screen 0) brings the level databases and the sound manager; the puzzle is screen 3.
class PuzzleTest : public ::testing::Test {
protected:
    PuzzleTest() {
        log.SetEcho(false);
        log.SetCapture(true);
        RegisterBehaviours();
    }
    ~PuzzleTest() override { Stop(); }

    // A run of the game with `settings`, in a fresh session: `prepare` writes the store before
    // the main menu reads it.
    void Start(const fs::path& levels = kPuzzleLevels,
               const std::function<void(engine::KeyValueStore&)>& prepare = {}) {
        Stop();
        run = std::make_unique<GameRun>(platform, engine::KeyValueStore::Open(folder, log), log,
                                        settings);
        game = &run->Engine();
        game->GetRandom().Seed(seed);
        engine::ContentLoader content(*game, kShippedContent);
        content.Load();
        LevelContent(*game, levels).Load();
        if (prepare) prepare(game->Store());
        ASSERT_TRUE(game->LoadScreenNow(0));
        game->RunFrame();
    }

    // Solved flags as the level databases read them at start.
    static void StoreSolved(engine::KeyValueStore& store, const std::string& level,
                            const std::vector<bool>& flags) {
        store.SetInt(Keys::FlagsWritten(level), 1);
        StoredBoolArray::Set(Keys::SolvedFlags(level), flags);
    }

    // The puzzle of that picture, as its tile opens it, started and one frame in.
    PuzzleController& Open(const std::string& level, int picture) {
        EXPECT_EQ(SelectionTile::Select(level, picture), "");
        EXPECT_TRUE(game->LoadScreenNow(3));
        game->RunFrame();
        return Controller();
    }

    void Stop() {
        game = nullptr;
        run.reset();
    }
    CurrentSelection& Selection() const { return run->Session().Selection(); }

    PuzzleController& Controller() const {
        GameObject* object = game->GetScene().Find("GameController");
        EXPECT_NE(object, nullptr);
        return *object->GetComponent<PuzzleController>();
    }

    // A tap where a player would touch the object, run through the frame's real hit tests.
    void Tap(const GameObject* object) {
        ASSERT_NE(object, nullptr);
        const auto point = SceneDump::TapPoint(*game, *object);
        ASSERT_TRUE(point) << object->Path();
        platform.QueueTap(*point);
        game->RunFrame();
    }
    void Tap(const std::string& path) { Tap(Find(path)); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            game->RunFrame();
    }

    GameObject* Find(const std::string& path) const { return game->GetScene().Find(path); }

    // The tiles in pool order, and the fields in title order (spaces and "/" have none).
    std::vector<GameObject*> Tiles() const {
        return game->GetScene().FindAllWithTag("LetterButton");
    }
    std::vector<GameObject*> Fields() const {
        return game->GetScene().FindAllWithTag("AnswerButton");
    }
    static bool Used(const GameObject* tile) {
        const auto* collider = tile->GetComponent<engine::BoxCollider2D>();
        return !collider->Enabled();
    }
    // The first tile still in the pool with that letter.
    GameObject* FreeTile(const std::string& letter) const {
        for (GameObject* tile : Tiles()) {
            if (tile->ActiveInHierarchy() && !Used(tile) && LetterOf(tile) == letter) return tile;
        }
        return nullptr;
    }
    // Taps the title's letters in order.
    void Spell(const std::vector<std::string>& letters) {
        for (const std::string& letter : letters) {
            GameObject* tile = FreeTile(letter);
            ASSERT_NE(tile, nullptr) << letter;
            Tap(tile);
        }
    }
    GameObject* AnyFreeTile() const {
        for (GameObject* tile : Tiles()) {
            if (tile->ActiveInHierarchy() && !Used(tile)) return tile;
        }
        return nullptr;
    }

    static std::string LetterOf(const GameObject* object) {
        const GameObject* letter = object ? object->FindChild("Letter") : nullptr;
        const auto* text = letter ? letter->GetComponent<engine::TextMesh>() : nullptr;
        return text ? text->text : "<none>";
    }
    std::vector<std::string> FieldLetters() const {
        std::vector<std::string> letters;
        for (const GameObject* field : Fields())
            letters.push_back(LetterOf(field));
        return letters;
    }
    std::string UiTextOf(const std::string& path) const {
        const GameObject* object = Find(path);
        const auto* text = object ? object->GetComponent<engine::UiText>() : nullptr;
        return text ? text->text : "<none>";
    }
    std::string TextMeshOf(const GameObject* object) const {
        const auto* text = object ? object->GetComponent<engine::TextMesh>() : nullptr;
        return text ? text->text : "<none>";
    }
    bool Interactable(const std::string& path) const {
        const GameObject* object = Find(path);
        return object && object->GetComponent<engine::Button>()->interactable;
    }
    bool ColliderOn(const std::string& path) const {
        const GameObject* object = Find(path);
        return object && object->GetComponent<engine::BoxCollider2D>()->Enabled();
    }

    int Balance() const { return game->Store().GetInt(Keys::kHintBalance); }
    void SetBalance(int balance) { game->Store().SetInt(Keys::kHintBalance, balance); }
    std::vector<bool> Solved(const std::string& level) const {
        return StoredBoolArray::Get(Keys::SolvedFlags(level));
    }

    // Sounds started since the last call.
    std::vector<std::string> Sounds() {
        std::vector<std::string> names;
        const auto& played = platform.PlayedSounds();
        for (size_t i = soundsSeen; i < played.size(); ++i)
            names.push_back(played[i].name);
        soundsSeen = played.size();
        return names;
    }
    static bool Has(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    uint64_t seed = 7;
    engine::Log log;
    engine::HeadlessPlatform platform;
    GameSettings settings;
    std::unique_ptr<GameRun> run;
    // The engine of the run.
    engine::Engine* game = nullptr;
    testing_support::TempFolder temp{"stillframe-puzzle"};
    fs::path folder = temp.Path();
    size_t soundsSeen = 0;
};

}  // namespace stillframe::puzzle_test
