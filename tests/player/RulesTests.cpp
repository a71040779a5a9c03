// Game rules, the rules manager, the random challenge's rule list and the attempt record.
#include "player/challenges/CorrectVoxelsRule.h"
#include "player/challenges/DisableBombRule.h"
#include "player/challenges/DisableCancelRule.h"
#include "player/challenges/DisableDeleteVoxelRule.h"
#include "player/challenges/GameRule.h"
#include "player/challenges/GameplayData.h"
#include "player/challenges/RandomChallengeDefinition.h"
#include "player/challenges/RulesManager.h"
#include "player/challenges/TimeLimitResetRule.h"
#include "tests/player/PlayerTestSupport.h"

namespace PlayerTests {
namespace {

using namespace Game::Logic::Gameplay;
using namespace Game::Logic::Gameplay::GameRules;
using Game::GameData::GameRule;
using Game::GameData::RandomChallengeDefinition;
using Result = RuleType::Result;

using RulesTest = Engine::Testing::HeadlessTest;

// Whether the rule's exact class is T.
template <typename T> bool Is(const std::shared_ptr<IGameRule>& rule)
{
    // typeid on a reference to a polymorphic object gives its runtime class, so a class derived
    // from T does not match, as it would with dynamic_cast. The pointer must not be null.
    const IGameRule& held = *rule;
    return typeid(held) == typeid(T);
}

GameplayData Record(int correct, int total, float elapsed = 0)
{
    GameplayData data;
    // Comes before the assignments, so that it cannot wipe the values set below.
    data.Reset();
    data.ModelTotalVoxels = total;
    data.CurrentCorrectVoxels = correct;
    data.ElapsedTime = elapsed;
    return data;
}

// A rule holds while play may go on, and GameFinish is the exact opposite of CheckCondition. A win
// rule therefore holds as long as the model is incomplete.
TEST_F(RulesTest, EachRuleKindHoldsUntilItsMoment)
{
    struct Case
    {
        const char* what;
        std::shared_ptr<IGameRule> rule;
        GameplayData data;
        bool holds;
        Result result;
    };
    // None of the 10 voxels counts as correct but all 4 outer ones do, so a rule that looks at
    // outer voxels alone is fulfilled and one that looks at all voxels is not.
    GameplayData outer = Record(0, 10);
    outer.ModelTotalOuterVoxels = 4;
    outer.CurrentCorrectOuterVoxels = 4;
    // The rows sit on the edges: 9 of 10 goes on and 10 of 10 ends, 59.99 s goes on and 60 s ends.
    // A model without voxels does not count as complete, and the disable rules hold even with
    // everything correct after 999 s.
    const Case cases[] = {
        {"9 of 10 correct", std::make_shared<CorrectVoxelsRule>(100, false, Result::WIN), Record(9, 10), true,
         Result::WIN},
        {"10 of 10 correct", std::make_shared<CorrectVoxelsRule>(100, false, Result::WIN), Record(10, 10), false,
         Result::WIN},
        {"a model without voxels", std::make_shared<CorrectVoxelsRule>(100, false, Result::WIN), Record(0, 0), true,
         Result::WIN},
        {"outer voxels only", std::make_shared<CorrectVoxelsRule>(100, true, Result::WIN), outer, false, Result::WIN},
        {"59.99 s of 60", std::make_shared<TimeLimitRule>(60.0f, std::nullopt, Result::LOSE), Record(0, 1, 59.99f),
         true, Result::LOSE},
        {"60 s of 60", std::make_shared<TimeLimitRule>(60.0f, std::nullopt, Result::LOSE), Record(0, 1, 60.0f), false,
         Result::LOSE},
        {"reset at the limit", std::make_shared<TimeLimitResetRule>(30.0f, Result::RESET), Record(0, 1, 30.0f), false,
         Result::RESET},
        {"no bomb", std::make_shared<DisableBombRule>(), Record(10, 10, 999), true, Result::NONE},
        {"no cancel", std::make_shared<DisableCancelRule>(), Record(10, 10, 999), true, Result::NONE},
        {"no delete", std::make_shared<DisableDeleteVoxelRule>(), Record(10, 10, 999), true, Result::NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.rule->CheckCondition(c.data), c.holds);
        EXPECT_EQ(c.rule->GameFinish(c.data), !c.holds);
        // The result belongs to the rule, not to the state of play: the win rule reports WIN at 9
        // of 10 as well.
        EXPECT_EQ(c.rule->GetRuleType(), c.result);
    }
}

TEST_F(RulesTest, ManagerDecidesWinLossOrResetAtTheRightFrame)
{
    RulesManager manager;
    auto time = std::make_shared<TimeLimitRule>(10.0f, std::nullopt, Result::LOSE);
    auto win = std::make_shared<CorrectVoxelsRule>(100, false, Result::WIN);
    // The order of the list matters: when several rules end in the same frame, the first enabled
    // one decides. Here time comes before the win.
    manager.AddRules({time, win}, true);
    GameplayData data = Record(0, 4);
    manager.GameStart(data);

    // Play frame by frame: one correct voxel every 2 seconds.
    float t = 0;
    // After frames 1 to 3 the record stands at 2, 4 and 6 s with 1, 2 and 3 of 4 voxels, so
    // neither the time limit nor the win is reached and GameFinish names no rule.
    for (int frame = 1; frame <= 3; ++frame) {
        t += 2;
        data.ElapsedTime = t;
        data.AddCorrectCorrectVoxel("p0");
        EXPECT_TRUE(manager.GameUpdate(data)) << "frame " << frame;
        EXPECT_EQ(manager.GameFinish(data), nullptr);
    }
    // The fourth voxel completes 4 of 4 at 8 s, still under the limit of 10, so the win rule alone
    // ends the play.
    data.ElapsedTime = 8;
    data.AddCorrectCorrectVoxel("p0");
    EXPECT_FALSE(manager.GameUpdate(data));
    EXPECT_EQ(manager.GameFinish(data), win);

    // A model finished in the very frame the time runs out: the earlier rule (time) decides.
    data.ElapsedTime = 10;
    EXPECT_EQ(manager.GameFinish(data), time);
    // After a loss the deciding rule is disabled; a later enabled rule decides next.
    time->SetEnabled(false);
    EXPECT_EQ(manager.GameFinish(data), win);
    // The empty list adds no rule; the call is made for its enableAll argument.
    manager.AddRules({}, true);
    EXPECT_TRUE(time->IsEnabled()) << "enableAll re-enables every rule held";
}

TEST_F(RulesTest, ResetRuleHoldsAgainOnceTheAttemptRestarts)
{
    RulesManager manager;
    auto reset = std::make_shared<TimeLimitResetRule>(5.0f, Result::RESET);
    manager.AddRules({reset, std::make_shared<CorrectVoxelsRule>(100, false, Result::WIN)}, true);
    // 5 s of 5 ends the reset rule, while 1 of 3 voxels leaves the win rule holding, so the reset
    // decides.
    GameplayData data = Record(1, 3, 5.0f);
    auto decided = manager.GameFinish(data);
    ASSERT_EQ(decided, reset);
    EXPECT_EQ(decided->GetRuleType(), Result::RESET);
    // Putting the elapsed time back to 0 is enough, because the rule judges the record it is given
    // and does not remember having ended.
    data.ElapsedTime = 0;
    EXPECT_TRUE(manager.GameUpdate(data));
}

TEST_F(RulesTest, GetRuleByTypeMatchesTheExactClass)
{
    RulesManager manager;
    auto reset = std::make_shared<TimeLimitResetRule>(5.0f, Result::RESET);
    manager.AddRules({reset}, false);
    // A held TimeLimitResetRule does not answer a request for TimeLimitRule, so callers looking
    // for the losing limit cannot get the resetting one by mistake.
    EXPECT_EQ(manager.GetRuleByType<TimeLimitRule>(), nullptr);
    EXPECT_EQ(manager.GetRuleByType<TimeLimitResetRule>(), reset);
    manager.AddRule(std::make_shared<TimeLimitRule>(
        20.0f, TimeExtension(Game::Utils::TimeSpan::FromSeconds(30), 5, true), Result::LOSE));
    EXPECT_TRUE(log().Contains("Add game rule Game.Logic.Gameplay.GameRules.TimeLimitRule"));
    // Stops on null, since the next line reads the rule's extension.
    ASSERT_NE(manager.GetRuleByType<TimeLimitRule>(), nullptr);
    EXPECT_EQ(manager.GetRuleByType<TimeLimitRule>()->Extension->Cost(), 5);
}

TEST_F(RulesTest, RulesFromJson)
{
    // The extension's time is kept in whole milliseconds: 30.0004 s is 30000.4 ms and becomes
    // 30000. The limit itself keeps its fraction, 90.5.
    Json trialData = Json::parse(R"({"id": "TIME_TRIAL", "properties": {"seconds": 90.5,
        "extension": {"seconds": 30.0004, "gems": 5, "ads": true}}})");
    auto trial = GameRule::CreateRule(&trialData);
    auto* time = dynamic_cast<TimeLimitRule*>(trial.get());
    ASSERT_NE(time, nullptr);
    EXPECT_FLOAT_EQ(time->TimeLimit(), 90.5f);
    ASSERT_TRUE(time->Extension.has_value());
    EXPECT_EQ(time->Extension->Time().TotalMilliseconds(), 30000);
    EXPECT_EQ(time->Extension->Cost(), 5);
    EXPECT_TRUE(time->Extension->Ads());
    EXPECT_EQ(time->GetRuleType(), Result::LOSE);

