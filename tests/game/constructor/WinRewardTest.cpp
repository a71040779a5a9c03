// The story stage's win popup shows what the win brought: coins, experience and a capsule.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "game/constructor/ui/WinStagePopup.h"
#include "player/challenges/ChallengeServices.h"
#include "player/challenges/GameplayData.h"
#include "player/challenges/StageChallengeDefinition.h"
#include "player/challenges/WinPopupParameters.h"
#include "player/effects/AddCapsule.h"
#include "player/effects/AddCoins.h"
#include "player/effects/SetLevel.h"
#include "player/model/JsonReader.h"
#include "player/model/Stage.h"
#include "tests/game/screens/support/ScreensScene.h"
#include "tests/support/HeadlessTest.h"

namespace {

using Game::GameData::ChallengeServices;
using Game::GameData::WinPopupParameters;
using Effects = Game::GameData::ChallengeDefinition::EffectList;

// Replaces the server call with one that only stores its callback, so a test decides when the
// answer arrives relative to the popup.
class WinRewardTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Game::Testing::MakeScreensScene(events);
        auto& services = ChallengeServices::Current();
        // The success callback is kept and not run here. The failure callback is dropped, so these
        // tests can only answer with success.
        services.CompleteStage = [this](const std::string&, std::function<void(const Effects&)> ok,
                                        ChallengeServices::Fail) { answer = std::move(ok); };
        // Showing does nothing; the test reads the parameters record that the definition fills.
        services.ShowWinStagePopup = [](const std::shared_ptr<WinPopupParameters>&) {};
    }
    void TearDown() override
    {
        // The services are process-wide and CompleteStage captures this fixture, so they are
        // replaced before the fixture is destroyed.
        ChallengeServices::Current() = ChallengeServices{};
        HeadlessTest::TearDown();
    }
    static Effects Rewards()
    {
        // The 60 in SetLevel is the experience after the win; the text shows its difference from
        // prevXp.
        return {std::make_shared<Game::Api::Effects::AddCoins>(50),
                std::make_shared<Game::Api::Effects::SetLevel>(1, 60, 100),
                std::make_shared<Game::Api::Effects::AddCapsule>(nullptr)};
    }
    std::shared_ptr<Game::GameData::StageChallengeDefinition> Stage()
    {
        auto json = Game::PlayerData::Json::parse(
            R"({"id": "s1", "displayName": "Stage 1", "blueprintId": "b1", "blueprintVersion": 1,
                                                 "state": {"id": "Activated", "activationCost": 0, "requiredLevel": 0}})");
        // The fixture holds the stage too, so it lives at least until the next Stage() call.
        stage = std::make_shared<Game::PlayerData::Stage>(1, 0, &json);
        return std::make_shared<Game::GameData::StageChallengeDefinition>(stage);
    }

    std::vector<Game::Testing::SentEvent> events;
    std::function<void(const Effects&)> answer;
    std::shared_ptr<Game::PlayerData::Stage> stage;
};

TEST_F(WinRewardTest, TheRewardsLineNamesCoinsExperienceAndTheCapsule)
{
    WinPopupParameters win;
    win.prevXp = 20;
    win.effects = Rewards();
    // 60 after the win minus 20 before gives +40 XP.
    EXPECT_EQ(Game::UI::WinStagePopup::RewardText(win), "+50 coins   +40 XP   +1 capsule");
    // A new level starts its experience again.
    win.prevXp = 90;
    // 60 is below the earlier 90, so the plain difference would be -30; the drop is shown as a new
    // level instead.
    EXPECT_EQ(Game::UI::WinStagePopup::RewardText(win), "+50 coins   Level up!   +1 capsule");
    win.effects.clear();
    EXPECT_EQ(Game::UI::WinStagePopup::RewardText(win), "");
}

TEST_F(WinRewardTest, AStagesRewardsReachItsWinPopupWhetherTheAnswerCameBeforeOrAfterIt)
{
    for (bool answerFirst : {true, false}) {
        SCOPED_TRACE(answerFirst ? "answer before the popup" : "popup before the answer");
        auto definition = Stage();
        Game::Logic::Gameplay::GameplayData data;
        // This sends the completion through CompleteStage, which fills answer; without it there is
        // nothing to call below.
        definition->OnChallengeCompleted(true, data);
        ASSERT_TRUE(answer);
        auto win = std::make_shared<WinPopupParameters>();
        if (answerFirst)
            answer(Rewards());
        definition->ShowWinPopup(win);
        if (!answerFirst) {
            // The popup's record is still empty here. The later answer must fill this same shared
            // object, because the popup has already been given it.
            EXPECT_TRUE(win->effects.empty());
            answer(Rewards());
        }
        EXPECT_EQ(win->effects.size(), 3u);
        EXPECT_FALSE(definition->WaitServerResponse());
        // Cleared so that the next round's ASSERT_TRUE proves that its own definition made a
        // request.
        answer = nullptr;
    }
}

} // namespace
