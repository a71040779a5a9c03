/*
 * Checks the analytics log of a played session, a text file with one JSON object per line, and
 * reports differences as test failures. Each logged event is first compared with a table of known
 * events for its name, the order of its parameters and the kind of each value, and is then kept
 * under its name. Once the whole file is read, the kept events are checked together: which ones
 * must occur and which values they carry across the session. The game's printed output decides
 * only whether an event for extra time is expected.
 */
#include "tests/app/SessionAnalytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// "integer", "number" (an integer or not: decimals and seconds), "boolean" or "text".
using Schema = std::vector<std::pair<std::string, std::string>>;

// Every event the game sends, with its parameters in order (none: the event has no parameters).
const std::map<std::string, Schema>& Events()
{
    // Built on the first call and kept, so references and iterators into it stay valid. Names and
    // keys are compared letter by letter, so "succesfully" and "calification" must stay spelled as
    // the game sends them. The order within an entry counts too.
    static const std::map<std::string, Schema> events{
        {"Navigation - Corv Splash", {}},
        {"Navigation - Game Splash", {}},
        {"Conversion - Show Registration", {}},
        {"Conversion - User Registered", {}},
        {"Gameplay - Buy Level", {{"model_id", "text"}, {"succesfully", "boolean"}}},
        {"Gameplay - Buy spot", {{"spot_id", "text"}, {"succesfully", "boolean"}}},
        {"Gameplay - Start Building", {{"model_id", "text"}, {"model_type", "text"}, {"rebuild", "boolean"}}},
        {"Gameplay - Failed Building",
         {{"model_id", "text"}, {"model_type", "text"}, {"fail_reason", "text"}, {"offered_video_reward", "boolean"}}},
        {"Gameplay - Extend Time",
         {{"model_id", "text"},
          {"extend_method", "text"},
          {"offered_video_reward", "boolean"},
          {"price", "integer"},
          {"repeated_model", "boolean"}}},
        {"Gameplay - Finish Building",
         {{"model_id", "text"},
          {"model_type", "text"},
          {"end_reason", "text"},
          {"elapsed_time", "number"},
          {"number_of_errors", "integer"},
          {"number_of_added_time", "integer"},
          {"number_of_resets", "integer"},
          {"number_of_missing_cubes", "integer"},
          {"user_zoomed_camera", "boolean"},
          {"user_panned_camera", "boolean"},
          {"rebuild", "boolean"}}},
        {"Gameplay - Show Dialog",
         {{"dialog_id", "text"},
          {"dialog_type", "text"},
          {"user_skipped", "boolean"},
          {"page_number_skipped", "integer"}}},
        {"Gameplay - Island completed", {{"current_island", "integer"}, {"coins_balance", "integer"}}},
        {"Gameplay - First Hypercube",
         {{"current_island", "integer"}, {"model_id", "text"}, {"coins_balance", "integer"}}},
        {"Navigation - View Map", {}},
        {"Navigation - View Models Inventory", {}},
        {"Navigation - View Capsules Inventory", {}},
        {"Navigation - View Shop", {}},
        {"Navigation - Local Notification Shown", {{"notification_type", "text"}}},
        {"Navigation - Open Game", {{"referral", "text"}, {"notification_type", "text"}, {"notification_id", "text"}}},
        {"Models Inventory - Select Model", {{"model_id", "text"}}},
        {"Models Inventory - Sell Model", {{"model_id", "text"}}},
        {"Models Inventory - First Model Sold",
         {{"current_island", "integer"}, {"model_id", "text"}, {"coins_balance", "integer"}}},
        {"Capsules Inventory - Activate Capsule", {{"capsule_type", "text"}}},
        {"Capsules Inventory - Accelerate Capsule", {{"capsule_type", "text"}}},
        {"Capsules Inventory - Open Capsule", {{"capsule_type", "text"}}},
        {"Shop - Buy Item Intent",
         {{"item_id", "text"}, {"item_qty", "integer"}, {"item_price_currency", "text"}, {"item_price", "number"}}},
        {"Shop - Buy Item",
         {{"item_id", "text"}, {"item_qty", "integer"}, {"item_price_currency", "text"}, {"item_price", "number"}}},
        {"Shop - First Purchase",
         {{"item_id", "text"},
          {"item_price_currency", "text"},
          {"item_price", "number"},
          {"stages_completed", "integer"}}},
        {"Rate - Rate Internal Release App", {{"rate_type", "text"}, {"calification", "text"}, {"comments", "text"}}},
        {"Monetization - Coin Spent", {{"type", "text"}, {"coins_spent", "integer"}}},
        {"Monetization - Out of Resources",
         {{"current_island", "integer"},
          {"coins_balance", "integer"},
          {"gems_balance", "integer"},
          {"out_of", "text"}}},
    };
    return events;
}

