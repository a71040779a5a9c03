// The game program plays its scenario by itself, headless (drawn offscreen where OpenGL is available), against its
// embedded server in test mode with a fresh data folder: every step named in the log, the pictures written, the
// model equal to the server's state, no error line the scenario did not provoke, and a clean exit.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/app/SessionAnalytics.h"
#include "tests/app/SessionFolders.h"

namespace {

namespace fs = std::filesystem;

// The scenario in order, as the session names its steps.
const std::vector<std::string> kSteps{
    "server error on the first start-up",
    "start-up to the map",
    "tutorial",
    "taps on the interface start no stage",
    "first story stage won",
    "replay of the stage",
    "random challenge won",
    "random challenge lost on time",
    "capsule activated, accelerated and collected",
    "model placed on a spot and one sold",
    "back after a notification's time",
    "coin pack and gem pack bought",
    "restart after a server error",
    "language switched",
    "the map in every language",
    "heads-up display and level tooltip",
    "random challenge of an exceptional model won",
    "client model equals the server state",
};
// The steps whose error lines the scenario provokes.
const std::set<std::string> kServerErrorSteps{"server error on the first start-up", "restart after a server error"};

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

using SessionTests::IsPng;

class PlayedSessionTest : public SessionTests::SessionFolderTest
{
protected:
    PlayedSessionTest() : SessionFolderTest("game-session") {}
};

TEST_F(PlayedSessionTest, TheGamePlaysItsScenarioAndAgreesWithTheServer)
{
    const auto [output, exitCode, timedOut] =
        RunSession("--headless --autoplay --test-mode --mute --fps 240 --size 270x480", "session.log");
    ASSERT_FALSE(timedOut) << output;
    ASSERT_EQ(exitCode, 0) << output;

    // Each step starts and ends in the log, in order; steps waiting for pieces of the game say so.
    std::vector<std::string> lines = Lines(output);
    std::size_t at = 0;
    for (std::size_t i = 0; i < kSteps.size(); ++i) {
        const std::string start =
            "Autoplay step " + std::to_string(i + 1) + "/" + std::to_string(kSteps.size()) + ": " + kSteps[i];
        while (at < lines.size() && lines[at].find(start) == std::string::npos)
            ++at;
        ASSERT_LT(at, lines.size()) << "no line \"" << start << "\"\n" << output;
        bool ended = false;
        for (std::size_t j = at + 1; j < lines.size() && !ended; ++j) {
            ended = lines[j].find("Autoplay step " + kSteps[i] + ": done") != std::string::npos ||
                    lines[j].find("Autoplay step " + kSteps[i] + ": not available (") != std::string::npos;
            EXPECT_EQ(lines[j].find("Autoplay step " + kSteps[i] + ": failed"), std::string::npos) << lines[j];
        }
        EXPECT_TRUE(ended) << kSteps[i];
    }
    // The whole scenario is played.
    for (const std::string& step : kSteps)
        EXPECT_NE(output.find("Autoplay step " + step + ": done"), std::string::npos) << step;
    EXPECT_NE(output.find("Autoplay comparison: the client's model equals the server's state"), std::string::npos);
    EXPECT_NE(output.find(" 0 failed"), std::string::npos);

    // No error line but those the server error provokes.
    std::string step, unexpected;
    for (const std::string& line : lines) {
        if (auto p = line.find("Autoplay step "); p != std::string::npos && line.find('/') != std::string::npos)
            step = line.substr(line.find(": ", p) + 2);
        const bool error = line.find("[Error]") != std::string::npos || line.find("[Exception]") != std::string::npos;
        if (error && !kServerErrorSteps.count(step))
            unexpected += line + "\n";
    }
    EXPECT_TRUE(unexpected.empty()) << unexpected;

    // The clean stop: the game, its server and its preferences.
    EXPECT_NE(output.find("Game stopped after"), std::string::npos);
    EXPECT_TRUE(fs::exists(fs::path(data) / "prefs.json"));
    EXPECT_TRUE(fs::exists(fs::path(data) / "devserver.db"));
    // Every event the scenario passes through, with typed values.
    ExpectSessionAnalytics((fs::path(data) / "analytics.jsonl").string(), output);

    // The pictures, when something is drawn.
    if (output.find("Drawing with") == std::string::npos) {
        std::cout << "[ skipped  ] pictures: no OpenGL context on this machine" << std::endl;
        return;
    }
    for (const char* name : {"splash", "map", "tutorial-wrong-voxel", "tutorial-wrong-voxel-undone", "gameplay",
                             "win-popup", "map-stage-won", "glitch", "hud", "level-tooltip", "random-win-exceptional"})
        EXPECT_TRUE(IsPng(fs::path(shots) / (std::string(name) + ".png"))) << name;
    // The map in each of the eight languages.
    for (const char* lang : {"en", "es", "pt", "fr", "it", "de", "ru", "tr"})
        EXPECT_TRUE(IsPng(fs::path(shots) / ("map-" + std::string(lang) + ".png"))) << lang;
    for (const char* name : {"inventory", "shop"}) {
        const fs::path file = fs::path(shots) / (std::string(name) + ".png");
        if (output.find(std::string("Autoplay screenshot ") + name + ":") != std::string::npos)
            EXPECT_TRUE(IsPng(file)) << name;
        else
            std::cout << "[ note     ] no " << name << " picture: the game has no such screen yet" << std::endl;
    }
}

} // namespace
