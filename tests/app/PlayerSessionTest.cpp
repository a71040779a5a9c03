// The game played through a player's touches alone, headless against its embedded server in test mode with a
// fresh data folder: every step done in order, no error line, the model equal to the server's state, a clean exit
// and a picture of every step.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/app/SessionFolders.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kSteps{
    "start-up to the profile",         "tutorial with a wrong voxel undone", "first story stage won by taps",
    "random challenge played by taps", "each panel opened and closed",       "client model equals the server state",
};

using SessionTests::IsPng;

class PlayerSessionTest : public SessionTests::SessionFolderTest
{
protected:
    PlayerSessionTest() : SessionFolderTest("player-session") {}
};

TEST_F(PlayerSessionTest, APlayerGoesThroughTheGameWithTouchesAlone)
{
    const auto [output, exitCode, timedOut] =
        RunSession("--headless --play-as-player --test-mode --mute --fps 240 --size 270x480", "player-session.log");
    ASSERT_FALSE(timedOut) << output;
    ASSERT_EQ(exitCode, 0) << output;

    // Every step starts in order and is done: a player's session has no step left for later.
    std::size_t at = 0;
    for (std::size_t i = 0; i < kSteps.size(); ++i) {
        const std::string start =
            "Autoplay step " + std::to_string(i + 1) + "/" + std::to_string(kSteps.size()) + ": " + kSteps[i];
        at = output.find(start, at);
        ASSERT_NE(at, std::string::npos) << "no line \"" << start << "\"\n" << output;
        const std::string done = "Autoplay step " + kSteps[i] + ": done";
        EXPECT_NE(output.find(done, at), std::string::npos) << done << "\n" << output;
    }
    EXPECT_NE(output.find(" 0 not available, 0 failed"), std::string::npos) << output;
    EXPECT_NE(output.find("Autoplay comparison: the client's model equals the server's state"), std::string::npos);
    // What the player typed and did, as the game took it.
    EXPECT_NE(output.find("Player: profile Player sent"), std::string::npos);
    EXPECT_NE(output.find("Player: a wrong voxel in the tutorial placed and held away"), std::string::npos);
    for (const char* panel : {"inventory", "shop", "capsules", "settings"})
        EXPECT_NE(output.find(std::string("Player: the ") + panel + " opened and closed with taps"), std::string::npos)
            << panel;
    // No automated play: the automation subtasks, which log what they do, never act.
    for (const char* automated : {"Winning challenge", "Closing popups", "Waiting to close popup"})
        EXPECT_EQ(output.find(automated), std::string::npos) << automated;

    std::istringstream lines(output);
    std::string unexpected;
    for (std::string line; std::getline(lines, line);)
        if (line.find("[Error]") != std::string::npos || line.find("[Exception]") != std::string::npos)
            unexpected += line + "\n";
    EXPECT_TRUE(unexpected.empty()) << unexpected;
    EXPECT_NE(output.find("Game stopped after"), std::string::npos);

    if (output.find("Drawing with") == std::string::npos) {
        std::cout << "[ skipped  ] pictures: no OpenGL context on this machine" << std::endl;
        return;
    }
    for (const char* name :
         {"splash", "profile", "tutorial-wrong-voxel", "tutorial-wrong-voxel-undone", "tutorial-won", "map", "stage",
          "stage-won", "map-stage-won", "random", "inventory", "shop", "capsules", "settings"})
        EXPECT_TRUE(IsPng(fs::path(shots) / ("player-" + std::string(name) + ".png"))) << name;
    EXPECT_TRUE(IsPng(fs::path(shots) / "player-random-won.png") || IsPng(fs::path(shots) / "player-random-lost.png"));
}

} // namespace