// The events the scenario passes through: start-up and the map, the tutorial, a stage won and replayed,
// random challenges won and lost with extra time, the capsule, a stage and a spot bought and a model placed and
// sold by taps on the map and the inventory, the return after a notification's time, the shop.
const std::vector<std::string>& Required()
{
    // An event that is in the table but not listed here may be absent without a failure. "Gameplay
    // - Extend Time" is such a case: it is demanded below only if the output says that time was
    // bought.
    static const std::vector<std::string> required{
        "Navigation - Open Game",
        "Navigation - View Map",
        "Navigation - View Models Inventory",
        "Navigation - Local Notification Shown",
        "Gameplay - Start Building",
        "Gameplay - Finish Building",
        "Gameplay - Failed Building",
        "Gameplay - Buy Level",
        "Gameplay - Buy spot",
        "Monetization - Coin Spent",
        "Models Inventory - Select Model",
        "Models Inventory - Sell Model",
        "Models Inventory - First Model Sold",
        "Capsules Inventory - Activate Capsule",
        "Capsules Inventory - Accelerate Capsule",
        "Shop - Buy Item",
        "Shop - First Purchase",
    };
    return required;
}

// An integer passes as "number" too, but a decimal does not pass as "integer": 3 satisfies both,
// 3.5 only "number". Any other kind is treated as text, so a misspelled kind in the table would
// demand a string.
bool HasKind(const Json& v, const std::string& kind)
{
    if (kind == "integer")
        return v.is_number_integer();
    if (kind == "number")
        return v.is_number();
    if (kind == "boolean")
        return v.is_boolean();
    return v.is_string();
}

} // namespace

