// The guide's dialogues and the game's hints say only what is true where they are shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/support/HeadlessTest.h"

namespace {

namespace fs = std::filesystem;

struct GuideTextsTest : Engine::Testing::HeadlessTest
{
    // id -> text of one language's table.
    std::map<std::string, std::string> Table(const std::string& language)
    {
        std::ifstream in(fs::path(SourceDir()) / "assets/tids" / (language + ".txt"));
        std::map<std::string, std::string> out;
        for (std::string line; std::getline(in, line);)
            if (auto sep = line.find(';'); sep != std::string::npos)
                out[line.substr(0, sep)] = line.substr(sep + 1);
        return out;
    }
    static std::string Lower(std::string s)
    {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        return s;
    }
};

TEST_F(GuideTextsTest, TheGlitchIsTheGamesOwnEffectAndDoesNotReadLikeACrash)
{
    struct Case
    {
        const char* language;
        std::vector<std::string> faultWords;
    };
    for (const Case& c :
         {Case{"en", {"went wrong", "restart", "error", "crash"}}, Case{"es", {"fallado", "reinicia", "error"}}}) {
        std::string text = Lower(Table(c.language)["TID_glitch_text"]);
        ASSERT_FALSE(text.empty()) << c.language;
        for (const std::string& word : c.faultWords)
            EXPECT_EQ(text.find(word), std::string::npos) << c.language << ": " << text;
    }
}

TEST_F(GuideTextsTest, TheGuideIntroducesHimselfOnce)
{
    // The welcome and the tutorial model's introduction come one after the other.
    auto en = Table("en");
    int introductions = 0;
    for (const auto& [id, text] : en)
        if ((id.rfind("TID_tutorial_", 0) == 0 || id.rfind("TID_INTRO_", 0) == 0) &&
            text.find("I'm Zuvevid") != std::string::npos)
            ++introductions;
    EXPECT_EQ(introductions, 1);
}

// Texts shown where what they once said is not so: the tutorial does not remove a right voxel, the
// first stage has no timer, and the random challenge's dialogue also follows a lost challenge.
TEST_F(GuideTextsTest, DialoguesAndHintsHoldWhereverTheyAreShown)
{
    struct Case
    {
        const char* id;
        const char* shownWhere;
        std::vector<std::string> untrue;
    };
    const std::vector<Case> cases = {
        {"TID_gameplay_info", "every game, the tutorial's too", {"hold a voxel to remove", "hold a voxel to take"}},
        {"TID_default_intro_2", "the start of every game", {"time runs out", "hold a voxel to take it away"}},
        {"TID_tutorial_stage_2", "before the first stage, which has no timer", {"time runs out"}},
        {"TID_tutorial_place_1", "after the first random challenge, won or lost", {"your new model is"}},
        {"TID_tutorial_place_2", "after the first random challenge, won or lost", {"place the model"}},
    };
    auto en = Table("en");
    for (const Case& c : cases) {
        std::string text = Lower(en[c.id]);
        ASSERT_FALSE(text.empty()) << c.id;
        for (const std::string& phrase : c.untrue)
            EXPECT_EQ(text.find(phrase), std::string::npos) << c.id << " is shown " << c.shownWhere << ": " << text;
    }
}

} // namespace
