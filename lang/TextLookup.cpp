#include "lang/TextLookup.h"

#include "data/Keys.h"
#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"

namespace stillframe {

int CurrentLanguage() {
    const int language = engine::Engine::Current().Store().GetInt(Keys::kLanguage, 0);
    // The game only ever stores 0..8; anything else came from a hand-edited store, and English
    // beats indexing past the table.
    if (language < 0 || language >= kLanguageCount) return 0;
    return language;
}

const std::string& Localized(Text text) {
    static const std::string kNone;
    const int textNumber = static_cast<int>(text);
    if (textNumber < 0 || textNumber >= kTextCount) {
        engine::Engine::Current().GetLog().Error("There is no interface text " +
                                                 std::to_string(textNumber));
        return kNone;
    }
    return SharedTextTable()[static_cast<size_t>(CurrentLanguage())]
                            [static_cast<size_t>(textNumber)];
}

}  // namespace stillframe
