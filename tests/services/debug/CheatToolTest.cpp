/*
 * Tests the flags CheatTool reads from developer properties, the shop's add-funds buttons, and the
 * overlay's entries, sliders and open key. A shop press goes from the overlay to the callback
 * given to ShopSubScreenHelper, which either records the call or posts it to a server running
 * inside the test. The properties are static: they must be set before the CheatTool that reads
 * them is built, and the fixture clears them afterwards. Time is always passed in by the tests, so
 * nothing here waits.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "devserver/core/Server.h"
#include "foundation/collections/Properties.h"
#include "player/settings/LocalProperties.h"
#include "services/debug/CheatTool.h"
#include "tests/support/HeadlessTest.h"

namespace {

using namespace Game::Services;
using Game::Settings::LocalProperties;

// Every request is handled at this same moment, so no time passes for the token between sign-up
// and use.
constexpr std::int64_t Now = 1700000000000LL;

// A guest on the local server and the add-funds cheat sent for it.
struct LocalServer
{
    // Signs up at once, so id and token are ready for AddFunds. A sign-up answer without them
    // makes at() throw and ends the test here.
    explicit LocalServer(bool testMode)
    {
        Devserver::ServerOptions options;
        options.testMode = testMode;
        server = std::make_unique<Devserver::Server>(options);
        auto answer = Send("POST", "/signup/guest", "{}");
        auto json = nlohmann::json::parse(answer.body);
        id = json.at("id").get<std::string>();
        token = json.at("accessToken").get<std::string>();
    }
    Devserver::Response Send(const std::string& method, const std::string& target, const std::string& body)
    {
        Devserver::Headers headers;
        headers.emplace("Content-Type", "application/json");
        // Hands the request straight to the server object; no network is involved.
        return server->Handle(Devserver::Request::FromTarget(method, target, headers, body), Now);
    }
    void AddFunds(const std::string& type, int quantity)
    {
        // The extra braces make funds a list with one entry, as in
        // {"funds":[{"type":"coins","quantity":10}]}.
        nlohmann::json body{{"funds", {{{"type", type}, {"quantity", quantity}}}}};
        // The status is stored rather than checked, since a refusal is the expected answer in one
        // of the cases.
        statuses.push_back(Send("POST", "/users/" + id + "/cheats/addFunds?access_token=" + token, body.dump()).status);
    }
    std::unique_ptr<Devserver::Server> server;
    std::string id, token;
    std::vector<int> statuses;
};

class CheatToolTest : public Engine::Testing::HeadlessTest
{
protected:
    void TearDown() override
    {
        LocalProperties::Clear();
        HeadlessTest::TearDown();
    }
    static void Properties(const std::string& text)
    {
        Game::Utils::Collections::Properties properties;
        properties.Load(std::string_view(text));
        LocalProperties::SetProperties(properties);
    }
};

TEST_F(CheatToolTest, FlagsFromDeveloperProperties)
{
    Properties("profile = Local\n");
    // Built with no cheat keys present. SkipCheckStates is the one flag here that is on by
    // default.
    CheatTool none;
    EXPECT_FALSE(none.AutoComplete);
    EXPECT_FALSE(none.AutoTutorial());
    EXPECT_FALSE(none.PlayRandoms());
    EXPECT_FALSE(none.PlayStages());
    EXPECT_EQ(none.CustomBlueprintId, "");
    EXPECT_TRUE(none.SkipCheckStates);

    // "maybe" is not a truth value and reads as off, while TRUE counts in capitals too.
    Properties("cheat.autoComplete = maybe\ncheat.playStages = TRUE\ncheat.customBlueprintId = boat\n");
    CheatTool set;
    EXPECT_FALSE(set.AutoComplete);
    EXPECT_TRUE(set.PlayStages());
    EXPECT_EQ(set.CustomBlueprintId, "boat");

    // Texts are kept only once an overlay was found.
    set.SetText("a", "b");
    EXPECT_EQ(set.GetText("a"), "");
    CheatUI overlay;
    Properties("cheat.enabled = true\n");
    // The tool was built before cheat.enabled was set, so this key has to be read by Init and not
    // by the constructor.
    set.Init(&overlay);
    EXPECT_TRUE(overlay.Enabled());
    set.SetText("a", "b");
    EXPECT_EQ(set.GetText("a"), "b");
}

TEST_F(CheatToolTest, ShopCheatsReachTestModeServerOnly)
{
    for (bool testMode : {true, false}) {
        LocalServer server(testMode);
        CheatUI overlay;
        ShopSubScreenHelper shop(CheatTool::Instance(), &overlay,
                                 [&](const std::string& type, int quantity) { server.AddFunds(type, quantity); });
        // True only says that the button exists and ran; whether the server accepted shows in the
        // statuses.
        EXPECT_TRUE(overlay.Press("Coins x1.000"));
        EXPECT_TRUE(overlay.Press("Gems x10"));
        const int expected = testMode ? 200 : 403;
        EXPECT_EQ(server.statuses, (std::vector<int>{expected, expected})) << testMode;
    }
}

TEST_F(CheatToolTest, ShopGroupListsEachButtonOnceWhenShownAgain)
{
    CheatUI overlay;
    int presses = 0;
    // The constructor already adds the buttons, so the two calls below are the second and third
    // time.
    ShopSubScreenHelper shop(CheatTool::Instance(), &overlay, [&](const std::string&, int) { ++presses; });
    shop.ShowButtons();
    shop.ShowButtons();
    ASSERT_EQ(overlay.Groups().size(), 1u);
    EXPECT_EQ(overlay.Groups()[0].second, (std::vector<std::string>{"Coins x10", "Coins x1.000", "Coins x100.000",
                                                                    "Gems x10", "Gems x1.000", "Gems x100.000"}));
    shop.RemoveButtons();
    EXPECT_FALSE(overlay.IsGroupActive("Shop"));
    EXPECT_FALSE(overlay.Press("Gems x10"));
    // Removing is not final: the same helper can fill its group again.
    shop.ShowButtons();
    EXPECT_TRUE(overlay.IsGroupActive("Shop"));
    // Also covers the press after removal, which must not reach the callback.
    EXPECT_EQ(presses, 0);
}

TEST_F(CheatToolTest, ShopButtonsStillWorkAfterTheTabIsGone)
{
    CheatUI overlay;
    std::vector<std::pair<std::string, int>> funds;
    {
        // A tab made and destroyed without ever being shown.
        ShopSubScreenHelper shop(CheatTool::Instance(), &overlay,
                                 [&](const std::string& type, int quantity) { funds.emplace_back(type, quantity); });
    }
    // Overwrite the freed helper's memory with another one's.
    auto other = std::make_unique<ShopSubScreenHelper>(CheatTool::Instance(), nullptr, nullptr);
    // The helper is gone, so the button must work from its own copy of the callback and not
    // through the helper.
    EXPECT_TRUE(overlay.Press("Coins x10"));
    EXPECT_EQ(funds, (std::vector<std::pair<std::string, int>>{{"coins", 10}}));
}

TEST_F(CheatToolTest, HelpersDoNothingWithoutOverlay)
{
    int presses = 0;
    // With a null overlay each of the calls below has to return quietly.
    ShopSubScreenHelper shop(CheatTool::Instance(), nullptr, [&](const std::string&, int) { ++presses; });
    shop.ShowButtons();
    shop.RemoveButtons();
    shop.Finish();
    shop.Destroy();
    EXPECT_EQ(presses, 0);
}

TEST_F(CheatToolTest, OverlayEntriesAndOpenKey)
{
    CheatUI overlay;
    // The overlay keeps two entries of the same name in one group, so avoiding duplicates is up to
    // the helpers.
    overlay.AddButton(
        "A", [] {}, "G1");
    overlay.AddButton(
        "A", [] {}, "G1");
    overlay.AddSlider("Speed", 1.5f, "G2", 0, 2);
    EXPECT_EQ(overlay.Groups()[0].second.size(), 2u);
    // A slider has no value until the overlay has shown it.
    EXPECT_FLOAT_EQ(overlay.GetSliderValue("Speed"), 0.0f);
    // An unknown name gives 0 as well, so 0 does not tell a missing slider from one not yet shown.
    EXPECT_FLOAT_EQ(overlay.GetSliderValue("none"), 0.0f);
    overlay.RemoveGroup("G1");
    EXPECT_FALSE(overlay.IsGroupActive("G1"));
    overlay.AddButton(
        "B", [] {}, "G1");
    EXPECT_EQ(overlay.Groups()[0].first, "G1") << "an emptied group keeps its place";

    // The key held 0.1 s twice opens (0.2 s > 0.15 s), once 2 s have passed since the last change.
    float t = 0;
    // Steps of 0.05 s on a clock shared by all calls. The small margin keeps rounding from adding
    // a step: 0.1 s is exactly two updates.
    auto hold = [&](float seconds, bool key) {
        for (float s = 0; s < seconds - 1e-4f; s += 0.05f)
            overlay.Update(t += 0.05f, 0.05f, key);
    };
    hold(1.0f, true);
    EXPECT_FALSE(overlay.Enabled());
    // Brings the clock to 2.5 s, past the wait.
    hold(1.5f, false);
    hold(0.1f, true);
    // The second held during the wait must not count, or this short press would already open the
    // overlay.
    EXPECT_FALSE(overlay.Enabled());
    // Letting go for 0.3 s must not wipe the 0.1 s gathered so far.
    hold(0.3f, false);
    hold(0.1f, true);
    EXPECT_TRUE(overlay.Enabled());
    // Right after opening the key does nothing for 2 s.
    hold(1.5f, true);
    EXPECT_TRUE(overlay.Enabled());
}

} // namespace
