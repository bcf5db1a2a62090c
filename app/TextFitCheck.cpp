#include "app/TextFitCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "app/ContentPlaces.h"
#include "app/GameRun.h"
#include "app/ScriptRunner.h"
#include "app/Settings.h"
#include "data/Keys.h"
#include "data/Levels.h"
#include "data/StoredBoolArray.h"
#include "data/TextTable.h"
#include "engine/base/Log.h"
#include "engine/core/DrawListBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/UiText.h"
#include "engine/platform/TextMeasure.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/store/KeyValueStore.h"
#include "screens/Screen.h"
#include "screens/SelectionTile.h"
#include "services/UpdateNotice.h"

namespace stillframe {

namespace {

namespace fs = std::filesystem;
using engine::GameObject;

bool HoldsCentreOf(const engine::Rect& box, const engine::Rect& other) {
    const float x = other.x + other.width / 2, y = other.y + other.height / 2;
    return x >= box.x && x <= box.x + box.width && y >= box.y && y <= box.y + box.height;
}

bool Intersect(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

int PixelsOver(float amount) {
    return static_cast<int>(std::ceil(amount));
}

std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// Measures what is drawn at each stop of the tours and collects the faults, once per object
// and language.
class TextFitMeasurer {
public:
    TextFitMeasurer(const ContentPlaces& places, engine::TextMeasure& measure)
        : places_(places), measure_(measure) {}

    void SetLanguage(int language) { language_ = language; }

    // One line per fault, naming every language that shows it.
    void Finish(std::vector<std::string>& faults) const {
        for (const Fault& fault : found_) {
            std::string languages;
            if (fault.languages.size() == kLanguageNamesInEnglish.size()) {
                languages = "every language";
            } else {
                for (size_t i = 0; i < fault.languages.size(); ++i) {
                    if (i > 0) languages += i + 1 == fault.languages.size() ? " and " : ", ";
                    languages += kLanguageNamesInEnglish[fault.languages[i]];
                }
            }
            faults.push_back(fault.where + ", " + languages + ": " + fault.what);
        }
    }

    void MeasureScreen(engine::Engine& engine) {
        std::vector<const engine::Component*> sources;
        const engine::DrawList list =
            engine::DrawListBuilder().Build(engine.GetScene(), engine.GetCamera(), &sources);
        std::vector<Drawn> drawn;
        for (size_t i = 0; i < list.items.size(); ++i) {
            const engine::DrawItem& item = list.items[i];
            const auto* text = dynamic_cast<const engine::UiText*>(sources[i]);
            if (item.kind != engine::DrawKind::Text || !text || item.rect.width < 1) continue;
            const engine::TextFit& fit = FitOf(item);
            const ContentPlaces::Place place =
                places_.Of(text->Object(), engine.CurrentScreen(), engine.GetAssets());
            if (!fit.fits) ReportOverflow(place, item, fit);
            drawn.push_back({&text->Object(), place, item.rect, Block(item, fit)});
        }
        // Texts laid out side by side must not be drawn into each other; one laid over another
        // on purpose (a glyph on a disc) holds the other's centre in its box.
        for (size_t a = 0; a < drawn.size(); ++a) {
            for (size_t b = a + 1; b < drawn.size(); ++b) {
                const Drawn& first = drawn[a];
                const Drawn& second = drawn[b];
                if (first.object->Parent() != second.object->Parent() ||
                    HoldsCentreOf(first.box, second.box) || HoldsCentreOf(second.box, first.box) ||
                    !Intersect(first.block, second.block)) {
                    continue;
                }
                const float across = std::min(first.block.x + first.block.width,
                                              second.block.x + second.block.width) -
                                     std::max(first.block.x, second.block.x);
                const float down = std::min(first.block.y + first.block.height,
                                            second.block.y + second.block.height) -
                                   std::max(first.block.y, second.block.y);
                Report(first.place, "drawn " + std::to_string(PixelsOver(std::min(across, down))) +
                                        " px into " + second.place.path);
            }
        }
    }

private:
    struct Drawn {
        const GameObject* object;
        ContentPlaces::Place place;
        engine::Rect box;
        engine::Rect block;
    };

    const engine::TextFit& FitOf(const engine::DrawItem& item) {
        std::ostringstream key;
        key << item.rect.width << ' ' << item.rect.height << ' ' << item.fontSize << ' '
            << item.minFontSize << ' ' << item.lineHeight << ' ' << item.text;
        auto [found, added] = fits_.try_emplace(key.str());
        if (added) {
            const engine::TextRequest request = engine::TextRequest::Of(item);
            found->second = measure_.Fit(request);
        }
        return found->second;
    }

    // Where the lines land, as the renderer places them: their em boxes, without the blank the
    // font keeps above and below each line, which glyphs of neighbouring texts may share.
    static engine::Rect Block(const engine::DrawItem& item, const engine::TextFit& fit) {
        const engine::Rect& box = item.rect;
        const float x = item.align == 0   ? box.x
                        : item.align == 2 ? box.x + box.width - fit.width
                                          : box.x + (box.width - fit.width) / 2;
        const float blank = std::max(0.0f, fit.pitch - static_cast<float>(fit.fontSize)) / 2;
        const float height = std::max(0.0f, fit.height - 2 * blank);
        return {x, box.y + (box.height - height) / 2, fit.width, height};
    }

    void ReportOverflow(const ContentPlaces::Place& place, const engine::DrawItem& item,
                        const engine::TextFit& fit) {
        const int wider = PixelsOver(fit.width - std::ceil(item.rect.width));
        const int taller =
            item.rect.height >= 1 ? PixelsOver(fit.height - std::ceil(item.rect.height)) : 0;
        std::string how;
        if (wider > 0) how = std::to_string(wider) + " px too wide";
        if (taller > 0)
            how += (how.empty() ? "" : " and ") + std::to_string(taller) + " px too tall";
        if (how.empty()) how = "does not fit";
        Report(place, how + " at the smallest size (" + OneLine(item.text) + ")");
    }

    // Once per object and language, at the first stop that shows it.
    void Report(const ContentPlaces::Place& place, const std::string& what) {
        const std::string where = place.file + ": " + place.path;
        if (!reported_.insert(where + '\x1f' + std::to_string(language_)).second) return;
        const auto same = std::find_if(found_.begin(), found_.end(), [&](const Fault& fault) {
            return fault.where == where && fault.what == what;
        });
        if (same != found_.end()) {
            same->languages.push_back(language_);
        } else {
            found_.push_back({where, what, {language_}});
        }
    }

    struct Fault {
        std::string where;
        std::string what;
        std::vector<int> languages;
    };

    const ContentPlaces& places_;
    engine::TextMeasure& measure_;
    int language_ = 0;
    std::map<std::string, engine::TextFit> fits_;
    std::set<std::string> reported_;
    std::vector<Fault> found_;
};

// One run of the game from a prepared store: `prepare` sets the store before the first screen,
// `arrange` the scene once it is there; then the steps, one line at a time, so a step the
// content does not offer is skipped and the tour goes on. "fit" measures the screen.
struct Tour {
    std::function<void(engine::KeyValueStore&)> prepare;
    std::function<void(engine::Engine&)> arrange;
    std::string steps;
};

// Every level's titles solved but the first level's first picture, or only the first level's
// others: one solve then completes the level, or the whole game.
void SolveAllButOne(engine::Engine& engine, bool everyLevel) {
    const Levels levels(engine.GetScene());
    const LevelDatabase* first = levels.First();
    levels.ForEach([&](LevelDatabase& database) {
        if (!everyLevel && &database != first) return;
        std::vector<bool> solved(database.Titles().size(), true);
        if (&database == first && !solved.empty()) solved[0] = false;
        database.SetSolved(solved);
        StoredBoolArray::Set(Keys::SolvedFlags(database.Name()), solved);
    });
}

void ShowUpdateNotice(engine::Engine& engine) {
    for (const auto& root : engine.GetScene().Roots()) {
        for (UpdateNotice* notice : root->GetComponentsInChildren<UpdateNotice>())
            notice->ShowUpdatePopup();
    }
}

std::string FirstLevelName(engine::Engine& engine) {
    const LevelDatabase* first = Levels(engine.GetScene()).First();
    return first ? first->Name() : std::string();
}

constexpr std::string_view kMenuSteps = R"(wait 1
fit
tapobj MainMenu/Canvas/PopupGDPR/PanelGDPR/ChooseLangButton
wait 0.6
fit
tapobj MainMenu/Canvas/SettingsPopup/ResetButton
wait 0.8
fit
tapobj MainMenu/Canvas/SettingsPopup/AreYouSurePopup/AreYouSurePanel/NoButton
wait 0.8
tapobj MainMenu/Canvas/SettingsPopup/CreditsButton
wait 0.8
fit
tapobj MainMenu/Canvas/SettingsPopup/CreditsPopup/CreditsPanel/CloseButton
wait 0.8
tapobj MainMenu/Canvas/SettingsPopup/CloseButton
wait 0.6
tapobj MainMenu/Canvas/PopupGDPR/PanelGDPR/ButtonAccept
wait 0.8
fit
tapobj MainMenu/Canvas/ShopButton
wait 0.6
fit
tapobj MainMenu/Canvas/ShopPopup/CloseButton
wait 0.6
key back
wait 0.8
fit
)";

// From the level select to a solved picture, with each hint's question on the way.
constexpr std::string_view kLevelSteps = R"(screen 1
wait 0.5
fit
tapobj LevelSelect/Canvas/ScrollRect/LevelsContainer/LEVEL
wait 0.5
fit
tapobj PicsSelect/Canvas/ScrollRect/PicsContainer/0
wait 0.5
fit
tapobj Canvas/HintAddOneLetter
wait 0.3
fit
tapobj AreYouSurePopup(Clone)/NoButton
frames 2
tapobj Canvas/HintSolvePics
wait 0.3
fit
tapobj AreYouSurePopup(Clone)/YesButton
wait 1
fit
)";

// A solve that ends a level, or the game: the win popups, and the rate popup where it comes.
constexpr std::string_view kWinSteps = R"(select LEVEL 0
screen 3
wait 0.5
tapobj Canvas/HintSolvePics
frames 2
tapobj AreYouSurePopup(Clone)/YesButton
wait 1.5
fit
tapobj RateUsPopup(Clone)/NoRateButton
wait 0.5
fit
tapobj WinPopup(Clone)/ContinueLevelWinButton
wait 1
fit
screen 1
wait 0.5
fit
)";

