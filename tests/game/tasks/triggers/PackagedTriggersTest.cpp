// The packaged triggers file against a player going through the tutorial: which trigger runs next.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/tasks/locks/GameLocks.h"
#include "game/tasks/triggers/GameTaskTriggersService.h"
#include "player/facades/PlayerFacade.h"
#include "player/model/CapsuleSlot.h"
#include "player/model/Player.h"
#include "player/model/PlayerCapsules.h"
#include "player/model/PlayerPreferences.h"
#include "tasks/engine/locks/LockService.h"
#include "tasks/engine/locks/LockSettings.h"
#include "tasks/engine/triggers/TaskTriggersSettings.h"
#include "tasks/engine/triggers/TaskTriggersSettingsParser.h"
#include "tests/game/tasks/support/GameFixture.h"
#include "tests/support/PackagedTaskFile.h"

using namespace Game::Tasks::Testing;
using Game::Logic::Gameplay::GameplayState;
using Game::PlayerData::CapsuleSlotStatus;

namespace {

using Parser = Corvane::TaskTriggers::TaskTriggersSettingsParser<Game::Locks::Parsers::GameLockDto>;

// Loads the packaged definitions into the engine-wide settings and asks a real service what comes
// next. A test alternates Fill, which replaces the player document, Next, which only asks, and
// Ran, which records a run in the service and in counts. Fill copies counts into the new
// document's preferences, so a trigger that has run is still known to have run after the document
// is replaced.
class PackagedTriggersTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The lock checkers, lock settings and trigger definitions are singletons shared by the
        // whole process, so what an earlier test left there goes before the file is parsed.
        Clear();
        // A fatal assertion inside a helper only returns from that helper. The wrapper makes SetUp
        // stop as well, so nothing is parsed after a failed read.
        ASSERT_NO_FATAL_FAILURE(Engine::Testing::ReadPackagedTaskFile());
        Parser parser(Parser::DefaultPath);
        ASSERT_NO_THROW(parser.ParseNow());
        service = std::make_shared<Game::TaskTiggers::GameTaskTriggersService>();
    }
    void TearDown() override
    {
        Clear();
        GameFixture::TearDown();
    }
    static void Clear()
    {
        Corvane::Locks::LockService::Instance().SetCheckers({});
        Corvane::Locks::LockSettings::Instance().Clear();
        Corvane::TaskTriggers::TaskTriggersSettings::Instance().SetDefinitions(
            std::make_shared<Corvane::TaskTriggers::TaskTriggerDefinitionMap>());
    }

    // Tests fill this by position, as in {"Ann", "Completed", "Deactivated", "Deactivated", true},
    // so the order of the members matters. The defaults describe a new player: no name, the first
    // stage open, the others shut and no capsule.
    struct World
    {
        std::string name;
        const char* stage1 = "Activated";
        const char* stage2 = "Deactivated";
        const char* stage3 = "Deactivated";
        bool capsule = false;
    };
    // A one-island player: four stages of which each needs the one before it.
    void Fill(const World& w)
    {
        std::string capsules = w.capsule ? R"([{"id": "c1", "rarity": "COMMON", "activationTime": 1800000,
             "accelerationCost": {"gemsFactor": 1, "timeUnit": 600000},
             "contents": {"coins": {"minValue": 10, "maxValue": 50}}, "state": {"id": "DEACTIVATED"}}])"
                                         : "[]";
        // The required text goes into the JSON array as it is, so it must bring its own quotes; an
        // empty string gives an empty array, a stage that needs no other.
        auto stage = [](int n, const char* state, const char* required) {
            return "{\"id\": \"island1-stage" + std::to_string(n) + "\", \"displayName\": \"S\", \"blueprintId\": \"b" +
                   std::to_string(n) + "\", \"blueprintVersion\": 1, \"state\": {\"id\": \"" + state +
                   "\", \"activationCost\": 50, \"requiredLevel\": 0, \"requiredStages\": [" + required +
                   "]}, \"spots\": []}";
        };
        // The name is pasted in without escaping, so it must hold no quote or backslash. Stage 4
        // stays deactivated in each world. The document's preferences are empty, so the counts can
        // only be put back once it has been parsed.
        FillPlayer(Game::PlayerData::Json::parse(
            R"({"profile": {"name": ")" + w.name + R"(", "age": 30, "gender": "F", "avatar": "AVATAR_C"},
              "vault": {"funds": [{"currency": "COIN", "quantity": 300}, {"currency": "GEM", "quantity": 30}]},
              "capsuleHolder": {"size": 4, "capsules": )" +
            capsules + R"(},
              "world": {"islands": [{"id": "island1", "state": {"id": "Activated", "requiredLevel": 0,
                "requiredStages": []}, "stages": [)" +
            stage(1, w.stage1, "") + "," + stage(2, w.stage2, "\"island1-stage1\"") + "," +
            stage(3, w.stage3, "\"island1-stage2\"") + "," + stage(4, "Deactivated", "\"island1-stage3\"") +
            R"(]}]},
              "inventory": {"models": [], "sellPrices": {"COMMON": 10, "RARE": 30, "EXCEPTIONAL": 100}},
              "level": {"value": 1, "experience": {"current": 0, "max": 100}},
              "stats": {"creationDate": 1600000000000, "profitablePurchasesCount": 0, "purchasesCount": 0,
                        "playedRandomCount": 0, "soldModelsCount": 0, "cumulativeLoginDays": 1},
              "preferences": {}})"));
        // The server keeps the run counts across documents.
        for (const auto& [key, count] : counts)
            Game::Facades::PlayerFacade::Instance().GetPreferences()->Set(key, count);
    }
    // What the trigger manager would run now (highest priority first), or "" for nothing.
    std::string Next()
    {
        auto available = service->GetAvailableTaskTrigger(Corvane::Tasks::Value(), true);
        return available.empty() ? "" : available.front()->Name();
    }
    // What the manager does at the end of a triggered task.
    void Ran(const std::string& trigger)
    {
        // The service has to write the count to the preferences itself: counts reaches them only
        // at the next Fill. TutorialCapsule, for one, runs after the last Fill of the tutorial
        // test, so the 1 read at its end comes from this call.
        service->MarkTaskTriggerAsCompleted(trigger);
        ++counts["taskTrigger-" + trigger];
    }
    void Capsule(CapsuleSlotStatus status)
    {
        // Takes the first capsule without a check, so the last Fill must have had capsule set. The
        // status changes in place, which leaves the document and its preferences as they are.
        Game::PlayerData::Player::Instance().Capsules()->Capsules().begin()->second->ChangeStatus(status);
    }

    std::shared_ptr<Game::TaskTiggers::GameTaskTriggersService> service;
    std::map<std::string, int> counts;
};

TEST_F(PackagedTriggersTest, EveryTriggerStartsATaskOfTheFileAndHasALock)
{
    const auto& triggers = Corvane::TaskTriggers::TaskTriggersSettings::Instance().GetTaskTriggersDefinitions();
    // Without a lower bound the loop would pass on an empty list.
    ASSERT_GE(triggers.size(), 8u);
    for (const auto& trigger : triggers) {
        SCOPED_TRACE(trigger->Name());
        EXPECT_NO_THROW(Corvane::Tasks::Settings::TaskSettings::Instance().GetDefinition(trigger->TaskName()));
        // A trigger without a lock would run on every screen.
        EXPECT_TRUE(trigger->Lock());
    }
}

// A new player from the first map to the next stage, step by step as each tutorial task ends.
TEST_F(PackagedTriggersTest, TheTutorialStepsFollowOneAnotherAsThePlayerAdvances)
{
    logic->state = Game::Tasks::GameState::Loading;
    Fill({});
    EXPECT_EQ(Next(), "") << "nothing before the map";
    logic->state = Game::Tasks::GameState::Main;
    // Only the game state has changed since the empty answer above, so the locks must be judged
    // anew at each call.
    EXPECT_EQ(Next(), "TutorialProfile");
    Ran("TutorialProfile");
    // Its run is already counted, so it is the missing name and not a run limit that decides here.
    EXPECT_EQ(Next(), "TutorialProfile") << "again while the profile has no name";

    Fill({"Ann"});
    EXPECT_EQ(Next(), "TutorialChallenge");
    // The tutorial challenge is running: no tutorial trigger starts in the gameplay state.
    StartGameplay(GameplayState::Playing);
    EXPECT_EQ(Next(), "");
    EndGameplay();
    Ran("TutorialChallenge");
    EXPECT_EQ(Next(), "TutorialFirstStage");
    Ran("TutorialFirstStage");
    EXPECT_EQ(Next(), "") << "nothing until the first stage is won";

    // The first stage won: a capsule in its slot.
    Fill({"Ann", "Completed", "Deactivated", "Deactivated", true});
    EXPECT_EQ(Next(), "TutorialCapsule");
    Ran("TutorialCapsule");
    EXPECT_EQ(Next(), "") << "the random challenge waits until the capsule is opening";
    Capsule(CapsuleSlotStatus::ACTIVE);
    EXPECT_EQ(Next(), "TutorialRandom");
    Capsule(CapsuleSlotStatus::COMPLETED);
    EXPECT_EQ(Next(), "TutorialCapsuleReady") << "the open capsule comes first";
    Ran("TutorialCapsuleReady");
    // The capsule is still COMPLETED, so the random challenge accepts that status as well as
    // ACTIVE; before, it only lost to the trigger of higher priority.
    EXPECT_EQ(Next(), "TutorialRandom");
    Ran("TutorialRandom");
    EXPECT_EQ(Next(), "TutorialNextStage");
    Ran("TutorialNextStage");
    EXPECT_EQ(Next(), "");

    // Each step ran once, and the counts are the player's preferences the server keeps.
    for (const char* step : {"TutorialChallenge", "TutorialFirstStage", "TutorialCapsule", "TutorialCapsuleReady",
                             "TutorialRandom", "TutorialNextStage"})
        EXPECT_EQ(Game::Facades::PlayerFacade::Instance().GetPreferences()->GetInt(std::string("taskTrigger-") + step),
                  1)
            << step;
}

TEST_F(PackagedTriggersTest, HintsLinksAndTheRatingQuestion)
{
    Fill({"Ann", "Completed", "Completed", "Activated"});
    // TutorialCapsuleReady and TutorialNextStage are left out on purpose: neither has run, yet
    // neither is offered below, so the player's state alone must hold them back.
    for (const char* done : {"TutorialChallenge", "TutorialFirstStage", "TutorialCapsule", "TutorialRandom"})
        Ran(done);
    EXPECT_EQ(Next(), "");

    // A lost challenge, once.
    StartGameplay(GameplayState::Playing);
    EXPECT_EQ(Next(), "");
    gameplay->State = GameplayState::Lost;
    EXPECT_EQ(Next(), "HintTimeUp");
    Ran("HintTimeUp");
    // The gameplay is still Lost, so only the recorded run keeps the hint from coming back.
    EXPECT_EQ(Next(), "");
    EndGameplay();

    // A notification's link, each time one is pending, before anything else.
    notifications->link = "Capsules";
    Fill({"Ann", "Completed", "Completed", "Completed"});
    EXPECT_EQ(Next(), "FollowDeepLink");
    Ran("FollowDeepLink");
    // Unlike the hint, a recorded run does not stop this one; it ends when the link is cleared.
    EXPECT_EQ(Next(), "FollowDeepLink");
    notifications->link.clear();
    // The third stage won: the rating question, once.
    EXPECT_EQ(Next(), "AskRating");
    Ran("AskRating");
    EXPECT_EQ(Next(), "");
}

} // namespace
