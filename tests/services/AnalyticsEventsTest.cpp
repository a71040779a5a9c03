// Every event of the game, as its sender hands it to the server client's analytics hook, read back from
// "analytics.jsonl": the exact name, the keys in order and the type of each value at every back end.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "player/challenges/GameplayData.h"
#include "player/challenges/ReplayStageChallengeDefinition.h"
#include "player/challenges/StageChallengeDefinition.h"
#include "player/challenges/TutorialChallengeDefinition.h"
#include "player/facades/PlayerFacade.h"
#include "player/metrics/MetricsDataGenerator.h"
#include "player/model/CapsuleSlot.h"
#include "player/model/PlayerMap.h"
#include "player/model/Spot.h"
#include "server/commands/ClientServices.h"
#include "services/metrics/Analytics.h"
#include "tests/server/ServerFixture.h"

namespace {

using Json = nlohmann::ordered_json;
using Game::Api::Commands::ClientServices;
using Game::Metrics::PropertyBag;
namespace Events = Game::Metrics::MetricEvents;
namespace Data = Game::Metrics::MetricsDataGenerator;

// Sends an event through the server client's analytics hook and reads the result back from a log
// file. SetUp installs a new AnalyticsManager that writes to this test's own file and points the
// hook at it. The test marks the end of the file with Skip(), sends one event, then reads the
// lines added for each back end with EventLines(). The mark is shared by the back ends, so all of
// them must be read before Skip() moves it.
class AnalyticsEventsTest : public ServerTests::ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        path = dataPath() + "/analytics.jsonl";
        // Begins without a file, so that nothing an earlier run left at this path can be read as
        // output of this test.
        std::remove(path.c_str());
        // The manager is one instance for the whole process. An earlier test may have bound it to
        // another log, so it goes before Initialize gets this path.
        Game::Metrics::AnalyticsManager::DestroyInstance();
        Game::Metrics::AnalyticsManager::Instance().Initialize(
            std::make_shared<Game::Metrics::Adapters::AnalyticsLog>(path));
        // As the program wires it: the bag reaches the manager as its builder made it.
        ClientServices::SetAnalytics([](const std::string& name, const PropertyBag* data) {
            // The manager is looked up for each event instead of being captured, so the hook holds
            // no reference to an instance that TearDown destroys.
            auto& manager = Game::Metrics::AnalyticsManager::Instance();
            // A null bag means an event without properties. It takes the one-argument call, which
            // keeps "no bag" distinct from "empty bag" in the log.
            if (data)
                manager.SendEvent(name, *data);
            else
                manager.SendEvent(name);
        });
    }
    void TearDown() override
    {
        // The hook is removed before the manager, otherwise an event sent later in the teardown
        // would still call AnalyticsManager::Instance() after the manager was destroyed.
        ClientServices::SetAnalytics(nullptr);
        Game::Metrics::AnalyticsManager::DestroyInstance();
        std::remove(path.c_str());
        ServerFixture::TearDown();
    }
    // The event lines the back end wrote since the last call.
    std::vector<Json> EventLines(const std::string& backend)
    {
        // Reading does not move the mark; Skip() does. The same span of the file can therefore be
        // read once per back end.
        std::vector<Json> out;
        std::ifstream in(path);
        std::string line;
        std::size_t number = 0;
        while (std::getline(in, line)) {
            if (number++ < seen)
                continue;
            Json node = Json::parse(line);
            // Back ends differ in what they call sending an event, so both names are accepted.
            // Other calls, such as setting user properties, are left out.
            if (node["backend"] == backend && (node["call"] == "logEvent" || node["call"] == "customEvent"))
                out.push_back(node);
        }
        return out;
    }
    // Moves the mark to the present end of the file, past the lines of every back end and every
    // kind of call.
    void Skip()
    {
        std::ifstream in(path);
        std::string line;
        // The count starts again from the top of the file. Without the reset, 5 lines seen and 8
        // in the file would give 13, and EventLines() would pass over new events.
        seen = 0;
        while (std::getline(in, line))
            ++seen;
    }
    std::string path;
    // Lines from the top of the file that are already dealt with, whichever back end wrote them.
    std::size_t seen = 0;
};