std::string WithLevel(std::string_view steps, const std::string& level) {
    std::string text(steps);
    for (size_t at; (at = text.find("LEVEL")) != std::string::npos;)
        text.replace(at, 5, level);
    return text;
}

void Play(const fs::path& folder, const GameSettings& settings, int language, const Tour& tour,
          TextFitMeasurer& measurer) {
    engine::Log log;
    log.SetEcho(false);
    engine::HeadlessPlatform platform;
    auto store = engine::KeyValueStore::InMemory(log);
    store->SetInt(Keys::kLanguage, language);
    if (tour.prepare) tour.prepare(*store);
    GameRun run(platform, std::move(store), log, settings);
    engine::Engine& engine = run.Engine();
    if (!run.LoadContent(folder, folder) || !engine.LoadScreenNow(ScreenIndex(Screen::MainMenu))) {
        return;
    }
    // The levels, which arranging looks at.
    engine.FinishStartUpNow();
    if (tour.arrange) tour.arrange(engine);
    ScriptHooks hooks;
    hooks.onSelect = [](const std::string& level, int picture) {
        return SelectionTile::Select(level, picture);
    };
    ScriptRunner runner(engine, platform, std::move(hooks));
    runner.AddCommand("fit", [&](const ScriptLine&) {
        return ScriptParse{[&] {
                               measurer.MeasureScreen(engine);
                               return std::string();
                           },
                           {}};
    });
    const std::string steps = WithLevel(tour.steps, FirstLevelName(engine));
    std::istringstream lines(steps);
    for (std::string line; std::getline(lines, line);) {
        runner.RunText(line, "tour");
        if (engine.QuitRequested()) break;
    }
    engine.Shutdown();
}

}  // namespace

