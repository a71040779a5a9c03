/*
 * Checks the game's lock conditions from the XML of a triggers file to the answer whether a
 * trigger is open. Text is placed under the parser's default path and parsed, which fills the
 * trigger definitions and registers the checkers; a test then looks up a trigger by name and has
 * the lock service check its lock against the player model, gameplay, notifications and cheat
 * flags. Checkers, lock settings and trigger definitions live in singletons, so the fixture clears
 * them around each test. Broken nested conditions are followed to the point where they throw, and
 * on to the trigger service, which logs them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "foundation/core/SessionFlags.h"
#include "game/tasks/locks/GameLocks.h"
#include "player/facades/PlayerFacade.h"
#include "player/model/CapsuleSlot.h"
#include "player/model/Player.h"
#include "player/model/PlayerCapsules.h"
#include "player/model/PlayerMap.h"
#include "player/model/PlayerPreferences.h"
#include "player/model/PlayerProfile.h"
#include "player/model/Stage.h"
#include "tasks/engine/locks/LockService.h"
#include "tasks/engine/locks/LockSettings.h"
#include "tasks/engine/triggers/TaskTriggersService.h"
#include "tasks/engine/triggers/TaskTriggersSettings.h"
#include "tasks/engine/triggers/TaskTriggersSettingsParser.h"
#include "tests/game/tasks/support/GameFixture.h"

using namespace Game::Tasks::Testing;
using Corvane::Locks::LockService;
using Corvane::TaskTriggers::TaskTriggersSettings;
using Game::Logic::Gameplay::GameplayState;

namespace {

using Parser = Corvane::TaskTriggers::TaskTriggersSettingsParser<Game::Locks::Parsers::GameLockDto>;

// A triggers file that uses every game lock condition.
constexpr const char* kTriggers = R"(<config><taskTriggers>
  <taskTrigger name="stageDone" taskName="T"><lock><mapStage id="island1-stage1" state="completed"/></lock></taskTrigger>
  <taskTrigger name="stageEither" taskName="T"><lock><mapStage id="island1-stage2" state="Activated,Completed"/></lock></taskTrigger>
  <taskTrigger name="stageBlank" taskName="T"><lock><mapStage id="island1-stage1" state="Activated, Completed"/></lock></taskTrigger>
  <taskTrigger name="stageUnlocked" taskName="T"><lock><mapStage id="island1-stage3" unlocked="true"/></lock></taskTrigger>
  <taskTrigger name="stageLocked" taskName="T"><lock><mapStage id="island1-stage4" unlocked="true"/></lock></taskTrigger>
  <taskTrigger name="stageMissing" taskName="T"><lock><mapStage id="island9-stage9"/></lock></taskTrigger>
  <taskTrigger name="userFirst" taskName="T"><lock><user firstLogin="true"/></lock></taskTrigger>
  <taskTrigger name="userId" taskName="T"><lock><user id="u-1"/></lock></taskTrigger>
  <taskTrigger name="inMain" taskName="T"><lock><gameState state="Main"/></lock></taskTrigger>
  <taskTrigger name="wrongCase" taskName="T"><lock><gameState state="Gameplay"/></lock></taskTrigger>
  <taskTrigger name="playing" taskName="T"><lock><gameplay state="PLAYING"/></lock></taskTrigger>
  <taskTrigger name="anyGameplay" taskName="T"><lock><gameplay/></lock></taskTrigger>
  <taskTrigger name="twoBombs" taskName="T"><lock><gameplay bombs="2" wrongVoxels="1"/></lock></taskTrigger>
  <taskTrigger name="capsuleActive" taskName="T"><lock><capsuleState state="active"/></lock></taskTrigger>
  <taskTrigger name="capsuleUpper" taskName="T"><lock><capsuleState state="ACTIVE"/></lock></taskTrigger>
  <taskTrigger name="link" taskName="T"><lock><deepLink/></lock></taskTrigger>
  <taskTrigger name="noProfile" taskName="T"><lock><profile/></lock></taskTrigger>
  <taskTrigger name="profileSet" taskName="T"><lock><profile set="true"/></lock></taskTrigger>
  <taskTrigger name="cheat" taskName="T"><lock><cheat playStages="true" autoTutorial="false"/></lock></taskTrigger>
  <taskTrigger name="runsZero" taskName="T"><lock><taskTriggerId id="tutorial" equals="0"/></lock></taskTrigger>
  <taskTrigger name="runsIntro" taskName="T"><lock><taskTriggerId id="intro" equals="1"/></lock></taskTrigger>
  <taskTrigger name="runsBroken" taskName="T"><lock><taskTriggerId id="broken" equals="0"/></lock></taskTrigger>
  <taskTrigger name="and" taskName="T"><lock>
    <nested type="AND"><gameState state="Main"/><mapStage id="island1-stage1" state="Completed"/></nested>
  </lock></taskTrigger>
  <taskTrigger name="or" taskName="T"><lock>
    <nested type="OR"><gameState state="Loading"/><nested type="NOT"><deepLink/></nested></nested>
  </lock></taskTrigger>
  <taskTrigger name="order" taskName="T"><lock>
    <cheat playStages="true"/><mapStage id="island1-stage2" state="Activated"/>
  </lock></taskTrigger>
</taskTriggers></config>)";

class GameLocksTest : public GameFixture
{
protected:
    // The locks are cleared after the base set-up and before the player is filled, so that each
    // test begins with the sample world and without checkers or triggers from an earlier one.
    void SetUp() override
    {
        GameFixture::SetUp();
        ClearLocks();
        FillPlayer(SampleWorld());
    }
    // The singletons outlive the fixture, so they are emptied here too, before the base fixture
    // takes down what it set up.
    void TearDown() override
    {
        ClearLocks();
        GameFixture::TearDown();
    }
    // Empties the three shared stores together. An empty definition map is put in place of the old
    // one, so that a later lookup still has a map to search.
    static void ClearLocks()
    {
        LockService::Instance().SetCheckers({});
        Corvane::Locks::LockSettings::Instance().Clear();
        TaskTriggersSettings::Instance().SetDefinitions(
            std::make_shared<Corvane::TaskTriggers::TaskTriggerDefinitionMap>());
    }
    // The text is stored under the same path that the parser then reads, and ParseNow finishes
    // before the call returns, so a test can query triggers straight afterwards.
    void Read(const std::string& text)
    {
        SetResourceText(Parser::DefaultPath, text);
        Parser parser(Parser::DefaultPath);
        parser.ParseNow();
    }
    // An unknown trigger name is reported as a test failure and counts as closed. The definition
    // is tested first, so that no lock is taken from a null one. An exception thrown by the lock
    // check passes through to the caller.
    static bool Open(const std::string& trigger)
    {
        auto definition = TaskTriggersSettings::Instance().GetTaskTriggerDefinition(trigger);
        EXPECT_TRUE(definition) << trigger;
        return definition && LockService::Instance().CheckLock(definition->Lock().get());
    }
    static Game::PlayerData::Player& Player() { return Game::PlayerData::Player::Instance(); }
};

TEST_F(GameLocksTest, EveryConditionAgainstThePlayerModel)
{
    Read(kTriggers);
    struct Case
    {
        const char* trigger;
        bool open;
    };
    // Expected answers for the untouched sample world. Stage 1 is completed, so "completed"
    // matches without regard to case, but "Activated, Completed" stays closed because the blank
    // after the comma is not trimmed. The capsule state does depend on case: with no change made
    // yet, "ACTIVE" is open and "active" is closed. The trigger named or is open although the
    // state is not Loading, since there is no deep link and its NOT part holds.
    const std::vector<Case> before = {
        {"stageDone", true},    {"stageEither", true},   {"stageBlank", false},    {"stageUnlocked", true},
        {"stageLocked", false}, {"stageMissing", false}, {"inMain", true},         {"wrongCase", false},
        {"playing", false},     {"anyGameplay", false},  {"capsuleActive", false}, {"capsuleUpper", true},
        {"link", false},        {"noProfile", false},    {"profileSet", true},     {"cheat", false},
        {"runsZero", true},     {"runsIntro", true},     {"runsBroken", true},     {"and", true},
        {"or", true},           {"order", false},
    };
    for (const auto& c : before) {
        EXPECT_EQ(Open(c.trigger), c.open) << c.trigger;
    }

    // The player's own facts.
    Player().UserId("u-1");
    // Together with the user id set just before, this opens the two user triggers, which the table
    // above leaves out.
    Player().IsFirstLogin(true);
    EXPECT_TRUE(Open("userFirst"));
    EXPECT_TRUE(Open("userId"));
    Player().UserId("u-2");
    EXPECT_FALSE(Open("userId"));

    // A challenge: the state is compared without case, the counters exactly.
    StartGameplay(GameplayState::Playing, 2, 1);
    // StartGameplay set Playing with 2 bombs and 1 wrong voxel. The file says PLAYING, which
    // matches, and its counters 2 and 1 are equal to these.
    EXPECT_TRUE(Open("playing"));
    EXPECT_TRUE(Open("anyGameplay"));
    EXPECT_TRUE(Open("twoBombs"));
    EXPECT_FALSE(Open("inMain"));
    // Three bombs against the wanted two closes the lock, so the counter is not a minimum.
    gameplay->CurrentBombsUsed = 3;
    EXPECT_FALSE(Open("twoBombs"));
    EndGameplay();

    // A capsule that is opening; a deep link; the cheat flags; no profile name.
    Player().Capsules()->Capsules().begin()->second->ChangeStatus(Game::PlayerData::CapsuleSlotStatus::ACTIVE);
    // The first capsule slot was just changed to ACTIVE, and that one slot is enough to open the
    // condition.
    EXPECT_TRUE(Open("capsuleActive"));
    notifications->link = "Capsules";
    EXPECT_TRUE(Open("link"));
    // The deep link now makes the NOT part false, and the state is still not Loading, so neither
    // branch of the OR holds.
    EXPECT_FALSE(Open("or"));
    notifications->ready = false;
    // The link text is still set; the condition needs the notifications to be ready as well.
    EXPECT_FALSE(Open("link"));
    cheat->playStages = true;
    EXPECT_TRUE(Open("cheat"));
    // Its stage condition held from the start, and playStages was the missing half, so one flag
    // opens this lock too.
    EXPECT_TRUE(Open("order"));
    cheat->autoTutorial = true;
    // Both attributes of the cheat condition must agree: playStages is still true, but
    // autoTutorial no longer has the wanted value false.
    EXPECT_FALSE(Open("cheat"));

    // The run counts are the player's preferences.
    Game::Facades::PlayerFacade::Instance().GetPreferences()->Set("taskTrigger-tutorial", 1);
    // The count is read from the preference "taskTrigger-" followed by the trigger id. It is now
    // 1, while the lock wants 0.
    EXPECT_FALSE(Open("runsZero"));
}

TEST_F(GameLocksTest, ConditionsAreCheckedKindByKindNotInDocumentOrder)
{
    Read(kTriggers);
    auto lock = TaskTriggersSettings::Instance().GetTaskTriggerDefinition("order")->Lock();
    ASSERT_EQ(lock->UnlockDefinitions.size(), 2u);
    // In the file the cheat element comes before mapStage, yet mapStage is first in the parsed
    // list.
    EXPECT_EQ(lock->UnlockDefinitions[0]->Name(), "mapStage");
    EXPECT_EQ(lock->UnlockDefinitions[1]->Name(), "cheat");
    // The Unlocked attribute was not given, so its value prints as nothing and the text ends with
    // a blank.
    EXPECT_EQ(lock->UnlockDefinitions[0]->ParamsStr(), "StageId island1-stage2 - StageStates Activated - Unlocked ");
}

TEST_F(GameLocksTest, MalformedNestedConditionsFailWhenTheLockIsCheckedNotWhenTheFileIsRead)
{
    // The first three locks are broken in different ways: a lower-case operator, an AND without
    // children and a NOT with two. The last one is sound and shows that parsing went on after
    // them.
    Read(R"(<config><taskTriggers>
      <taskTrigger name="lower" taskName="T"><lock><nested type="and"><deepLink/></nested></lock></taskTrigger>
      <taskTrigger name="empty" taskName="T"><lock><nested type="AND"></nested></lock></taskTrigger>
      <taskTrigger name="twoNots" taskName="T"><lock>
        <nested type="NOT"><deepLink/><profile/></nested>
      </lock></taskTrigger>
      <taskTrigger name="fine" taskName="T"><lock><gameState state="Main"/></lock></taskTrigger>
    </taskTriggers></config>)");
    // The whole file is read: one bad lock takes no other trigger with it.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"lower", "Not suppoted nested condition type "},
        {"empty", "No nested condition found"},
        {"twoNots", "Nested 'Not' condition supports only one nested condition"},
    };
    for (const auto& [trigger, message] : cases) {
        auto definition = TaskTriggersSettings::Instance().GetTaskTriggerDefinition(trigger);
        ASSERT_TRUE(definition) << trigger;
        try {
            LockService::Instance().CheckLock(definition->Lock().get());
            // Reached only when the check did not throw, which would mean that a broken lock had
            // been accepted or had simply counted as closed.
            ADD_FAILURE() << trigger << " must throw when checked";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), message.c_str()) << trigger;
        }
    }
    EXPECT_TRUE(Open("fine"));

    // Checked by the trigger service: each failing lock is closed and logs its message once.
    log().Clear();
    // Unlike the direct call above, the service does not let the exception out: it treats the
    // broken lock as closed and goes on, which leaves one of the four triggers. The log was
    // cleared first, so that each count starts from zero.
    auto available = Corvane::TaskTriggers::TaskTriggersService::Instance().GetAvailableTaskTrigger({}, true);
    ASSERT_EQ(available.size(), 1u);
    EXPECT_EQ(available[0]->Name(), "fine");
    for (const auto& [trigger, message] : cases) {
        EXPECT_EQ(log().CountContaining("Lock of task trigger " + trigger + " could not be checked: " + message), 1)
            << Engine::Testing::Dump(log());
    }
}

TEST_F(GameLocksTest, CheckersRegisterOnceAndTheFirstStays)
{
    Read(kTriggers);
    // The checker is kept to compare it with the one registered after a second parse; equality
    // means that it was not replaced.
    auto first = LockService::Instance().Checkers().at("mapStage");
    Read(R"(<config><taskTriggers><taskTrigger name="x" taskName="T"><lock><profile/></lock></taskTrigger>
            </taskTriggers></config>)");
    EXPECT_EQ(LockService::Instance().Checkers().at("mapStage"), first);
    // The list includes device and sessionFlags, which neither text uses, so parsing registers
    // checkers for kinds that do not occur in the file.
    for (const char* name : {"nested", "mapStage", "user", "gameState", "gameplay", "capsuleState", "deepLink",
                             "profile", "cheat", "taskTriggerId", "device", "sessionFlags"}) {
        EXPECT_TRUE(LockService::Instance().Checkers().count(name)) << name;
    }
}

} // namespace
