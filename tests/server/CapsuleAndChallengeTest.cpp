#include <gtest/gtest.h>

#include "player/challenges/ChallengeResult.h"
#include "player/challenges/CorrectVoxelsRule.h"
#include "player/challenges/DisableCancelRule.h"
#include "player/challenges/GameplayData.h"
#include "player/challenges/RandomChallengeDefinition.h"
#include "player/challenges/StageChallengeDefinition.h"
#include "player/challenges/TutorialChallengeDefinition.h"
#include "player/model/CapsuleSlot.h"
#include "player/model/Player.h"
#include "server/commands/ClientServices.h"
#include "server/endpoints/CapsuleTapFlows.h"
#include "tests/server/ServerFixture.h"

namespace ServerTests {
namespace {

using namespace Game::Api::Commands;
using Game::PlayerData::CapsuleSlotStatus;
using Game::PlayerData::CapsuleTapFlows;

class CapsuleTapTest : public ServerFixture
{
protected:
    Game::Facades::PlayerFacade& Facade() { return Game::Facades::PlayerFacade::Instance(); }
    void SetUp() override
    {
        ServerFixture::SetUp();
        ClientServices::SetAnalytics([this](const std::string& name, const std::map<std::string, std::string>& data) {
            events.push_back(name + ":" + (data.count("capsule_type") ? data.at("capsule_type") : ""));
        });
        SignUpAndLoad();
        // Two won capsules: one from the first stage, one from a random challenge.
        bool done = false;
        Commands().CompleteStage("island1-stage1", [&](const EffectList&) { done = true; });
        StepUntil([&] { return done; });
        done = false;
        Facade().RemoveNextRandomChallenge();
        Commands().CompleteChallenge(true, 10, [&](const EffectList&) { done = true; });
        StepUntil([&] { return done; });
        Settle(10);
        Commands().AddFunds("gems", 500);
        Settle(10);
    }
    Game::PlayerData::PlayerCapsules& Capsules() { return *Player().Capsules(); }
    Game::PlayerData::Player& Player() { return Game::PlayerData::Player::Instance(); }
    std::vector<std::string> events;
};

TEST_F(CapsuleTapTest, InactiveTapActivatesAndASecondOneAsksForGems)
{
    ASSERT_GE(Facade().GetNotEmptyCapsules().size(), 2u);
    CapsuleTapFlows::TryActivate(Capsules(), 0);
    Settle(10);
    EXPECT_EQ(Capsules().Capsules().at(0)->Status(), CapsuleSlotStatus::ACTIVE);
    EXPECT_EQ(events.front(), "Capsules Inventory - Activate Capsule:COMMON");

    // With one opening, tapping the other inactive one offers to open it at once for its whole duration.
    auto second = Capsules().Capsules().at(1);
    int price = second->GetAccelerationCost()->Calculate(*second->AccelerationTime());
    popups->autoClose = false;
    int opened = 0;
    second->CapsuleOpened.Add([&](Game::PlayerData::CapsuleSlot*) { ++opened; });
    CapsuleTapFlows::TryActivate(Capsules(), 1);
    ASSERT_FALSE(popups->shown.empty());
    EXPECT_EQ(popups->shown.back().title, "CAPSULE");
    EXPECT_EQ(popups->shown.back().message, "TID_popup_open_capsule_text");
    EXPECT_EQ(popups->shown.back().parameters, std::vector<std::string>{std::to_string(price)});
    EXPECT_TRUE(SentTo("/accelerate").empty());
    popups->autoClose = true;
    Settle(10);
    EXPECT_EQ(SentTo("/accelerate").size(), 1u);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(popups->blockerVisible);
}

TEST_F(CapsuleTapTest, DecliningOrLackingGemsSendsNothing)
{
    popups->closeWith = FakePopups::PopupResult::Cancel;
    CapsuleTapFlows::TryAccelerate(Capsules(), 0);
    Settle(10);
    EXPECT_TRUE(SentTo("/accelerate").empty());

    popups->closeWith = FakePopups::PopupResult::Ok;
    Facade().UpdateGems(-Facade().GetHardCoins());
    CapsuleTapFlows::TryAccelerate(Capsules(), 0);
    Settle(10);
    EXPECT_EQ(popups->Count("NoMoreGemsPopup"), 1);
    EXPECT_EQ(popups->shopOpened, 1);
    EXPECT_TRUE(SentTo("/accelerate").empty());
}

TEST_F(CapsuleTapTest, CompletedTapCollectsAndAutoCompleteSkipsTheQuestion)
{
    CapsuleTapFlows::TryActivate(Capsules(), 0);
    Settle(10);
    AdvanceClock(3LL * 3600 * 1000);
    Capsules().Capsules().at(0)->TimeForCompletion();
    ASSERT_EQ(Capsules().Capsules().at(0)->Status(), CapsuleSlotStatus::COMPLETED);
    int coins = Facade().GetSoftCoins();
    CapsuleTapFlows::TryOpen(Capsules(), 0);
    Settle(10);
    EXPECT_EQ(SentTo("/collect").size(), 1u);
    EXPECT_GT(Facade().GetSoftCoins(), coins);
    EXPECT_EQ(events.back(), "Capsules Inventory - Open Capsule:COMMON");
    // An empty slot's tap does nothing.
    CapsuleTapFlows::TryOpen(Capsules(), 0);
    Settle(5);
    EXPECT_EQ(SentTo("/collect").size(), 1u);

    ClientServices::SetAutoComplete([] { return true; });
    std::size_t shown = popups->shown.size();
    CapsuleTapFlows::TryAccelerate(Capsules(), 1);
    Settle(10);
    EXPECT_EQ(popups->shown.size(), shown);
    EXPECT_EQ(SentTo("/accelerate").size(), 1u);
}

class ChallengeDefinitionTest : public ServerFixture
{
protected:
    Game::Facades::PlayerFacade& Facade() { return Game::Facades::PlayerFacade::Instance(); }
};

TEST_F(ChallengeDefinitionTest, StageKindsRulesModesAndLooks)
{
    SignUpAndLoad();
    using namespace Game::GameData;
    using namespace Game::Logic::Gameplay::GameRules;
    auto first = StageChallengeDefinition::Create(Facade().GetMapStage("island1-stage1"));
    ASSERT_EQ(first->LevelRules().size(), 2u);
    EXPECT_NE(dynamic_cast<DisableCancelRule*>(first->LevelRules()[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<CorrectVoxelsRule*>(first->LevelRules()[1].get()), nullptr);
    EXPECT_EQ(first->ModelType(), ChallengeDefinition::GameMode::STORY);
    EXPECT_EQ(first->PlatformTextureName(), "Textures/Platforms/island1Platform");
    EXPECT_EQ(first->BlueprintId().value_or(""), "duck");

    auto second = StageChallengeDefinition::Create(Facade().GetMapStage("island2-stage1"));
    EXPECT_EQ(second->LevelRules().size(), 1u);
    EXPECT_FLOAT_EQ(second->GetBackgroundColors()[0].r, 71 / 255.0f);

    auto replay = ReplayStageChallengeDefinition::Create(Facade().GetMapStage("island1-stage1"), 3);
    EXPECT_EQ(replay->ModelType(), ChallengeDefinition::GameMode::TUTORIAL);
    EXPECT_FALSE(replay->IsFirstTime());
    EXPECT_FALSE(replay->WaitServerResponse());
    EXPECT_EQ(replay->BlueprintVersion(), 3);
    Game::Logic::Gameplay::GameplayData data;
    std::size_t before = Sent().size();
    replay->OnChallengeCompleted(true, data);
    Settle(5);
    EXPECT_EQ(Sent().size(), before);

    auto random = std::make_shared<RandomChallengeDefinition>(nullptr);
    struct Case
    {
        std::shared_ptr<ChallengeDefinition> definition;
        bool stage, replay, random, notDone;
    };
    const Case cases[] = {
        {first, true, false, false, false},
        {replay, true, true, false, false},
        {random, false, false, true, false},
        {TutorialChallengeDefinition::Create("T", "zuvevid", 1), false, false, false, true},
        {nullptr, false, false, false, true},
    };
    for (auto& c : cases) {
        auto result = EmptyChallengeResult::Create(c.definition);
        EXPECT_EQ(result->IsStageChallenge(), c.stage);
        EXPECT_EQ(result->IsReplayStageChallenge(), c.replay);
        EXPECT_EQ(result->IsRandomChallenge(), c.random);
        EXPECT_EQ(result->HasNotDoneModel(), c.notDone);
        EXPECT_FALSE(result->Won());
    }
}

TEST_F(ChallengeDefinitionTest, WonStageWaitsForItsReportAndAFailedReportEndsTheWait)
{
    SignUpAndLoad();
    using namespace Game::GameData;
    Game::Logic::Gameplay::GameplayData data;
    auto stage = StageChallengeDefinition::Create(Facade().GetMapStage("island1-stage1"));
    stage->OnChallengeCompleted(true, data);
    EXPECT_TRUE(stage->WaitServerResponse());
    EXPECT_FALSE(popups->blockerVisible);
    EXPECT_TRUE(StepUntil([&] { return !stage->WaitServerResponse(); }));
    EXPECT_EQ(SentTo("island1-stage1/complete").size(), 1u);

    auto lost = StageChallengeDefinition::Create(Facade().GetMapStage("island1-stage1"));
    lost->OnChallengeCompleted(false, data);
    EXPECT_FALSE(lost->WaitServerResponse());

    intercept = [](const Engine::WebRequestData&) -> std::optional<Engine::WebResponseData> {
        return Engine::WebResponseData{500, {}, "down", ""};
    };
    auto failing = StageChallengeDefinition::Create(Facade().GetMapStage("island1-stage1"));
    failing->OnChallengeCompleted(true, data);
    EXPECT_TRUE(StepUntil([&] { return !failing->WaitServerResponse(); }));
}

TEST_F(ChallengeDefinitionTest, TutorialPreloadedCellsAndBadPositions)
{
    using namespace Game::GameData;
    SetResourceText("zuvevidBlueprint/initial_setup", R"({"initial_voxels":["1|2|3","0|0|0"]})");
    auto tutorial = TutorialChallengeDefinition::Create("Tutorial", "zuvevid", 1);
    ASSERT_TRUE(tutorial->PreloadedVoxels().has_value());
    ASSERT_EQ(tutorial->PreloadedVoxels()->size(), 2u);
    EXPECT_EQ((*tutorial->PreloadedVoxels())[0], glm::vec3(1, 3, 2));
    EXPECT_EQ(tutorial->LevelRules().size(), 4u);
    EXPECT_FALSE(tutorial->WaitServerResponse());
    EXPECT_EQ(tutorial->PlatformTextureName(), "Textures/Platforms/island1Platform");
    for (std::string bad : {R"({"initial_voxels":["1|2"]})", R"({"initial_voxels":["a|b|c"]})", "{oops"}) {
        SetResourceText("zuvevidBlueprint/initial_setup", bad);
        EXPECT_THROW(TutorialChallengeDefinition::Create("T", "zuvevid", 1), Game::PlayerData::DataFormatException)
            << bad;
    }
}

} // namespace
} // namespace ServerTests
