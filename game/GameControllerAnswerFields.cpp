#include "engine/core/BoxCollider2D.h"
#include "engine/core/TextMesh.h"
#include "game/GameController.h"

namespace stillframe {

namespace {

// Where a line of k fields starts, for k from 1 to 14: close to a line centred on x = 0, but
// authored by hand, so kept as written.
constexpr float kRowStart[] = {0,       -0.168f, -0.324f, -0.488f, -0.65f,  -0.82f,  -0.978f,
                               -1.144f, -1.304f, -1.468f, -1.63f,  -1.798f, -1.948f, -2.12f};
constexpr float kNoRowStart = 0.324f;
constexpr float kFieldStep = 0.325f;
constexpr float kFirstLineY = -1.3f;
constexpr float kSecondLineY = -1.6f;
constexpr float kBoardZ = 45;
// A title without "/" breaks before its 14th character.
constexpr int kBreakWithoutSlash = 13;

// S(k) where the table has k up to `last`, the fixed 0.324 otherwise.
float RowStart(int k, int last) {
    return k >= 1 && k <= last ? kRowStart[k - 1] : kNoRowStart;
}

}  // namespace

void GameController::AnswerFields() {
    const int n = TitleLength();
    const int p = positionSlash;

    float second = 0;
    float fallback = kNoRowStart;
    if (slashFounded) {
        const float first = RowStart(p, 14);
        second = RowStart(n - p - 1, 13);
        fallback = first + kNoRowStart;
    }
    // A title with the apostrophe mark starts where it would without it, so its fields stay
    // centred wherever the mark stands.
    position = {RowStart(n, 14), kFirstLineY, kBoardZ};
    if (n > 14) position.x = fallback;

    int slashes = 0;
    for (int i = 0; i < n; ++i) {
        const std::string& character = separedWord[static_cast<size_t>(i)];
        if (character == kSlash) {
            position = {second, kSecondLineY, kBoardZ};
            if (++slashes >= 2) LogError("YOU CAN'T HAVE MORE THAN 1 SLASH '/' IN THE WORD");
        }
        if (character == kApostrophe) {
            if (auto* mark = apostropheSym.Get()) mark->SetActive(true);
        }
        if (i == kBreakWithoutSlash && !slashFounded) position = {second, kSecondLineY, kBoardZ};
        if (character == kSpace) {
            position.x += kFieldStep;
        } else if (character != kSlash && buttonAnswerPrefab) {
            engine::GameObject* field = MakeCopy(buttonAnswerPrefab, position);
            field->SetName(character + "_fieldAnswer");
            instanciedAnswerFields[static_cast<size_t>(i)] = field->GetHandle();
            position.x += kFieldStep;
        }
    }

    if (!PictureSolved()) return;
    for (int i = 0; i < n; ++i) {
        engine::GameObject* field = Field(i);
        if (!field) continue;
        if (engine::TextMesh* text = LetterOf(field))
            text->text = separedWord[static_cast<size_t>(i)];
        if (engine::BoxCollider2D* collider = ColliderOf(field)) collider->SetEnabled(false);
    }
}

}  // namespace stillframe
