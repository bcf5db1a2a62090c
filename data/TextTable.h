#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace stillframe {

// Rows are language indices, in the order of the stored "numberLanguae": 0 English, 1 Russian,
// 2 German, 3 French, 4 Italian, 5 Spanish, 6 Portuguese, 7 Dutch, 8 Turkish.
inline constexpr int kLanguageCount = 9;
// Columns are text numbers; screens name their fixed texts by these numbers.
inline constexpr int kTextCount = 33;

using TextTableView = std::array<std::array<std::string_view, kTextCount>, kLanguageCount>;
// The owned form a level database keeps as its texts.
using TextTable = std::array<std::array<std::string, kTextCount>, kLanguageCount>;

// Every interface text in every language, kept exactly as authored, typos included: changing
// one is a content decision, not a tidy-up. "\n" is a line break.
const TextTableView& BuiltInTexts();
TextTable MakeTextTable();
// One owned table for every reader that only reads it: each level database points here, so a
// thousand levels do not each build and copy their own.
const TextTable& SharedTextTable();

// Filler letters for the letter pool, one letter per entry. English has 27 entries with "N"
// at both 13 and 14, so "N" turns up twice as often; Russian has 32 without "Ё", with "Ы"
// ahead of "Ъ" and "Ь" so that the pool's first 27 entries skip the rare letters.
std::vector<std::string> BuiltInLatinAlphabet();
std::vector<std::string> BuiltInCyrillicAlphabet();

}  // namespace stillframe
