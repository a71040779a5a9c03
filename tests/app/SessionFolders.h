#pragma once
// What the played sessions' tests share: a fresh data folder, the folder their pictures go to, and a check that a
// picture is a real PNG, and a run of the game whose output is kept.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

#include "tests/app/RunGame.h"

namespace SessionTests {

inline bool IsPng(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 8> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    const std::array<unsigned char, 8> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return in && head == png && std::filesystem::file_size(file) > 1000;
}

// A data folder of its own under /tmp; the pictures go to GAME_SESSION_SCREENSHOTS when set, else beside it.
class SessionFolderTest : public ::testing::Test
{
protected:
    explicit SessionFolderTest(std::string prefix) : prefix_(std::move(prefix)) {}
    void SetUp() override
    {
        std::string pattern = "/tmp/" + prefix_ + "-XXXXXX";
        const char* made = ::mkdtemp(pattern.data());
        ASSERT_NE(made, nullptr);
        data = made;
        const char* dir = std::getenv("GAME_SESSION_SCREENSHOTS");
        shots = dir && *dir ? dir : (std::filesystem::path(data) / "screenshots").string();
        std::error_code ec;
        std::filesystem::remove_all(shots, ec);
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
    // Runs the game with the options on this data folder, its pictures in `shots`; its output (standard error
    // too) is kept in logName beside the pictures' folder. A session still running after kLimitSeconds is stopped,
    // short of the test's own time limit, so that its log and its threads' stacks are kept.
    static constexpr int kLimitSeconds = 330;
    Game::Program::Testing::RunOutput RunSession(const std::string& options, const std::string& logName) const
    {
        auto run =
            Game::Program::Testing::RunGame(options + " --data " + data + " --screenshots " + shots, "", kLimitSeconds);
        std::ofstream(std::filesystem::path(shots).parent_path() / logName) << run.output;
        return run;
    }
    std::string data, shots;

private:
    std::string prefix_;
};

} // namespace SessionTests