// Returns void because the ASSERT macros need it. A failed ASSERT leaves only this function, so
// the caller continues after it, while a failed EXPECT lets the remaining checks run.
void ExpectSessionAnalytics(const std::string& path, const std::string& output)
{
    std::ifstream in(path);
    ASSERT_TRUE(in) << "no " << path;
    std::map<std::string, std::vector<Json>> sent;
    std::string line;
    while (std::getline(in, line)) {
        // The last argument turns exceptions off: a broken line gives a discarded value, which the
        // next check reports together with its text.
        Json node = Json::parse(line, nullptr, false);
        // Comes before the filter on back end and call, so every line must be valid JSON, even
        // those that are skipped afterwards. An empty line fails as well.
        ASSERT_FALSE(node.is_discarded()) << "not JSON: " << line;
        // Debug builds: Amplitude receives everything, the other two back ends nothing.
        if (node.value("backend", "") != "amplitude" || node.value("call", "") != "logEvent")
            continue;
        const std::string name = node.value("name", "");
        auto known = Events().find(name);
        // Reported without ending the loop, so one run shows all unknown names. Such an event is
        // not kept for the later checks.
        if (known == Events().end()) {
            ADD_FAILURE() << "an event of no known name: " << line;
            continue;
        }
        const Schema& schema = known->second;
        // An event without parameters must leave the member out altogether; an empty object would
        // fail.
        if (schema.empty()) {
            EXPECT_FALSE(node.contains("properties")) << line;
        } else {
            // Fatal, because the later checks read the properties of kept events without looking
            // for the member again.
            ASSERT_TRUE(node.contains("properties")) << line;
            const Json& props = node["properties"];
            std::vector<std::string> keys;
            // The ordered JSON type keeps the keys as they stand in the file; the library's
            // default type would sort them and hide a wrong order.
            for (auto it = props.begin(); it != props.end(); ++it)
                keys.push_back(it.key());
            std::vector<std::string> expected;
            for (const auto& [key, kind] : schema)
                expected.push_back(key);
            // Compares the whole lists, so a missing, an additional or a misplaced key fails:
            // "succesfully" before "model_id" is refused although both are there.
            EXPECT_EQ(keys, expected) << line;
            for (const auto& [key, kind] : schema) {
                // A missing key was already reported by the comparison above, and a constant JSON
                // object must not be indexed with a key it lacks.
                if (props.contains(key)) {
                    EXPECT_TRUE(HasKind(props[key], kind)) << key << " is no " << kind << ": " << line;
                }
            }
        }
        // Kept even if a value had the wrong kind, so the checks on the whole session still see
        // the event.
        sent[name].push_back(node);
    }
    // Must stay ahead of the lookups with sent[...] below: these insert an empty list for an
    // absent name, and count would then find it.
    for (const std::string& name : Required())
        EXPECT_TRUE(sent.count(name)) << "the session sent no \"" << name << "\"";
    if (output.find("Autoplay: extra time bought") != std::string::npos) {
        EXPECT_TRUE(sent.count("Gameplay - Extend Time")) << "extra time was bought";
    }

    // The building events name the kind of challenge as the studio's dashboards read it.
    std::set<std::string> types;
    bool rebuilt = false;
    for (const Json& e : sent["Gameplay - Start Building"]) {
        types.insert(e["properties"].value("model_type", ""));
        // Stays true once one event is a rebuild; the others may be first builds.
        rebuilt = rebuilt || e["properties"].value("rebuild", false);
    }
    EXPECT_EQ(types, (std::set<std::string>{"zuvevid", "story", "random"}));
    EXPECT_TRUE(rebuilt) << "the replay of the stage is a rebuild";
    std::set<std::string> ends;
    for (const Json& e : sent["Gameplay - Finish Building"])
        ends.insert(e["properties"].value("end_reason", ""));
    // Both endings have to occur, and no other may.
    EXPECT_EQ(ends, (std::set<std::string>{"completed", "quit"}));
    // With no such event the loop checks nothing; its absence is reported by the required list.
    for (const Json& e : sent["Navigation - Open Game"])
        EXPECT_EQ(e["properties"].value("referral", ""), "openApp");

    // The stage and the spot were bought, and each purchase spent its coins right after it.
    for (const char* bought : {"Gameplay - Buy Level", "Gameplay - Buy spot"}) {
        // One successful purchase is enough, so an attempt that was refused does not fail the
        // check.
        bool succeeded = false;
        for (const Json& e : sent[bought])
            succeeded = succeeded || e["properties"].value("succesfully", false);
        EXPECT_TRUE(succeeded) << "no successful \"" << bought << "\"";
    }
    std::set<std::string> spentOn;
    for (const Json& e : sent["Monetization - Coin Spent"]) {
        spentOn.insert(e["properties"].value("type", ""));
        // A missing amount reads as 0 and fails here too.
        EXPECT_GT(e["properties"].value("coins_spent", 0), 0) << e.dump();
    }
    // Coins may go to these two purposes only, and each must occur at least once.
    EXPECT_EQ(spentOn, (std::set<std::string>{"stage", "spot"}));
    // The model placed and the one sold are named by their ids.
    for (const char* name : {"Models Inventory - Select Model", "Models Inventory - Sell Model"})
        for (const Json& e : sent[name])
            EXPECT_FALSE(e["properties"].value("model_id", "").empty()) << e.dump();
    for (const Json& e : sent["Navigation - Local Notification Shown"])
        EXPECT_EQ(e["properties"].value("notification_type", ""), "local");
}
