#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"

namespace stillframe {
namespace {

CommandLine Parsed(const std::vector<std::string>& args) {
    const ParsedCommandLine parsed = ParseCommandLine(args);
    EXPECT_TRUE(parsed.commandLine) << parsed.error;
    return parsed.commandLine.value_or(CommandLine{});
}

TEST(CommandLineTest, AWindowDealsFromEntropyAndAScriptFromItsSeed) {
    // Two launches in a row must not deal the same boards.
    const CommandLine window = Parsed({});
    EXPECT_NE(StartSeed(window), StartSeed(window));
    EXPECT_NE(engine::Random::EntropySeed(), engine::Random::EntropySeed());

    EXPECT_EQ(StartSeed(Parsed({"--headless", "--script", "s.txt"})), engine::Random::kDefaultSeed);
    EXPECT_EQ(StartSeed(Parsed({"--headless", "--autoplay"})), engine::Random::kDefaultSeed);
    EXPECT_EQ(StartSeed(Parsed({"--headless", "--script", "s.txt", "--seed", "42"})), 42u);
    EXPECT_EQ(StartSeed(Parsed({"--seed", "18446744073709551615", "--headless", "--autoplay"})),
              18446744073709551615u);
}

TEST(CommandLineTest, ABadSeedIsRefusedWithItsReason) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"--headless", "--autoplay", "--seed"}, "--seed needs a value"},
        {{"--headless", "--autoplay", "--seed", "x"}, "--seed needs a whole number, not \"x\""},
        {{"--headless", "--autoplay", "--seed", "-1"}, "--seed needs a whole number, not \"-1\""},
        {{"--headless", "--autoplay", "--seed", "7z"}, "--seed needs a whole number, not \"7z\""},
        {{"--headless", "--autoplay", "--seed", "18446744073709551616"},
         "--seed needs a whole number, not \"18446744073709551616\""},
        {{"--seed", "7"}, "--seed runs only with --headless: a window deals fresh boards"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const ParsedCommandLine parsed = ParseCommandLine(c.args);
        EXPECT_FALSE(parsed.commandLine);
        EXPECT_EQ(parsed.error, c.error);
    }
}

TEST(CommandLineTest, TheScreenIsWidthByHeightAndAnythingElseIsRefused) {
    const CommandLine tall = Parsed({"--headless", "--autoplay", "--screen", "1080x2340"});
    ASSERT_TRUE(tall.screen);
    EXPECT_EQ(tall.screen->width, 1080);
    EXPECT_EQ(tall.screen->height, 2340);
    EXPECT_FALSE(Parsed({"--headless", "--autoplay"}).screen);
    for (const std::string bad :
         {"1080", "1080x", "x2340", "1080x2340x1", "0x100", "-5x100", "1080 x2340", "20000x100"}) {
        SCOPED_TRACE(bad);
        const ParsedCommandLine parsed =
            ParseCommandLine({"--headless", "--autoplay", "--screen", bad});
        EXPECT_FALSE(parsed.commandLine);
        EXPECT_EQ(parsed.error,
                  "--screen needs WIDTHxHEIGHT in pixels, such as 1080x2340, not \"" + bad + "\"");
    }
}

}  // namespace
}  // namespace stillframe
