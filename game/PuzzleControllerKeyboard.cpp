#include <string>

#include "engine/core/BoxCollider2D.h"
#include "engine/core/Engine.h"
#include "game/PuzzleController.h"

namespace stillframe {

namespace {

// One UTF-8 character at a time from typed text.
std::string NextCharacter(const std::string& text, size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    std::string character = text.substr(at, length);
    at += length;
    return character;
}

// Tiles carry capitals; a desktop player types small letters as often as not. Latin and
// Cyrillic are the alphabets the tiles use.
std::string ToCapital(const std::string& character) {
    if (character.size() == 1 && character[0] >= 'a' && character[0] <= 'z') {
        return std::string(1, static_cast<char>(character[0] - 'a' + 'A'));
    }
    if (character.size() != 2) return character;
    const auto first = static_cast<unsigned char>(character[0]);
    const auto second = static_cast<unsigned char>(character[1]);
    const unsigned codePoint = ((first & 0x1Fu) << 6) | (second & 0x3Fu);
    unsigned capital = codePoint;
    if (codePoint >= 0x430 && codePoint <= 0x44F) capital = codePoint - 0x20;  // а..я
    if (codePoint == 0x451) capital = 0x401;                                   // ё
    if (capital == codePoint) return character;
    return {static_cast<char>(0xC0 | (capital >> 6)), static_cast<char>(0x80 | (capital & 0x3F))};
}

}  // namespace

// A desktop player's keys act as taps: a letter on the first tile in the pool that carries
// it, Backspace on the last filled field. Nothing else differs from tapping.
void PuzzleController::KeyboardPlay() {
    const engine::InputState& input = engine::Engine::Current().Input();
    const std::string typed = input.typedText;
    for (size_t at = 0; at < typed.size();) {
        const std::string letter = ToCapital(NextCharacter(typed, at));
        if (engine::GameObject* tile = TileInPoolWith(letter)) LetterTileTap(*tile);
    }
    if (input.backspacePressed) {
        if (engine::GameObject* field = LastFilledField()) AnswerFieldTap(*field);
    }
}

engine::GameObject* PuzzleController::TileInPoolWith(const std::string& letter) const {
    for (int slot = 0; slot < kPoolSize; ++slot) {
        engine::GameObject* tile = Tile(slot);
        const engine::BoxCollider2D* collider = ColliderOf(tile);
        if (!tile || !tile->ActiveInHierarchy() || !collider || !collider->Enabled()) continue;
        if (LetterText(tile) == letter) return tile;
    }
    return nullptr;
}

engine::GameObject* PuzzleController::LastFilledField() const {
    for (int i = TitleLength() - 1; i >= 0; --i) {
        engine::GameObject* field = Field(i);
        const engine::BoxCollider2D* collider = ColliderOf(field);
        // A revealed field cannot be tapped, so the key passes over it as a finger would.
        if (!field || !collider || !collider->Enabled()) continue;
        if (!LetterText(field).empty()) return field;
    }
    return nullptr;
}

}  // namespace stillframe