    // Without properties the rule is still created, with a limit of 0 and no extension; it is not
    // treated as invalid data.
    Json plain = Json::parse(R"({"id": "TIME_TRIAL"})");
    auto noExtension = std::dynamic_pointer_cast<TimeLimitRule>(GameRule::CreateRule(&plain));
    ASSERT_NE(noExtension, nullptr);
    EXPECT_FALSE(noExtension->Extension.has_value());
    EXPECT_EQ(noExtension->TimeLimit(), 0.0f);

    struct Case
    {
        const char* json;
        const std::type_info* type;
    };
    // Seconds may be given as text, and DISABLE_BOMB accepts properties that are not an object.
    // The id must match in upper and lower case; an unknown id, a missing id and data that is not
    // an object each give null and an error in the log.
    const Case cases[] = {
        {R"({"id": "TIME_TRIAL_RESET", "properties": {"seconds": "12"}})", &typeid(TimeLimitResetRule)},
        {R"({"id": "DISABLE_CANCEL"})", &typeid(DisableCancelRule)},
        {R"({"id": "DISABLE_BOMB", "properties": 3})", &typeid(DisableBombRule)},
        {R"({"id": "DISABLE_DELETE"})", &typeid(DisableDeleteVoxelRule)},
        {R"({"id": "disable_bomb"})", nullptr},
        {R"({"id": "FREEZE"})", nullptr},
        {R"({"properties": {}})", nullptr},
        {R"("TIME_TRIAL")", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Emptied for each case, otherwise the error logged by an earlier one would satisfy the
        // check of a later one.
        log().Clear();
        Json data = Json::parse(c.json);
        auto rule = GameRule::CreateRule(&data);
        if (c.type) {
            ASSERT_NE(rule, nullptr);
            const IGameRule& held = *rule;
            EXPECT_TRUE(typeid(held) == *c.type);
        } else {
            EXPECT_EQ(rule, nullptr);
            EXPECT_TRUE(log().Contains(Engine::LogType::Error, "Invalid rule data"));
        }
    }
}

TEST_F(RulesTest, RandomChallengeSkipsUnknownRulesAndWinsLast)
{
    Json challenge = Json::parse(R"({"displayName": "Robot", "blueprintId": "robot", "blueprintVersion": "4",
        "rules": [{"id": "TIME_TRIAL", "properties": {"seconds": 60}}, {"id": "FREEZE"}, {"id": "DISABLE_BOMB"}]})");
    RandomChallengeDefinition def(&challenge);
    // 3 rules listed - 1 unknown + 1 win rule added by the definition itself = 3. With the win
    // rule last, a time limit reached in the same frame decides first.
    ASSERT_EQ(def.LevelRules().size(), 3u);
    EXPECT_TRUE(Is<TimeLimitRule>(def.LevelRules()[0]));
    EXPECT_TRUE(Is<DisableBombRule>(def.LevelRules()[1]));
    EXPECT_TRUE(Is<CorrectVoxelsRule>(def.LevelRules()[2]));
    EXPECT_TRUE(log().Contains("Invalid rule data"));
    EXPECT_EQ(def.BlueprintVersion(), 4);
    // The document has no firstTime member, which reads as false.
    EXPECT_FALSE(def.IsFirstTime());
    EXPECT_EQ(def.ModelType(), Game::GameData::ChallengeDefinition::GameMode::RANDOM);
    EXPECT_TRUE(def.WaitServerResponse());

