/*
 * Checks which addresses are handed to the desktop's opener program, what is logged, and how that
 * program is looked up. The fixture points PATH at a folder the test controls, so a real browser
 * is not started and a test can plant its own opener there.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/UrlOpener.h"
#include "tests/support/HeadlessTest.h"

namespace {

using Engine::UrlOpener;

// PATH set to the test's own data folder (no xdg-open there) for the test's length.
class UrlOpenerTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        // Copied into a string first, since setenv may invalidate the pointer getenv returned.
        if (const char* path = std::getenv("PATH"))
            savedPath = path;
        setenv("PATH", dataPath().c_str(), 1);
    }
    void TearDown() override
    {
        setenv("PATH", savedPath.c_str(), 1);
        HeadlessTest::TearDown();
    }
    std::string savedPath;
};

TEST_F(UrlOpenerTest, WithoutXdgOpenTheAddressIsOnlyLogged)
{
    EXPECT_TRUE(UrlOpener::FindOnPath("xdg-open").empty());
    EXPECT_FALSE(UrlOpener::Open("https://www.example.com/en/privacy/?a=1;b=$(x)"));
    EXPECT_TRUE(log().Contains("Open URL: https://www.example.com/en/privacy/?a=1;b=$(x)"));
}

TEST_F(UrlOpenerTest, OnlyWebAddressesAreHandedOn)
{
    // Refusal must come before logging: the result is false and the log lacks the line a web
    // address gets.
    for (const char* url : {"file:///etc/passwd", "--help", "", "javascript:alert(1)"}) {
        EXPECT_FALSE(UrlOpener::Open(url)) << url;
        EXPECT_FALSE(log().Contains(std::string("Open URL: ") + url)) << url;
    }
}

TEST_F(UrlOpenerTest, ProgramsAreFoundOnThePathByName)
{
    const std::string tool = (std::filesystem::path(dataPath()) / "xdg-open").string();
    {
        std::FILE* f = std::fopen(tool.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("#!/bin/sh\nexit 0\n", f);
        std::fclose(f);
    }
    // A file made by fopen has no execute permission, and the script must be runnable for Open to
    // succeed.
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
    EXPECT_EQ(UrlOpener::FindOnPath("xdg-open"), tool);
    EXPECT_TRUE(UrlOpener::FindOnPath("../xdg-open").empty()) << "a name, never a path";
    EXPECT_TRUE(UrlOpener::Open("https://www.example.com/")) << "the program on the path is started";
}

} // namespace
