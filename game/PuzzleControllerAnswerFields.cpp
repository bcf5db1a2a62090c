#include "data/AnswerRowLayout.h"
#include "engine/core/BoxCollider2D.h"
#include "engine/core/TextMesh.h"
#include "game/PuzzleController.h"

namespace stillframe {

namespace {

constexpr float kBoardZ = 45;

}  // namespace

void PuzzleController::MakeAnswerFields() {
    const int n = TitleLength();
    AnswerRowLayout row(n, hasLineBreak_ ? lineBreakIndex_ : -1);

    int slashes = 0;
    bool twoRows = false;
    for (int i = 0; i < n; ++i) {
        const std::string& character = titleCharacters_[static_cast<size_t>(i)];
        if (character == kSlash && ++slashes >= 2) {
            LogError("YOU CAN'T HAVE MORE THAN 1 SLASH '/' IN THE WORD");
        }
        const std::optional<engine::Vec2> at = row.Next(character);
        if (!at || !answerFieldTemplate_) continue;
        engine::GameObject* field = MakeCopy(answerFieldTemplate_, {at->x, at->y, kBoardZ});
        field->SetName(character + "_fieldAnswer");
        answerFields_[static_cast<size_t>(i)] = field->GetHandle();
        if (character == kApostrophe) ShowApostrophe(*field, i == apostropheIndex_);
        twoRows = twoRows || at->y == AnswerRowLayout::kSecondRowY;
    }
    // A field's tap box fills its slot and its row; two rows split the height between them so
    // that a finger on one never lands on the other.
    if (twoRows) {
        for (const auto& handle : answerFields_) {
            if (engine::BoxCollider2D* collider = ColliderOf(handle.Get()))
                collider->size.y = AnswerRowLayout::kFirstRowY - AnswerRowLayout::kSecondRowY;
        }
    }

    if (!PictureSolved()) return;
    for (int i = 0; i < n; ++i) {
        engine::GameObject* field = Field(i);
        if (!field) continue;
        if (engine::TextMesh* text = LetterOf(field))
            text->text = titleCharacters_[static_cast<size_t>(i)];
        if (engine::BoxCollider2D* collider = ColliderOf(field)) collider->SetEnabled(false);
    }
}

// The mark's field is filled from the start, so the row reads as the title, no tile finds it
// empty and a tap passes through it. The apostrophe sign draws the mark there: the field's own
// letter would show the backtick itself.
void PuzzleController::ShowApostrophe(engine::GameObject& field, bool first) {
    if (engine::TextMesh* letter = LetterOf(&field)) {
        letter->text = std::string(kApostrophe);
        letter->SetEnabled(false);
    }
    if (engine::BoxCollider2D* collider = ColliderOf(&field)) collider->SetEnabled(false);
    const engine::GameObject* authored = apostropheMark_.Get();
    if (!authored) return;
    const engine::Vec3 at = field.WorldPosition();
    const engine::Vec3 sign{at.x, at.y, authored->WorldPosition().z};
    // The layout has one sign; a title with more marks gets a copy for each further one.
    engine::GameObject* mark = first ? apostropheMark_.Get() : MakeCopy(authored, sign);
    mark->transform.localPosition = sign;
    mark->SetActive(true);
}

}  // namespace stillframe
