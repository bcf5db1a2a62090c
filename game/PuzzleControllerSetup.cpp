/*
 * Builds the puzzle board from the shared selection of level and picture. Awake takes the authored
 * templates and handles, hides the arrows at either end and calls BuildBoard, which finds the
 * level, picks title, alphabet and picture, splits the title into characters and scatters them
 * with random fillers over the tile pool. Later steps read members left by earlier ones, so their
 * order matters. Marks in the title count as filled before play starts, because the player gets no
 * tile for them.
 */
#include <iterator>

#include "data/Keys.h"
#include "data/Levels.h"
#include "engine/core/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/SpriteRenderer.h"
#include "engine/core/TextMesh.h"
#include "engine/store/KeyValueStore.h"
#include "game/PuzzleController.h"
#include "game/PuzzlePaths.h"
#include "lang/TextLookup.h"

namespace stillframe {

namespace {

constexpr int kRussian = 1;
// The next arrow is hidden from this picture on, whatever the level's length.
constexpr int kNextArrowHiddenFrom = 14;
// Fillers come from the fillerAlphabet_'s first 27 letters, whatever its length.
constexpr int kFillerChoices = 27;
// Four rows of six, so each tile takes a finger (48 dp on a 360-dp phone is 0.75 units) with
// room between them; the bottom row stays clear of the banner.
constexpr int kTilesPerRow = 6;
constexpr float kTileStepX = 0.9f;
// Centres a row on x = 0: -0.9 * 5 / 2 is -2.25, so the six columns run from -2.25 to 2.25.
constexpr float kTileStartX = -kTileStepX * (kTilesPerRow - 1) / 2;
constexpr float kTileRowsY[] = {-1.46f, -2.26f, -3.06f, -3.86f};
static_assert(std::size(kTileRowsY) * kTilesPerRow == PuzzleController::kPoolSize);
constexpr float kBoardZ = 45;

// A title's characters, each as its own string: a Cyrillic letter is two bytes but one tile.
std::vector<std::string> Characters(const std::string& title) {
    std::vector<std::string> characters;
    for (const char byte : title) {
        // UTF-8 continuation bytes have the top bits 10. For the bytes D0 B6 61, D0 opens a
        // string, B6 joins it and 61 opens the next, giving two characters. A continuation byte at
        // the very start has nothing to join and becomes a string of its own.
        const bool continuation = (static_cast<unsigned char>(byte) & 0xc0) == 0x80;
        if (continuation && !characters.empty()) {
            characters.back() += byte;
        } else {
            characters.emplace_back(1, byte);
        }
    }
    return characters;
}

}  // namespace

const engine::BehaviourClass& PuzzleController::Class() {
    // Built on the first call and shared from then on. The quoted names are what the methods are
    // bound under, so renaming a method here does not rename its action.
    static const engine::BehaviourClass kClass =
        engine::BehaviourClass::Of<PuzzleController>()
            .Action("ShowHintBalance", &PuzzleController::ShowHintBalance)
            .Action("NextPicture", &PuzzleController::NextPicture)
            .Action("PreviousPicture", &PuzzleController::PreviousPicture)
            .Action("NextLevel", &PuzzleController::NextLevel)
            .Action("SoundLightUp", &PuzzleController::SoundLightUp)
            .Action("SoundLightDown", &PuzzleController::SoundLightDown)
            .Action("SoundLightSwitch", &PuzzleController::SoundLightSwitch)
            .Action("GetFreeHints", &PuzzleController::GetFreeHints);
    return kClass;
}

void PuzzleController::Awake() {
    // Has to come first: the arrow handles are read just below, and BuildBoard copies from the
    // templates.
    TakeAuthoredFields();
    const int picture = Selection().picture;
    if (auto* previous = previousPictureButton_.Get(); previous && picture <= 0) {
        previous->SetActive(false);
    }
    if (auto* next = nextPictureButton_.Get(); next && picture >= kNextArrowHiddenFrom) {
        next->SetActive(false);
    }
    if (AdvertisingSdk* ads = Advertising()) {
        ads->SetRewardedVideoListener(this, LifetimeToken());
        ads->SetInterstitialListener(this, LifetimeToken());
        ads->SetMuteVideosIfCallsMuted(true);
    }
    BuildBoard();
}

void PuzzleController::TakeAuthoredFields() {
    letterTileTemplate_ = FieldTemplate("letterTile");
    answerFieldTemplate_ = FieldTemplate("answerField");
    confirmPopupTemplate_ = FieldTemplate("confirmPopup");
    winPopupTemplate_ = FieldTemplate("winPopup");
    rateUsPopupTemplate_ = FieldTemplate("rateUsPopup");
    hintsFlashTemplate_ = FieldTemplate("hintsFlash");
    nextPictureButton_ = FieldHandle("nextPictureButton");
    previousPictureButton_ = FieldHandle("previousPictureButton");
    nextAfterWin_ = FieldHandle("nextAfterWin");
    apostropheMark_ = FieldHandle("apostropheMark");
}

// FindScreenObjects sets level_, which HasTitle reads, and ShowPictureAndTitle sets title_ and
// fillerAlphabet_, which the split and the fillers need; calling these in another order would
// build from stale members.
void PuzzleController::BuildBoard() {
    FindScreenObjects();
    ShowPictureAndTitle();

    std::vector<std::string> characters;
    if (HasTitle()) characters = Characters(title_);
    const int n = static_cast<int>(characters.size());
    // All three lists are sized before any tile or field is made, so an index within the pool or
    // the title is valid even when the board stays empty; the handles are then simply unset.
    poolLetters_.assign(kPoolSize, "");
    letterTiles_.assign(kPoolSize, {});
    answerFields_.assign(characters.size(), {});
    titleCharacters_ = std::move(characters);

    if (n > kPoolSize) {
        const int levelWord = engine::Engine::Current().Store().GetInt(Keys::kTitleCounter);
        LogError("ERROR IN WORD: #" + std::to_string(levelWord + 1) +
                 ", THE WORD CAN'T CONTAIN MORE THAN 22 LETTERS");
    } else if (n > 0) {
        // Reads titleCharacters_, so it must follow the move above. An empty title skips all three
        // calls, while the balance, costs and progress below are shown in either case.
        FillLetterPool();
        FindTitleMarks();
        MakeAnswerFields();
    }
    ShowHintBalance();
    ShowHintCosts();
    CountOverallProgress();
}

void PuzzleController::FindScreenObjects() {
    // Emptied first, so a selection that names no database leaves no handle to an earlier level.
    level_ = {};
    if (LevelDatabase* database = Levels::Current().Find(Selection().level)) {
        level_ = database->HandleAs(database);
    }
    engine::GameObject* hints = Find("Canvas/TopBox/Hints");
    balanceText_ = hints ? hints->GetHandle() : engine::Handle<engine::GameObject>();
}

bool PuzzleController::HasTitle() const {
    const LevelDatabase* database = level_.Get();
    const int picture = Selection().picture;
    return database && picture >= 0 && static_cast<size_t>(picture) < database->Titles().size();
}

bool PuzzleController::PictureSolved() const {
    const LevelDatabase* database = level_.Get();
    const auto picture = static_cast<size_t>(Selection().picture);
    // HasTitle goes first: it rules out a missing database and a negative picture before either is
    // used. A solved list shorter than the titles counts as not solved.
    return HasTitle() && picture < database->Solved().size() && database->Solved()[picture];
}

void PuzzleController::ShowPictureAndTitle() {
    if (!HasTitle()) {
        // Only a faulty selection gets here (a level that names no database, a picture the
        // level does not have); the player gets an empty board and the way back.
        LogError("The puzzle has no title to show: level \"" + Selection().level + "\", picture " +
                 std::to_string(Selection().picture));
        title_.clear();
        for (const std::string_view hint : PuzzlePaths::kHintButtons)
            SetActive(hint, false);
        return;
    }
    const LevelDatabase& database = *level_.Get();
    const auto picture = static_cast<size_t>(Selection().picture);
    // Title and alphabet are chosen together, so the fillers are in the same script as the title.
    // A picture that has no Russian title falls back to the default title along with the Latin
    // alphabet, even when the language is Russian.
    if (CurrentLanguage() == kRussian && picture < database.RussianTitles().size()) {
        title_ = database.RussianTitles()[picture];
        fillerAlphabet_ = database.CyrillicAlphabet();
    } else {
        title_ = database.Titles()[picture];
        fillerAlphabet_ = database.LatinAlphabet();
    }
    engine::GameObject* shown = Find(PuzzlePaths::kPicture);
    auto* renderer = shown ? shown->GetComponent<engine::MeshRenderer>() : nullptr;
    const auto sprite =
        picture < database.Pictures().size() ? database.Pictures()[picture] : nullptr;
    // Drawn only with a picture: without one the authored card behind it shows, rather than a
    // blank quad in the renderer's colour.
    auto texture = TextureFromSprite(sprite);
    if (renderer) {
        // The texture is tested here before the next line moves it away; after the move it would
        // read as null and the picture would be switched off.
        renderer->SetEnabled(texture != nullptr);
        if (texture) renderer->material.mainTexture = std::move(texture);
    }

    // A solved picture is for looking at only: its mark is shown and the hint buttons go, and
    // MakeLetterTiles makes no tiles for it.
    if (PictureSolved()) {
        engine::GameObject* solved = Find(PuzzlePaths::kSolvedMark);
        if (auto* mark = solved ? solved->GetComponent<engine::SpriteRenderer>() : nullptr) {
            mark->SetEnabled(true);
        }
        SetActive("Canvas/PicsImage/StartPics", false);
        for (const std::string_view hint : PuzzlePaths::kHintButtons)
            SetActive(hint, false);
    }
}

std::shared_ptr<engine::Texture> PuzzleController::TextureFromSprite(
    const std::shared_ptr<const engine::Sprite>& sprite) {
    // Null is an ordinary result for the caller, which then switches the renderer off, so a
    // missing picture is logged but does not stop the board from being built.
    if (!sprite || !sprite->texture) {
        const int levelWord = engine::Engine::Current().Store().GetInt(Keys::kTitleCounter);
        LogError("WORD WITHOUT IMAGE: Word #" + std::to_string(levelWord));
        return nullptr;
    }
    const engine::Texture& sheet = *sprite->texture;
    // A whole picture is shown as it is, so its pixels wait until it is drawn.
    if (sprite->whole) return sprite->texture;
    const engine::Rect area = sprite->Area();
    if (area.width == static_cast<float>(sheet.Width())) return sprite->texture;
    const int width = static_cast<int>(area.width);
    const int height = static_cast<int>(area.height);
    // A sprite narrower than its sheet gets a texture of its own holding just its area, because
    // the renderer is given a whole texture and would otherwise show the neighbouring pictures
    // too.
    auto texture = std::make_shared<engine::Texture>(width, height, sprite->name);
    texture->SetPixels(
        0, 0, width, height,
        sheet.GetPixels(static_cast<int>(area.x), static_cast<int>(area.y), width, height));
    texture->Apply();
    return texture;
}

void PuzzleController::FillLetterPool() {
    // Spaces, slashes and apostrophes are placed as well, and FillEmptySlots then overwrites them.
    // For "AB CD" five slots are taken, the space's slot is refilled, and the pool ends with 4
    // title letters and 20 fillers. The title must go in first, or the fillers would leave it no
    // free slot.
    for (const std::string& character : titleCharacters_)
        PlaceInFreeSlot(character);
    FillEmptySlots();
    MakeLetterTiles();
}

void PuzzleController::PlaceInFreeSlot(const std::string& character) {
    engine::Random& random = engine::Engine::Current().GetRandom();
    // At most 24 characters reach here, so an empty slot is always left to find.
    while (true) {
        // Draws again until it hits an empty slot, which is what scatters the title over the pool;
        // a letter that occurs twice takes two slots.
        const auto slot = static_cast<size_t>(random.Range(0, kPoolSize));
        if (!poolLetters_[slot].empty()) continue;
        poolLetters_[slot] = character;
        return;
    }
}

void PuzzleController::FillEmptySlots() {
    engine::Random& random = engine::Engine::Current().GetRandom();
    for (std::string& slot : poolLetters_) {
        // Only real title letters are kept. Leaving a mark in place would put a tile on the board
        // that fits no field.
        if (!slot.empty() && slot != kSpace && slot != kSlash && slot != kApostrophe) continue;
        // With 33 letters only the first 27 can be drawn, as the choice runs from 0 to 26. With 10
        // letters a choice of 26 wraps to 6.
        const auto choice = static_cast<size_t>(random.Range(0, kFillerChoices));
        // Loaded alphabets have at least 27 letters; a shorter one repeats rather than overruns.
        slot = fillerAlphabet_.empty() ? std::string()
                                       : fillerAlphabet_[choice % fillerAlphabet_.size()];
    }
}

void PuzzleController::MakeLetterTiles() {
    // The handles in letterTiles_ stay unset in this case, so code that walks the pool has to cope
    // with slots that have no tile.
    if (PictureSolved()) return;
    if (TitleLength() <= kPoolSize && letterTileTemplate_) {
        engine::Vec3 position;
        for (int i = 0; i < kPoolSize; ++i) {
            // Every sixth tile starts a new row. Tile 6 is set to x -2.25, y -2.26, and the step
            // at the end of the loop body puts tile 7 at x -1.35 in the same row.
            if (i % kTilesPerRow == 0) {
                position = {kTileStartX, kTileRowsY[i / kTilesPerRow], kBoardZ};
            }
            engine::GameObject* tile = MakeCopy(letterTileTemplate_, position);
            const std::string& letter = poolLetters_[static_cast<size_t>(i)];
            // DispatchTaps knows a tile by "buttonLetter" in its name, so without this suffix its
            // taps would be ignored.
            tile->SetName(letter + "_buttonLetter");
            letterTiles_[static_cast<size_t>(i)] = tile->GetHandle();
            if (engine::TextMesh* text = LetterOf(tile)) text->text = letter;
            position.x += kTileStepX;
            if (auto* animation = tile->GetComponent<engine::Animation>()) {
                animation->Play("FadeIn");
            }
        }
    }
}

// Adds to filledCount_ without resetting it, so it is meant to run once per board. "IT'S A" has 6
// characters; the space and the apostrophe make the count 2, leaving 4 for the player.
void PuzzleController::FindTitleMarks() {
    for (int i = 0; i < TitleLength(); ++i) {
        const std::string& character = titleCharacters_[static_cast<size_t>(i)];
        // Only the first slash sets the line break and is counted.
        if (character == kSlash && !hasLineBreak_) {
            hasLineBreak_ = true;
            lineBreakIndex_ = i;
            ++filledCount_;
        }
        if (character == kSpace) ++filledCount_;
    }
    // Every mark's field is filled from the start, so each counts once, as a space does.
    for (int i = 0; i < TitleLength(); ++i) {
        if (titleCharacters_[static_cast<size_t>(i)] != kApostrophe) continue;
        // Keeps the position of the first apostrophe, though each one is counted.
        if (!hasApostrophe_) apostropheIndex_ = i;
        hasApostrophe_ = true;
        ++filledCount_;
    }
}

}  // namespace stillframe
