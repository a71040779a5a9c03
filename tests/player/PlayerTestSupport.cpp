/*
 * Puts the shared state that the player code reads into a known condition around each test, and
 * builds the JSON documents the tests fill the player from. The player, settings, session flags,
 * clock and trigger service are reached through static calls, so a value left by one test would
 * otherwise show up in the next. A test usually takes SampleDocument, edits the sections it cares
 * about and passes the result to Fill, which parses it into a PlayerState and hands that to the
 * player. SetUp installs the recording services before the test body runs, so the calls made by a
 * fill can be checked.
 */
#include "tests/player/PlayerTestSupport.h"

#include "foundation/core/SessionFlags.h"
#include "player/settings/GameSettings.h"
#include "player/settings/LocalProperties.h"

namespace PlayerTests {

using Game::Utils::DateTime;
using Game::Utils::TimeHelper;

void PlayerTest::SetUp()
{
    HeadlessTest::SetUp();
    // Removes a player left from before, together with its credentials and parts. The new one is
    // created by the Instance call at the end, after settings, flags and clock are reset.
    Game::PlayerData::Player::DestroyInstance();
    Game::Settings::LocalProperties::Clear();
    Game::Settings::GameSettings::Reset();
    Corvane::Utils::SessionFlags::Flags().clear();
    // With no delta the server clock equals the device clock, so SetNow sets both.
    TimeHelper::serverDeltaTime = Game::Utils::TimeSpan();
    SetNow(1700000000000LL);
    triggers = std::make_shared<CountingTriggers>();
    Game::Facades::TriggersFacade::SetService(triggers);
    services = std::make_shared<RecordingServices>();
    // This call creates the player, which reads the stored credentials at that moment. A test that
    // writes its own credentials must destroy the instance again for them to be read.
    Game::PlayerData::Player::Instance().SetServices(services);
}

void PlayerTest::TearDown()
{
    // The player goes first, while the services and the base fixture are still in place; the base
    // TearDown comes last, mirroring SetUp.
    Game::PlayerData::Player::DestroyInstance();
    Game::Facades::TriggersFacade::SetService(nullptr);
    Game::Settings::LocalProperties::Clear();
    Game::Settings::GameSettings::Reset();
    // Drops the fixed clock that SetNow installed, so it does not carry over into later tests.
    TimeHelper::SetDeviceClock(nullptr);
    TimeHelper::serverDeltaTime = Game::Utils::TimeSpan();
    HeadlessTest::TearDown();
}

void PlayerTest::SetNow(std::int64_t timestampMs)
{
    nowMs_ = timestampMs;
    DateTime now = TimeHelper::GetDateTime(timestampMs);
    // The lambda holds its own copy of the time: the clock stands still until the next SetNow and
    // does not refer back to the fixture.
    TimeHelper::SetDeviceClock([now] { return now; });
}

Game::Api::States::PlayerState PlayerTest::Fill(const Json& document)
{
    // An exception here leaves before InitializePlayerState is reached, so a rejected document
    // cannot change the player.
    auto state = Game::Api::States::PlayerState::FromDocument(document);
    Game::PlayerData::Player::Instance().InitializePlayerState(state);
    return state;
}

Json Capsule(const std::string& id, const std::string& rarity, int durationMs, const std::string& state,
             std::int64_t startedMs, int gemsFactor, int timeUnitMs)
{
    // The double braces matter: {{"id", state}} makes an object with one member, while {"id",
    // state} would make an array of two strings.
    Json capsule{{"id", id},
                 {"rarity", rarity},
                 {"activationTime", durationMs},
                 {"accelerationCost", {{"gemsFactor", gemsFactor}, {"timeUnit", timeUnitMs}}},
                 {"contents", {{"coins", {{"minValue", 10}, {"maxValue", 50}}}}},
                 {"state", {{"id", state}}}};
    // Only an active capsule carries a start time; for other states startedMs is ignored.
    if (state == "ACTIVE")
        capsule["state"]["startedTime"] = startedMs;
    return capsule;
}

// Returns a new document on each call, so edits in one test do not reach another. Tests assert its
// values directly (500 coins, 2 cats, level 3 with 40 of 300 XP, 4 capsule slots), so a change
// here has to be followed there.
Json SampleDocument()
{
    return Json::parse(R"({
      "profile": {"name": "Ann", "age": 30, "gender": "F", "avatar": "AVATAR_C"},
      "vault": {"funds": [{"currency": "COIN", "quantity": 500}, {"currency": "GEM", "quantity": 20}]},
      "capsuleHolder": {"size": 4, "capsules": [
        {"id": "c1", "rarity": "COMMON", "activationTime": 3600000,
         "accelerationCost": {"gemsFactor": 2, "timeUnit": 600000},
         "contents": {"coins": {"minValue": 10, "maxValue": 50}},
         "state": {"id": "DEACTIVATED"}}]},
      "world": {"islands": [
        {"id": "island1", "state": {"id": "Activated", "requiredLevel": 0, "requiredStages": []},
         "stages": [
           {"id": "island1-stage1", "displayName": "Duck", "blueprintId": "duck", "blueprintVersion": 1,
            "fixedRows": 1,
            "state": {"id": "Completed", "activationCost": 0, "requiredLevel": 0, "requiredStages": []},
            "spots": [
              {"id": "island1-spot1", "state": {"id": "Activated", "activationCost": 50},
               "model": {"id": "cat", "displayName": "Cat", "blueprintId": "cat", "blueprintVersion": 2}},
              {"id": "island1-spot2", "state": {"id": "Deactivated", "activationCost": 60}}]},
           {"id": "island1-stage2", "displayName": "Frog", "blueprintId": "frog", "blueprintVersion": 1,
            "state": {"id": "Deactivated", "activationCost": 100, "requiredLevel": 2,
                      "requiredStages": ["island1-stage1"]},
            "spots": [{"id": "island1-spot3", "state": {"id": "Deactivated", "activationCost": 70}}]}]},
        {"id": "island2", "state": {"id": "Deactivated", "requiredLevel": 5, "requiredStages": ["island1-stage2"]},
         "stages": []}]},
      "inventory": {"models": [{"id": "cat", "displayName": "Cat", "blueprintId": "cat", "blueprintVersion": 2,
                                "rarity": "RARE", "quantity": 2}],
                    "sellPrices": {"COMMON": 10, "RARE": 30, "EXCEPTIONAL": 100}},
      "challenge": {"displayName": "Robot", "blueprintId": "robot", "blueprintVersion": 3, "firstTime": true,
                    "rules": [{"id": "TIME_TRIAL", "properties": {"seconds": 90}}]},
      "level": {"value": 3, "experience": {"current": 40, "max": 300}},
      "stats": {"creationDate": 1600000000000, "profitablePurchasesCount": 0, "purchasesCount": 1,
                "playedRandomCount": 4, "soldModelsCount": 2, "cumulativeLoginDays": 9},
      "preferences": {"taskTrigger-intro": "1", "volume": 7}
    })");
}

} // namespace PlayerTests
