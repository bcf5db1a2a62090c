#pragma once

#include <string>

#include "data/TextTable.h"

namespace stillframe {

// The language index stored under "numberLanguae", read afresh on every call so a screen built
// right after the language switch already speaks the new language. English until one is chosen.
int CurrentLanguage();

// The current language's text number textNumber (0..kTextCount-1; anything else is a fault
// of the game's own code: an error line and an empty text, never a crash).
const std::string& Text(const TextTable& table, int textNumber);

}  // namespace stillframe
