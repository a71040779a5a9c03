// A long answer in the log: its size and a short head at info level, the whole answer only at debug level; the
// packaged settings and the engine's filter agree on the level's name.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/log/Debug.h"
#include "player/settings/GameSettings.h"
#include "server/commands/CommandsManager.h"
#include "tests/server/ServerFixture.h"

namespace ServerTests {
namespace {

// Shares one scenario between the two filter levels. Each test sets or checks the filter first,
// then calls AnswerLong, since the filter decides which lines are captured at all.
class AnswerLogLevelTest : public ServerFixture
{
protected:
    void TearDown() override
    {
        // The logger is shared by the whole process, so a debug filter left behind would change
        // what later tests capture.
        Engine::Debug::logger().filterLogType = Engine::LogType::Log;
        ServerFixture::TearDown();
    }
    // The body, the longest line logged and the lines at debug level, for one command answered with a long body.
    void AnswerLong()
    {
        SignUpAndLoad();
        // The wrapping adds 13 characters to the filler, so the size expected in the log is
        // "(200013 bytes)".
        body = R"({"filler":")" + std::string(200000, 'x') + R"("})";
        // Only the preference request gets the long body; returning nullopt lets the others reach
        // the server as usual.
        intercept = [this](const Engine::WebRequestData& d) -> std::optional<Engine::WebResponseData> {
            if (d.url.find("/preferences/") != std::string::npos)
                return Engine::WebResponseData{200, {}, body, ""};
            return std::nullopt;
        };
        // Dropped so that lines from signing up and loading count neither towards the longest line
        // nor as debug lines.
        log().Clear();
        Commands().SetPreference("k", "v");
        Settle(20);
        for (const auto& line : log().Lines()) {
            if (line.type == Engine::LogType::Debug)
                debugLines.push_back(line.message);
            else
                longest = std::max(longest, line.message.size());
        }
    }
    std::string body;
    std::size_t longest = 0;
    std::vector<std::string> debugLines;
};

TEST_F(AnswerLogLevelTest, AtInfoLevelALongAnswerIsItsHeadAndSizeOnly)
{
    ASSERT_EQ(Engine::Debug::logger().filterLogType, Engine::LogType::Log);
    AnswerLong();
    // The bound is far below the 200013 characters of the body, so no line outside debug level can
    // hold the whole answer.
    EXPECT_LT(longest, 4096u);
    EXPECT_TRUE(log().Contains(Engine::LogType::Log, "(" + std::to_string(body.size()) + " bytes)"))
        << Engine::Testing::Dump(log());
    EXPECT_TRUE(debugLines.empty());
}

TEST_F(AnswerLogLevelTest, AtDebugLevelTheWholeAnswerIsLoggedBesideItsHead)
{
    Engine::Debug::logger().filterLogType = Engine::LogType::Debug;
    AnswerLong();
    EXPECT_LT(longest, 4096u);
    EXPECT_TRUE(log().Contains(Engine::LogType::Log, "(" + std::to_string(body.size()) + " bytes)"));
    // Exactly one debug line: the answer is written in full once, and the short line at info level
    // is still there beside it.
    ASSERT_EQ(debugLines.size(), 1u) << Engine::Testing::Dump(log());
    EXPECT_NE(debugLines.front().find(body), std::string::npos);
}

// Uses a logger and handler of its own for the filter, then checks that the settings understand
// the same level name.
TEST(LogLevel, DebugLinesPassOnlyADebugFilterAndTheSettingsNameIt)
{
    Engine::Logger logger;
    auto lines = std::make_shared<Engine::CapturingLogHandler>();
    logger.SetLogHandler(lines);
    for (auto [filter, passes] : std::vector<std::pair<Engine::LogType, bool>>{
             {Engine::LogType::Log, false}, {Engine::LogType::Warning, false}, {Engine::LogType::Debug, true}}) {
        lines->Clear();
        logger.filterLogType = filter;
        logger.Log(Engine::LogType::Debug, "detail");
        // An error passes under each of the three filters, which shows that a missing debug line
        // is due to its level and not to a handler that captures nothing.
        logger.Log(Engine::LogType::Error, "fault");
        EXPECT_EQ(lines->Contains(Engine::LogType::Debug, "detail"), passes) << Engine::LogTypeName(filter);
        EXPECT_TRUE(lines->Contains(Engine::LogType::Error, "fault"));
    }
    EXPECT_STREQ(Engine::LogTypeName(Engine::LogType::Debug), "Debug");
    Game::Settings::GameSettings::ApplySettings({{"logging.filter", "Debug"}});
    EXPECT_EQ(Game::Settings::GameSettings::FilterLogType(), Engine::LogType::Debug);
    // Shows that the setting can be changed back, and leaves the static settings on Log for
    // whatever runs next.
    Game::Settings::GameSettings::ApplySettings({{"logging.filter", "Log"}});
    EXPECT_EQ(Game::Settings::GameSettings::FilterLogType(), Engine::LogType::Log);
}

} // namespace
} // namespace ServerTests
