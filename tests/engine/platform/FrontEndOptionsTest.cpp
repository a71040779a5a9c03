/*
 * Feeds short command lines to the option parser and checks its return code, the fields it fills,
 * the error text and the index it stops at. The code is 1 for an option taken, 0 for one it does
 * not know and -1 for a bad or absent value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/FrontEnd.h"

using Engine::FrontEnd;
using Engine::FrontEndOptions;

namespace {

int Parse(std::vector<std::string> args, FrontEndOptions& o, std::string& error, int& next)
{
    // Index 0 belongs to the program name, so parsing starts at 1.
    args.insert(args.begin(), "game");
    // These point into the strings of args, which must not change until the call returns.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    int i = 1;
    int r = FrontEnd::ParseOption(static_cast<int>(argv.size()), argv.data(), i, o, error);
    next = i;
    return r;
}

TEST(FrontEndOptionsTest, SizeScreenshotAndSwitches)
{
    struct Case
    {
        std::vector<std::string> args;
        int result;
        int width, height;
        std::string screenshot;
        // 2 when a value was consumed, even a bad one; 1 when the index stayed on the option.
        int next;
    };
    const Case cases[] = {
        {{"--size", "1280x720"}, 1, 1280, 720, "", 2},
        {{"--size", "64X32"}, 1, 64, 32, "", 2},
        {{"--size", "0x720"}, -1, 0, 0, "", 2},
        {{"--size", "1280x"}, -1, 0, 0, "", 2},
        {{"--size", "12x34junk"}, -1, 0, 0, "", 2},
        {{"--size", "99999x10"}, -1, 0, 0, "", 2},
        {{"--size"}, -1, 0, 0, "", 1},
        {{"--screenshot", "out.png"}, 1, 0, 0, "out.png", 2},
        {{"--screenshot"}, -1, 0, 0, "", 1},
        {{"--frames", "3"}, 0, 0, 0, "", 1},
    };
    for (const Case& c : cases) {
        FrontEndOptions o;
        std::string error;
        int next = 0;
        EXPECT_EQ(Parse(c.args, o, error, next), c.result) << c.args[0] << " " << (c.args.size() > 1 ? c.args[1] : "");
        EXPECT_EQ(o.width, c.width);
        EXPECT_EQ(o.height, c.height);
        EXPECT_EQ(o.screenshot, c.screenshot);
        EXPECT_EQ(next, c.next);
        EXPECT_EQ(error.empty(), c.result >= 0) << error;
    }
    // One object takes three calls, so a later switch must not reset an earlier one.
    FrontEndOptions o;
    std::string error;
    int next = 0;
    EXPECT_EQ(Parse({"--headless"}, o, error, next), 1);
    EXPECT_EQ(Parse({"--debug-overlay"}, o, error, next), 1);
    EXPECT_EQ(Parse({"--mute"}, o, error, next), 1);
    EXPECT_TRUE(o.headless && o.debugOverlay && o.mute);
}

} // namespace
