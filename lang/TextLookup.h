#pragma once

#include <string>

#include "data/TextTable.h"

namespace stillframe {

// The language index stored under "numberLanguae", read afresh on every call so a screen built
// right after the language switch already speaks the new language. English until one is chosen.
int CurrentLanguage();

// The text in the current language, from the one shared table. A number outside the table can
// only come from a cast in the game's own code: an error line and an empty text, never a crash.
const std::string& Localized(Text text);

}  // namespace stillframe
