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
    for (int i = 0; i < n; ++i) {
        const std::string& character = titleCharacters_[static_cast<size_t>(i)];
        if (character == kSlash && ++slashes >= 2) {
            LogError("YOU CAN'T HAVE MORE THAN 1 SLASH '/' IN THE WORD");
        }
        if (character == kApostrophe) {
            if (auto* mark = apostropheMark_.Get()) mark->SetActive(true);
        }
        const std::optional<engine::Vec2> at = row.Next(character);
        if (!at || !answerFieldTemplate_) continue;
        engine::GameObject* field = MakeCopy(answerFieldTemplate_, {at->x, at->y, kBoardZ});
        field->SetName(character + "_fieldAnswer");
        answerFields_[static_cast<size_t>(i)] = field->GetHandle();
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

}  // namespace stillframe