// The JSON kind of a value: what a studio's dashboard would see.
std::string Kind(const Json& v)
{
    if (v.is_boolean())
        return "boolean";
    // True for unsigned values too, which is how the parser stores 0 or 10. A value written as
    // 12.5 falls through to the next check.
    if (v.is_number_integer())
        return "integer";
    if (v.is_number_float())
        return "number";
    if (v.is_string())
        return "text";
    // Null, arrays and objects end here. No expected value has this kind, so such a property fails
    // the comparison.
    return "other";
}

// Driven by a table: a row's bag comes from the real builder, goes through the hook and is
// compared with a JSON literal. Amplitude is held against the literal, the engine against
// amplitude, and Firebase by value type, since it turns some values into text.
TEST_F(AnalyticsEventsTest, EveryEventReachesTheLogWithItsNameKeysAndTypes)
{
    // The stage, the map and the capsules used below belong to the loaded player.
    SignUpAndLoad();
    auto& facade = Game::Facades::PlayerFacade::Instance();
    auto stage = facade.GetMapStage("island1-stage1");
    ASSERT_NE(stage, nullptr);
    auto map = facade.GetPlayer().Map();
    ASSERT_TRUE(map && !map->Spots().empty());
    auto spot = map->Spots().front();
    auto capsules = facade.GetCapsules();
    ASSERT_FALSE(capsules.empty());
    auto capsule = capsules.begin()->second;
    auto story = Game::GameData::StageChallengeDefinition::Create(stage);
    auto replay = Game::GameData::ReplayStageChallengeDefinition::Create(stage, 1);
    auto tutorial = Game::GameData::TutorialChallengeDefinition::Create("Tutorial", "zuvevid", 1);
    Game::Logic::Gameplay::GameplayData attempt;
    // 12.5 has an exact binary form, so the float still equals the 12.5 of the literal once
    // written and parsed.
    attempt.ElapsedTime = 12.5f;
    attempt.TotalErrorsCount = 2;
    attempt.TimesAddedExtraTime = 1;
    attempt.ResetCount = 0;
    // Ten voxels with seven of them correct must give the 3 in number_of_missing_cubes.
    attempt.ModelTotalVoxels = 10;
    attempt.CurrentCorrectVoxels = 7;
    const std::string rarity(Game::PlayerData::EnumName(Game::PlayerData::CapsuleRarityNames, capsule->Rarity()));

    // A row with a bag but null properties skips the comparison with a literal; its key order and
    // value types are still checked.
    struct Case
    {
        const char* name;
        std::optional<PropertyBag> data;
        // The properties as the back ends that keep types write them (none: the one-argument call).
        const char* properties;
    };
    // An event has several rows where its bag has variants: a build starts as story, replay or
    // tutorial, and the game opens plainly or from a notification.
    const std::vector<Case> cases = {
        {Events::EVENT_NAV_CORV_SPLASH, std::nullopt, nullptr},
        {Events::EVENT_NAV_GAME_SPLASH, std::nullopt, nullptr},
        {Events::EVENT_CONV_SHOW_REG, std::nullopt, nullptr},
        {Events::EVENT_CONV_USER_REG, std::nullopt, nullptr},
        {Events::EVENT_GP_BUY_LEVEL, Data::DataForUnlockStage(*stage, true),
         R"({"model_id":"duck","succesfully":true})"},
        {Events::EVENT_GP_BUY_SPOT, Data::DataForBuyingSpot(*spot, false), nullptr /* checked below: the spot id */},
        {Events::EVENT_GP_START_BUILD, Data::DataForStartBuild(*story),
         R"({"model_id":"duck","model_type":"story","rebuild":false})"},
        // A replay runs in the tutorial's game mode.
        {Events::EVENT_GP_START_BUILD, Data::DataForStartBuild(*replay),
         R"({"model_id":"duck","model_type":"zuvevid","rebuild":true})"},
        {Events::EVENT_GP_START_BUILD, Data::DataForStartBuild(*tutorial),
         R"({"model_id":"zuvevid","model_type":"zuvevid","rebuild":false})"},
        {Events::EVENT_GP_FAILED_BUILD, Data::DataForFailedBuilding(*story, true),
         R"({"model_id":"duck","model_type":"story","fail_reason":"time_limit","offered_video_reward":true})"},
        {Events::EVENT_GP_EXTEND_TIME, Data::DataForExtendTime(*story, "gems", false, 10, true),
         R"({"model_id":"duck","extend_method":"gems","offered_video_reward":false,"price":10,"repeated_model":true})"},
        {Events::EVENT_GP_FINISH_BUILD, Data::DataForFinishLevel(attempt, *story, false, {true, false}),
         R"({"model_id":"duck","model_type":"story","end_reason":"quit","elapsed_time":12.5,"number_of_errors":2,)"
         R"("number_of_added_time":1,"number_of_resets":0,"number_of_missing_cubes":3,"user_zoomed_camera":true,)"
         R"("user_panned_camera":false,"rebuild":false})"},
        {Events::EVENT_GP_SHOW_DIALOG, Data::DataForShowDialogue("duck_ended", "story", true, 2),
         R"({"dialog_id":"duck_ended","dialog_type":"story","user_skipped":true,"page_number_skipped":2})"},
        {Events::EVENT_GP_ISLAND_COMPLETED, Data::DataForIslandCompleted(1, 250),
         R"({"current_island":1,"coins_balance":250})"},
        {Events::EVENT_FIRST_HYPERCUBE, Data::DataForFirstHyperCube(2, "cube", 300),
         R"({"current_island":2,"model_id":"cube","coins_balance":300})"},
        {Events::EVENT_NAV_VIEW_MAP, std::nullopt, nullptr},
        {Events::EVENT_NAV_VIEW_INVENTORY, std::nullopt, nullptr},
        {Events::EVENT_NAV_VIEW_CAPSULES, std::nullopt, nullptr},
        {Events::EVENT_NAV_VIEW_SHOP, std::nullopt, nullptr},
        {Events::EVENT_NAV_LOCAL_NOTI_SHOWN, Data::DataForNotificationShown("local"),
         R"({"notification_type":"local"})"},
        {Events::EVENT_NAV_OPEN_GAME, Data::DataForOpenGame(false, "none", "none"),
         R"({"referral":"openApp","notification_type":"none","notification_id":"none"})"},
        {Events::EVENT_NAV_OPEN_GAME, Data::DataForOpenGame(true, "local", "3days"),
         R"({"referral":"notification","notification_type":"local","notification_id":"3days"})"},
        {Events::EVENT_INV_SELECT_MODEL, Data::DataForInventoriedItem("duck"), R"({"model_id":"duck"})"},
        {Events::EVENT_INV_SELL_MODEL, Data::DataForInventoriedItem("duck"), R"({"model_id":"duck"})"},
        {Events::EVENT_FIRST_MODEL_SOLD, Data::DataForFirstModelSold(1, "duck", 120),
         R"({"current_island":1,"model_id":"duck","coins_balance":120})"},
        {Events::EVENT_CINV_ACTIVATE_CAPSULE, Data::DataForCapsule(*capsule), nullptr},
        {Events::EVENT_CINV_ACCEL_CAPSULE, Data::DataForCapsule(*capsule), nullptr},
        {Events::EVENT_CINV_OPEN_CAPSULE, Data::DataForCapsule(*capsule), nullptr},
        {Events::EVENT_SH_BUY_ITEM_INTENT, Data::DataForBuyingShopProductIntent("gems_small", 10, "EUR", 0.99),
         R"({"item_id":"gems_small","item_qty":10,"item_price_currency":"EUR","item_price":0.99})"},
        {Events::EVENT_SH_BUY_ITEM, Data::FillCommonDictionaryShopProducts("coins_small", 500, "GEM", 10),
         R"({"item_id":"coins_small","item_qty":500,"item_price_currency":"GEM","item_price":10})"},
        {Events::EVENT_SH_FIRST_PURCHASE, Data::DataForFirstPurchase("gems_small", "EUR", 0.99, 3),
         R"({"item_id":"gems_small","item_price_currency":"EUR","item_price":0.99,"stages_completed":3})"},
        {Events::EVENT_INTERNAL_RATE, Data::DataForInternalRate("p1", false, "slow"),
         R"({"rate_type":"p1","calification":"bad","comments":"slow"})"},
        {Events::EVENT_MONT_COIN_SPENT, Data::DataForCoinsSpent("stage", 150), R"({"type":"stage","coins_spent":150})"},
        {Events::EVENT_MONT_OUT_OF_RESOURCES, Data::DataForOutOfResources(1, 0, 5, "coin"),
         R"({"current_island":1,"coins_balance":0,"gems_balance":5,"out_of":"coin"})"},
    };
    // Leaves behind whatever signing up and loading wrote, so the first row finds its own lines
    // alone.
    Skip();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.data)
            ClientServices::SendEvent(c.name, *c.data);
        else
            ClientServices::SendEvent(c.name);
        auto amplitude = EventLines("amplitude");
        auto engine = EventLines("engine");
        auto firebase = EventLines("firebase");
        Skip();
        // Exactly one line per back end also rules out an event sent twice. These are ASSERTs
        // because element 0 is read next.
        ASSERT_EQ(amplitude.size(), 1u);
        ASSERT_EQ(engine.size(), 1u);
        ASSERT_EQ(firebase.size(), 1u);
        EXPECT_EQ(amplitude[0]["name"], c.name);
        EXPECT_EQ(engine[0]["name"], c.name);
        // The adapter's own function gives the expected name, so this shows that the name passed
        // through it, for example "Shop - Buy Item" as "ShopBuyItem".
        EXPECT_EQ(firebase[0]["name"], Game::Metrics::Adapters::FirebaseAnalyticsAdapter::RemoveSpaces(c.name));
        if (!c.data) {
            // No bag: the one-argument call, never an empty bag.
            EXPECT_FALSE(amplitude[0].contains("properties"));
            EXPECT_FALSE(firebase[0].contains("parameters"));
            continue;
        }
        const Json& props = amplitude[0]["properties"];
        // With the engine equal to amplitude, the checks on props below hold for both.
        EXPECT_EQ(props, engine[0]["properties"]);
        // Keys in the builder's order.
        std::vector<std::string> keys;
        for (auto it = props.begin(); it != props.end(); ++it)
            keys.push_back(it.key());
        std::vector<std::string> built;
        for (const auto& [key, value] : *c.data)
            built.push_back(key);
        // Also covers the rows without a literal, whose key order is checked nowhere else in the
        // loop.
        EXPECT_EQ(keys, built);
        if (c.properties) {
            const Json expected = Json::parse(c.properties);
            EXPECT_EQ(props, expected) << props.dump();
            // Equality is not enough here: the JSON library treats 10 and 10.0 as equal. Comparing
            // kinds catches an integer that turned into a float.
            for (auto it = expected.begin(); it != expected.end(); ++it)
                EXPECT_EQ(Kind(props[it.key()]), Kind(it.value())) << it.key();
        }
        // Firebase: integers as integers, floats as numbers, the rest (booleans, decimals, names) as text.
        const Json& params = firebase[0]["parameters"];
        // The expectation follows the type held in the bag, not the amplitude line: a boolean is
        // "boolean" there but "text" here.
        for (const auto& [key, value] : *c.data) {
            const std::string kind = std::holds_alternative<int>(value)     ? "integer"
                                     : std::holds_alternative<float>(value) ? "number"
                                                                            : "text";
            EXPECT_EQ(Kind(params[key]), kind) << key;
        }
    }

    // The values the table could not spell out.
    ClientServices::SendEvent(Events::EVENT_GP_BUY_SPOT, Data::DataForBuyingSpot(*spot, false));
    auto buySpot = EventLines("amplitude");
    // Without this the next read would return the spot event as well, and the size check on the
    // capsule event would fail.
    Skip();
    ASSERT_EQ(buySpot.size(), 1u);
    // The id is pasted into the JSON text unescaped, so it must hold no quote or backslash.
    EXPECT_EQ(buySpot[0]["properties"], Json::parse(R"({"spot_id":")" + spot->Id + R"(","succesfully":false})"));
    ClientServices::SendEvent(Events::EVENT_CINV_OPEN_CAPSULE, Data::DataForCapsule(*capsule));
    auto open = EventLines("amplitude");
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]["properties"], Json::parse(R"({"capsule_type":")" + rarity + R"("})"));
}

} // namespace
