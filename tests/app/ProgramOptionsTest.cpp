// The program's options: values, defaults and the refusal of bad numbers.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/GameProgram.h"

namespace {

using Game::Program::ParseOptions;

// An empty argument list is valid input. The calls share one pair of streams, so anything an
// earlier parse wrote is still there when a later check reads it.
TEST(ProgramOptionsTest, GoodOptionsAreReadAndDefaultsKept)
{
    std::ostringstream out, err;
    auto parsed = ParseOptions({}, out, err);
    ASSERT_TRUE(parsed.options);
    EXPECT_EQ(parsed.options->frames, 300);
    EXPECT_EQ(parsed.options->fps, 60);
    EXPECT_TRUE(parsed.options->server.empty());

    parsed = ParseOptions({"--headless", "--frames", "0", "--fps", "120", "--server", "http://127.0.0.1:9/", "--data",
                           "/tmp/d", "--assets", "/tmp/a"},
                          out, err);
    ASSERT_TRUE(parsed.options);
    EXPECT_EQ(parsed.options->frames, 0);
    EXPECT_EQ(parsed.options->fps, 120);
    EXPECT_EQ(parsed.options->server, "http://127.0.0.1:9/");
    EXPECT_EQ(parsed.options->dataDir, "/tmp/d");
    EXPECT_EQ(parsed.options->assetsDir, "/tmp/a");
    // Covers both parses above, since they wrote to the same stream.
    EXPECT_TRUE(err.str().empty());

    // The log's level by the settings' own names; none given keeps the settings' level.
    EXPECT_TRUE(ParseOptions({}, out, err).options->logLevel.empty());
    // "info" is the pair that changes its word: it becomes "Log", while the others only gain a
    // capital letter.
    for (const auto& [given, level] : std::vector<std::pair<std::string, std::string>>{
             {"debug", "Debug"}, {"info", "Log"}, {"warning", "Warning"}, {"error", "Error"}})
        EXPECT_EQ(ParseOptions({"--log-level", given}, out, err).options->logLevel, level);
    // The player's session is an automated one: it runs until its scenario ends.
    parsed = ParseOptions({"--play-as-player"}, out, err);
    ASSERT_TRUE(parsed.options);
    EXPECT_TRUE(parsed.options->autoplay);
    EXPECT_TRUE(parsed.options->playerInput);
    // The default is 300 frames, so this 0 comes from the option itself and not from a missing
    // --frames.
    EXPECT_EQ(parsed.options->frames, 0);
    // Automated play alone leaves the player's input off; --play-as-player turns on both.
    EXPECT_FALSE(ParseOptions({"--autoplay"}, out, err).options->playerInput);
}

TEST(ProgramOptionsTest, BadOptionsAreRefusedWithAClearErrorAndExitCodeTwo)
{
    struct Case
    {
        // The first entry is the option under test, which the trace below relies on, so a row's
        // arguments must not be empty.
        std::vector<std::string> args;
        // Searched for within the error output, so a fragment such as "not '12x'" is enough.
        std::string message;
    };
    // The rows cover distinct ways to fail: "12x" begins with a valid number, 99999999999 exceeds
    // a 32-bit integer (at most 2147483647), and an empty value differs from a missing one. Zero
    // is refused for --fps but accepted for --frames.
    const Case cases[] = {
        {{"--frames", "abc"}, "--frames needs a whole number of 0 or more, not 'abc'"},
        {{"--frames", "-5"}, "--frames needs a whole number of 0 or more, not '-5'"},
        {{"--frames", "12x"}, "not '12x'"},
        {{"--frames", "99999999999"}, "not '99999999999'"},
        {{"--fps", "0"}, "--fps needs a whole number of 1 or more, not '0'"},
        {{"--fps", ""}, "not ''"},
        {{"--fps"}, "--fps needs a value"},
        {{"--server", "127.0.0.1:8080"}, "--server needs an http:// or https:// address"},
        {{"--window"}, "unknown option --window"},
        {{"--log-level", "verbose"}, "--log-level needs debug, info, warning or error, not 'verbose'"},
        {{"--log-level"}, "--log-level needs a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        // New streams for each row, so a message from an earlier row cannot satisfy this one.
        std::ostringstream out, err;
        auto parsed = ParseOptions(c.args, out, err);
        EXPECT_FALSE(parsed.options);
        EXPECT_EQ(parsed.exitCode, 2);
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        EXPECT_NE(err.str().find("usage: game"), std::string::npos);
    }
}

TEST(ProgramOptionsTest, TestModeIsAnOptionOfItsOwn)
{
    std::ostringstream out, err;
    auto parsed = ParseOptions({"--test-mode", "--headless"}, out, err);
    ASSERT_TRUE(parsed.options) << err.str();
    EXPECT_TRUE(parsed.options->testMode);
    // Parsed without the flag, to show that test mode does not come with --headless.
    auto plain = ParseOptions({"--headless"}, out, err);
    ASSERT_TRUE(plain.options);
    EXPECT_FALSE(plain.options->testMode);
    EXPECT_TRUE(plain.options->frontEnd.draw);
    auto logicOnly = ParseOptions({"--headless", "--no-draw"}, out, err);
    ASSERT_TRUE(logicOnly.options);
    EXPECT_FALSE(logicOnly.options->frontEnd.draw);
}

TEST(ProgramOptionsTest, HelpPrintsTheUsageAndExitsCleanly)
{
    std::ostringstream out, err;
    auto parsed = ParseOptions({"--help"}, out, err);
    // Help yields no options, just as a refusal does; the exit code, 0 instead of 2, tells the two
    // apart.
    EXPECT_FALSE(parsed.options);
    EXPECT_EQ(parsed.exitCode, 0);
    EXPECT_NE(out.str().find("--frames N"), std::string::npos);
}

} // namespace