    // Every entry handed to the manager is a rule it can evaluate.
    RulesManager manager;
    manager.AddRules(def.LevelRules(), true);
    // 61 s is past the limit of 60 and no voxel is correct, so the time rule at index 0 has to
    // decide.
    GameplayData data = Record(0, 5, 61);
    EXPECT_EQ(manager.GameFinish(data), def.LevelRules()[0]);
}

TEST_F(RulesTest, AttemptRecord)
{
    GameplayData data;
    data.BlueprintId = "duck";
    data.ElapsedTime = 1.5f;
    data.ResetCount = 2;
    data.TotalErrorsCount = 3;
    data.Extension = TimeExtension(Game::Utils::TimeSpan::FromSeconds(10), 1, false);
    // Clears what belongs to one attempt, such as errors and the extension, but keeps the
    // blueprint id and the reset count, which have to outlast it.
    data.Reset();
    EXPECT_EQ(data.BlueprintId, "duck");
    EXPECT_EQ(data.ResetCount, 2);
    EXPECT_EQ(data.TotalErrorsCount, 0);
    EXPECT_FALSE(data.Extension.has_value());
    EXPECT_FALSE(data.HasAddedVoxels());
    // A platform that has no voxels yet reads as 0, and so does the percentage while the model's
    // total is 0.
    EXPECT_EQ(data.CurrentCorrectVoxelsPerPlatofrm("p9"), 0);
    EXPECT_EQ(data.CurrentCorrectVoxelsPercent(), 0.0f);

    data.ModelTotalVoxels = 8;
    // p1 gets two and loses one, p2 gets one: 1 + 1 = 2 in total, and 2 of 8 is 25 percent. The
    // count per platform and the total have to move together.
    data.AddCorrectCorrectVoxel("p1");
    data.AddCorrectCorrectVoxel("p1");
    data.AddCorrectCorrectVoxel("p2");
    data.RemoveCorrectCorrectVoxel("p1");
    EXPECT_EQ(data.CurrentCorrectVoxels, 2);
    EXPECT_EQ(data.CurrentCorrectVoxelsPerPlatofrm("p1"), 1);
    EXPECT_FLOAT_EQ(data.CurrentCorrectVoxelsPercent(), 25.0f);
    EXPECT_EQ(data.ToString(), "Time 1.5 -  CurrentCorrects 2");

    GameplayData wrong;
    // A wrong voxel alone counts as added, even with no correct one placed.
    wrong.CurrentIncorrectVoxels = 1;
    EXPECT_TRUE(wrong.HasAddedVoxels());
}

} // namespace
} // namespace PlayerTests
