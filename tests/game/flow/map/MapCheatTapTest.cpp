// A stage tap while the cheat tool's AutoComplete is on.
#include <gtest/gtest.h>

#include "game/flow/FlowServices.h"
#include "game/flow/map/StageController.h"
#include "player/model/Stage.h"
#include "tests/game/flow/map/MapRig.h"

namespace MapTests {
namespace {

class AutoCompleteServices : public Game::Logic::IFlowServices
{
public:
    bool AutoComplete() const override { return true; }
    // Finishes the stage within the call itself. The state is set before onCompleted runs, so
    // whatever the callback refreshes already reads Completed.
    void CompleteStage(Game::PlayerData::Stage& stage, std::function<void()> onCompleted) override
    {
        completed.push_back(stage.Id);
        stage.State = Game::PlayerData::StageState::Completed;
        onCompleted();
    }
    std::vector<std::string> completed;
};

class MapCheatTapTest : public MapFixture
{
protected:
    void TearDown() override
    {
        // FlowServices outlives the test, so what the body installed is taken out here; otherwise
        // the next test would still run with AutoComplete on.
        Game::Logic::FlowServices::Set(nullptr);
        MapFixture::TearDown();
    }
};

TEST_F(MapCheatTapTest, AutoCompleteFinishesTheTappedStageInsteadOfBuyingOrPlayingIt)
{
    SignUpAndLoad();
    RegisterTemplates();
    BuildMap();
    auto services = std::make_shared<AutoCompleteServices>();
    Game::Logic::FlowServices::Set(services);

    auto* stage = StageOf("island1-stage1");
    stage->OnTap();
    EXPECT_EQ(services->completed, std::vector<std::string>{"island1-stage1"});
    // The fixture's playStoryLevel hook fills plays, so an empty list means the tap did not start
    // the level.
    EXPECT_TRUE(plays.empty());
    EXPECT_EQ(stage->Animation()->CurrentState(), "StagesCompletedIdle");
}

} // namespace
} // namespace MapTests
