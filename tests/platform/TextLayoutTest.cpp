#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/sdl/SdlTextLayout.h"

namespace {

// How texts fit their boxes with the font the game draws them in.
class TextLayoutTest : public testing::Test {
protected:
    engine::TextFit Fit(const std::string& text, float width, float height, float size = 60,
                        float smallest = 42) {
        engine::TextRequest request;
        request.text = text;
        request.boxWidth = width;
        request.boxHeight = height;
        request.fontSize = size;
        request.minFontSize = smallest;
        return layout.Fit(request);
    }

    engine::Log log;
    engine::SdlTextLayout layout{{}, log};
};

TEST_F(TextLayoutTest, TextsWrapBetweenWordsAndShrinkOnlyWhenTheyMust) {
    ASSERT_TRUE(layout.HasFont());
    const int word = layout.WidthOf("BEWERTE", 60);
    const int line = layout.LineHeightOf(60);
    const struct {
        const char* what;
        std::string text;
        float width, height;
        int lines;
        bool shrinks, fits;
    } cases[] = {
        {"fits as it is", "BEWERTE UNS", 1000, 200, 1, false, true},
        {"wraps between words", "BEWERTE UNS", word + 10.0f, 3.0f * line, 2, false, true},
        {"breaks at a new line", "BEWERTE\nUNS", 1000, 3.0f * line, 2, false, true},
        {"one word too wide", "BEWERTE", word * 0.8f, 200, 1, true, true},
        {"two lines too tall: one smaller line", "BEWERTE UNS", word * 1.3f, 1.5f * line, 1, true,
         true},
        {"too wide even at the smallest size", "BEWERTE", word * 0.5f, 200, 1, true, false},
        {"no height bounds only the width", "A B C D E F", 60, 0, 6, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::TextFit fit = Fit(c.text, c.width, c.height);
        EXPECT_EQ(fit.lines.size(), static_cast<size_t>(c.lines));
        EXPECT_EQ(fit.fontSize < 60, c.shrinks) << fit.fontSize;
        EXPECT_EQ(fit.fits, c.fits);
        EXPECT_GE(fit.fontSize, 42);
        if (c.fits) {
            EXPECT_LE(fit.width, std::ceil(c.width));  // whole pixels, as drawn
            if (c.height > 0) {
                EXPECT_LE(fit.height, c.height);
            }
        }
    }
}

TEST_F(TextLayoutTest, AShrunkTextTakesTheLargestSizeThatFits) {
    const int width = layout.WidthOf("STILLFRAME", 50);
    const engine::TextFit fit = Fit("STILLFRAME", static_cast<float>(width), 200);
    EXPECT_EQ(fit.fontSize, 50);
    EXPECT_FLOAT_EQ(fit.width, static_cast<float>(width));
    EXPECT_EQ(fit.height, static_cast<float>(layout.LineHeightOf(50)));
}

TEST_F(TextLayoutTest, WithoutABoxOrASmallestSizeATextKeepsItsSize) {
    EXPECT_EQ(Fit("STILLFRAME STILLFRAME", 0, 0).fontSize, 60);
    EXPECT_EQ(Fit("STILLFRAME STILLFRAME", 0, 0).lines.size(), 1u);
    const engine::TextFit fixed = Fit("STILLFRAME", 100, 200, 60, 0);
    EXPECT_EQ(fixed.fontSize, 60);
    EXPECT_FALSE(fixed.fits);
}

}  // namespace
