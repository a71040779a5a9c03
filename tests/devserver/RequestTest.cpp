// Request parsing and the small text rules the server shares with the client.
#include <gtest/gtest.h>

#include "devserver/core/Request.h"
#include "devserver/core/Server.h"
#include "devserver/core/Sha256.h"

namespace {

using namespace Devserver;

TEST(PercentDecode, DecodesEscapesAndRefusesBrokenOnes)
{
    struct Case
    {
        const char* in;
        // Whether '+' stands for a space, as in a query; with false it stays a plus sign.
        bool plus;
        // An empty optional means the input was refused as a whole; an empty string is a valid
        // result, as the last case shows.
        std::optional<std::string> out;
    };
    const Case cases[] = {
        {"plain", false, "plain"},   {"a%20b", false, "a b"},      {"a+b", true, "a b"},
        {"a+b", false, "a+b"},       {"%7e%7E", false, "~~"},      {"%", false, std::nullopt},
        {"%4", false, std::nullopt}, {"%zz", false, std::nullopt}, {"", false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PercentDecode(c.in, c.plus), c.out) << c.in;
}

TEST(RequestTarget, SplitsPathAndRepeatedQueryKeys)
{
    // The three id values must come back in the order sent, with the empty one kept as an empty
    // string rather than dropped.
    Request request =
        Request::FromTarget("GET", "/blueprints?language=en&id=duck&id=cat&id=&x=%ZZ", {{"melko-request-id", "r1"}});
    EXPECT_EQ(request.path, "/blueprints");
    EXPECT_EQ(request.Param("language"), "en");
    EXPECT_EQ(request.Params("id"), (std::vector<std::string>{"duck", "cat", ""}));
    EXPECT_FALSE(request.Param("x").has_value()) << "a broken escape drops the pair";
    EXPECT_EQ(request.Header("Melko-Request-Id"), "r1") << "header names ignore case";
}

TEST(RequestUrl, DropsSchemeAndHost)
{
    // A URL with no path after the host still gets "/", even when a query follows the host
    // directly.
    const std::pair<const char*, const char*> cases[] = {
        {"http://127.0.0.1:8080/users/u1/state?access_token=t", "/users/u1/state"},
        {"http://localhost", "/"},
        {"http://localhost?x=1", "/"},
        {"/signup/guest", "/signup/guest"},
    };
    for (const auto& [url, path] : cases)
        EXPECT_EQ(Request::FromUrl("GET", url).path, path) << url;
    EXPECT_EQ(Request::FromUrl("GET", "http://h:1/a?access_token=t").Param("access_token"), "t");
}

TEST(ClientZone, TakesBothDecimalSeparators)
{
    // Zero is also the answer for text that cannot be used: empty, not a number, followed by extra
    // characters, or out of range like 99.
    const std::pair<const char*, double> cases[] = {{"5.5", 5.5}, {"5,5", 5.5}, {"-3", -3}, {"0", 0},
                                                    {"", 0},      {"abc", 0},   {"99", 0},  {"1.5x", 0}};
    for (const auto& [text, hours] : cases)
        EXPECT_DOUBLE_EQ(Server::ParseZone(text), hours) << text;
}

TEST(Versions, CompareByNumbers)
{
    // As text "1.10" would sort before "1.9"; compared as numbers, 10 is greater than 9.
    EXPECT_LT(Server::CompareVersions("1.9", "1.10"), 0);
    // A missing part counts as zero.
    EXPECT_EQ(Server::CompareVersions("1.4", "1.4.0"), 0);
    EXPECT_GT(Server::CompareVersions("2.0.1", "2.0"), 0);
    EXPECT_LT(Server::CompareVersions("1.4.2", "1.5"), 0);
}

TEST(Sha256, MatchesKnownDigests)
{
    EXPECT_EQ(Sha256::Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256::Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // A thousand bytes span several 64-byte blocks, 15 full ones and 40 bytes over, which the
    // short inputs do not reach.
    EXPECT_EQ(Sha256::Hex(std::string(1000, 'a')), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3");
}

} // namespace
