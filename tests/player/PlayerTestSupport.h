#pragma once
// Fixture and sample documents shared by the player tests.
#include <memory>
#include <string>
#include <vector>

#include "foundation/core/TimeHelper.h"
#include "player/facades/TriggersFacade.h"
#include "player/model/IPlayerServices.h"
#include "player/model/JsonReader.h"
#include "player/model/Player.h"
#include "player/model/PlayerState.h"
#include "tests/support/HeadlessTest.h"

namespace PlayerTests {

using Game::PlayerData::Json;

// Counts the trigger checks the model asks for.
class CountingTriggers : public Game::Facades::ITriggersService
{
public:
    void CheckTriggers() override { ++checks; }
    int checks = 0;
};

// Records what the player asks of the subsystems above it.
class RecordingServices : public Game::PlayerData::IPlayerServices
{
public:
    void SetInitialUserProperties() override { calls.push_back("SetInitialUserProperties"); }
    void CheckTriggers() override { calls.push_back("CheckTriggers"); }
    void PreloadBlueprint(const std::string& id, int version) override
    {
        calls.push_back("PreloadBlueprint " + id + " " + std::to_string(version));
    }
    void GetRandomChallenge(ChallengeCallback onReceived) override
    {
        calls.push_back("GetRandomChallenge");
        pending = std::move(onReceived);
    }
    std::vector<std::string> calls;
    ChallengeCallback pending;
};

class PlayerTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Sets the device clock (and so the server clock, with no delta) to a timestamp in ms.
    void SetNow(std::int64_t timestampMs);
    std::int64_t Now() const { return nowMs_; }

    // Builds the record of a document and fills the player from it.
    Game::Api::States::PlayerState Fill(const Json& document);

    std::shared_ptr<CountingTriggers> triggers;
    std::shared_ptr<RecordingServices> services;

private:
    std::int64_t nowMs_ = 0;
};

// A small but complete player-state document.
Json SampleDocument();
// A capsule object of the holder section.
Json Capsule(const std::string& id, const std::string& rarity, int durationMs, const std::string& state,
             std::int64_t startedMs = 0, int gemsFactor = 2, int timeUnitMs = 600000);

} // namespace PlayerTests
