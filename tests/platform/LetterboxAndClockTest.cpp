#include <gtest/gtest.h>

#include <optional>

#include "engine/platform/FrameClock.h"
#include "engine/platform/Letterbox.h"

namespace {

TEST(LetterboxTest, WindowPointsMapToReferencePixelsAndTheBarsCatchNothing) {
    const struct {
        float width, height;  // the window
        float x, y;           // a point in it
        std::optional<float> referenceX, referenceY;
    } cases[] = {
        {540, 960, 270, 480, 540, 960},  // the shape of the game: no bars
        {540, 960, 0, 0, 0, 0},          // its corner
        {1000, 960, 230, 0, 0, 0},       // too wide: bars left and right
        {1000, 960, 770, 960, 1080, 1920},
        {1000, 960, 229, 480, std::nullopt, std::nullopt},  // on the left bar
        {540, 1170, 270, 1170, 540, 2340},  // 9:19.5: the game grows taller, no bars
        {540, 1170, 270, 0, 540, 0},
        {540, 1400, 270, 70, 540, 0},  // taller than 9:21: bars above and below
        {540, 1400, 270, 1330, 540, 2520},
        {540, 1400, 270, 69, std::nullopt, std::nullopt},
        {0, 0, 0, 0, std::nullopt, std::nullopt},  // a minimised window
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << "x" << c.height << " at " << c.x << ", " << c.y);
        const auto point = engine::Letterbox::Fit(c.width, c.height).ToReference({c.x, c.y});
        ASSERT_EQ(point.has_value(), c.referenceX.has_value());
        if (!point) continue;
        EXPECT_NEAR(point->x, *c.referenceX, 0.01);
        EXPECT_NEAR(point->y, *c.referenceY, 0.01);
    }
}

TEST(FrameClockTest, FramesAdvanceByMeasuredTimeClampedAndNeverBySleep) {
    engine::FrameClock clock;
    EXPECT_EQ(clock.Tick(100.0), 0.0f);  // the first frame has nothing to measure
    EXPECT_FLOAT_EQ(clock.Tick(100.016), 0.016f);
    EXPECT_FLOAT_EQ(clock.Tick(103.0), 0.1f);  // a stall is clamped
    clock.Resume(110.0);                       // asleep from 103 to 110
    EXPECT_FLOAT_EQ(clock.Tick(110.004), 0.004f);
    EXPECT_EQ(clock.Tick(109.0), 0.0f);  // a clock that steps back gives no time
}

}  // namespace
