#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"

namespace engine {
class Engine;
class TextMeasure;
}  // namespace engine

namespace testing_support {

// Checks what a screen shows against the contrast a phone game is held to: each text against
// what is drawn under it, 4.5:1 (3:1 for large text), and each control's image against what it
// sits on, 3:1. Colours are taken as drawn: a tinted texture by its mean colour where it lies
// under the text, a faded item blended over what is below it.
class ContrastCheck {
public:
    // Texts of at least this drawn size, in reference pixels, are large: 24 px at a 360-dp
    // phone, where one reference pixel is a third of a dp.
    static constexpr float kLargeTextPixels = 72;
    static constexpr double kTextRatio = 4.5;
    static constexpr double kLargeTextRatio = 3;
    static constexpr double kControlRatio = 3;

    // `measure` gives the size a text that shrinks to fit is drawn at; without one, a text is
    // taken at its smallest size.
    explicit ContrastCheck(engine::TextMeasure* measure) : measure_(measure) {}

    // High contrast holds every text, large or not, to this ratio instead.
    void RequireTextRatio(double ratio) { requiredTextRatio_ = ratio; }

    // Checks the screen as it is now; `stop` names it in the faults.
    void Check(engine::Engine& engine, std::string_view stop);

    // One line per object that fell short, at the first stop it did.
    const std::vector<std::string>& Faults() const { return faults_; }
    // How many texts and controls were measured in all.
    int Measured() const { return measured_; }

private:
    void Report(const std::string& object, const std::string& line);

    engine::TextMeasure* measure_;
    std::vector<std::string> faults_;
    std::set<std::string> reported_;
    int measured_ = 0;
    double requiredTextRatio_ = 0;
};

}  // namespace testing_support