void CheckTextFit(const fs::path& folder, const fs::path& settingsFile,
                  engine::TextMeasure& measure, std::vector<std::string>& faults) {
    const ContentPlaces places(folder);
    const GameSettings settings = LoadSettings(settingsFile).settings;
    TextFitMeasurer measurer(places, measure);
    const auto accepted = [](engine::KeyValueStore& store) {
        store.SetInt(Keys::kPrivacyAccepted, 1);
        store.SetInt(Keys::kHintBalance, 1000);
    };
    const std::vector<Tour> tours = {
        // A new player: consent, settings with the language list, reset, credits, shop, quit.
        {{}, {}, std::string(kMenuSteps)},
        // A newer version on the server: a script never asks the server, so the notice is
        // shown as its answer would show it.
        {accepted, ShowUpdateNotice, "wait 1\nfit\n"},
        {accepted, {}, std::string(kLevelSteps)},
        // No hints left: the question offers a video instead.
        {[](engine::KeyValueStore& store) {
             store.SetInt(Keys::kPrivacyAccepted, 1);
             store.SetInt(Keys::kHintBalance, 0);
         },
         {},
         "select LEVEL 0\nscreen 3\nwait 0.5\ntapobj Canvas/HintSolvePics\nwait 0.3\nfit\n"},
        // Consent put off with NOT NOW: both video offers say that videos need it.
        {[](engine::KeyValueStore& store) { store.SetInt(Keys::kHintBalance, 0); },
         {},
         "wait 1\ntapobj MainMenu/Canvas/PopupGDPR/PanelGDPR/ButtonNotNow\nwait 0.8\n"
         "tapobj MainMenu/Canvas/ShopButton\nwait 0.6\nfit\n"
         "select LEVEL 0\nscreen 3\nwait 0.5\ntapobj Canvas/HintSolvePics\nwait 0.3\nfit\n"},
        {accepted, [](engine::Engine& engine) { SolveAllButOne(engine, false); },
         std::string(kWinSteps)},
        {accepted, [](engine::Engine& engine) { SolveAllButOne(engine, true); },
         std::string(kWinSteps)},
    };
    for (int language = 0; language < kLanguageCount; ++language) {
        measurer.SetLanguage(language);
        for (const Tour& tour : tours)
            Play(folder, settings, language, tour, measurer);
    }
    measurer.Finish(faults);
}

}  // namespace stillframe
