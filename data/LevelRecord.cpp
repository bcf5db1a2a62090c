#include "data/LevelRecord.h"

namespace stillframe {

std::shared_ptr<const LevelRecord::Texts> LevelRecord::SharedLatinAlphabet() {
    static const auto kAlphabet = std::make_shared<const Texts>(BuiltInLatinAlphabet());
    return kAlphabet;
}

std::shared_ptr<const LevelRecord::Texts> LevelRecord::SharedCyrillicAlphabet() {
    static const auto kAlphabet = std::make_shared<const Texts>(BuiltInCyrillicAlphabet());
    return kAlphabet;
}

}  // namespace stillframe
