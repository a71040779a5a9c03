// A stage tap while the cheat tool's AutoComplete is on.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/contracts/FlowServices.h"
#include "game/map/MapHooks.h"
#include "game/map/StageController.h"
#include "player/blueprints/BlueprintDefinition.h"
#include "player/blueprints/BlueprintsManager.h"
#include "player/blueprints/IBlueprintsSource.h"
#include "player/model/JsonReader.h"
#include "player/model/Stage.h"
#include "presentation/ui/UIManager.h"
#include "tests/game/map/MapRig.h"

namespace MapTests {
namespace {

class AutoCompleteServices : public Game::Logic::IFlowServices
{
public:
    bool AutoComplete() const override { return true; }
    // Works like a completion that succeeds at once: the id is noted, the state changes, and then
    // the callback runs, so a view refreshed from the callback finds the stage Completed.
    void CompleteStage(Game::PlayerData::Stage& stage, std::function<void()> onCompleted) override
    {
        completed.push_back(stage.Id);
        stage.State = Game::PlayerData::StageState::Completed;
        onCompleted();
    }
    std::vector<std::string> completed;
};

// Every blueprint asked for is a one-voxel model of that id.
class OneVoxelSource : public Game::Blueprints::IBlueprintsSource
{
public:
    // Answers before returning, so a caller has its blueprint without waiting for a frame. The
    // requested id is written into the JSON, which makes the result match the stage that asked;
    // the version is 1 for each of them.
    void GetBlueprint(const std::string& id, std::function<void(const Game::Blueprints::BlueprintPtr&)> onSuccess,
                      Game::Blueprints::FailCallback) override
    {
        onSuccess(std::make_shared<Game::GameData::BlueprintDefinition>(Game::PlayerData::Json::parse(
            R"({"id": ")" + id + R"(", "version": 1, "size": {"x": 1, "y": 1, "z": 1}, "palette": ["FFCC00"],
                "voxels": [{"position": "0|0|0", "color": 0}]})")));
    }
    // Calls neither callback, so a caller waiting for a batch would get no answer from this
    // source.
    void GetBlueprints(const std::vector<std::string>&,
                       std::function<void(const std::vector<Game::Blueprints::BlueprintPtr>&)>,
                       Game::Blueprints::FailCallback) override
    {}
};

class MapCheatTapTest : public MapFixture
{
protected:
    void TearDown() override
    {
        // Both the services and the blueprint source are set globally by the tests. They are
        // cleared before the base teardown so that neither reaches the next test.
        Game::Logic::FlowServices::Set(nullptr);
        Game::Blueprints::BlueprintsManager::SetSource(nullptr);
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
    EXPECT_TRUE(plays.empty());
    EXPECT_EQ(stage->Animation()->CurrentState(), "StagesCompletedIdle");
}

TEST_F(MapCheatTapTest, AStageCompletedOnTheShownMapShowsItsModelsPictureThoughItsBlueprintWasFetched)
{
    SignUpAndLoad();
    // The source has to be in place before BuildMap, because an activated stage view asks for its
    // blueprint as soon as the map is built.
    Game::Blueprints::BlueprintsManager::SetSource(std::make_shared<OneVoxelSource>());
    auto* blueprints = Engine::SceneObject::Create("Blueprints")->AddComponent<Game::Blueprints::BlueprintsManager>();
    RegisterTemplates();
    BuildMap();
    auto* stage = StageOf("island1-stage1");
    // The activated view fetched the stage's blueprint.
    Settle(3);
    ASSERT_TRUE(stage->IsBlueprintLoaded());
    auto picture = std::make_shared<Engine::Texture2D>(512, 512);
    // The picture is stored under the stage's own blueprint id and version, the pair that
    // identifies the model the stage will show once completed.
    blueprints->CacheBlueprintTexture(stage->stage()->BlueprintId, stage->stage()->BlueprintVersion, picture);
    ASSERT_NE(stage->ModelPicture(), nullptr);
    // The picture is in the cache by now but the stage is not completed, so the sprite is still
    // empty. This makes the later check prove that the completion filled it.
    EXPECT_EQ(stage->ModelPicture()->sprite(), nullptr);

    auto services = std::make_shared<AutoCompleteServices>();
    Game::Logic::FlowServices::Set(services);
    stage->OnTap();
    Settle(3);
    ASSERT_NE(stage->ModelPicture()->sprite(), nullptr) << "the completed stage shows no picture";
    ASSERT_NE(stage->ModelPicture()->sprite()->texture(), nullptr);
    // 512 is the width given to the cached texture above, which ties the shown sprite to that
    // picture.
    EXPECT_EQ(stage->ModelPicture()->sprite()->texture()->width(), 512);
}

} // namespace
} // namespace MapTests

namespace MapTests {
namespace {

class StageTapOrderTest : public MapFixture
{
protected:
    void TearDown() override
    {
        Game::Logic::FlowServices::Set(nullptr);
        MapFixture::TearDown();
    }
};

TEST_F(StageTapOrderTest, AutoCompleteComesBeforeTheEditingModeMessage)
{
    SignUpAndLoad();
    RegisterTemplates();
    BuildMap();
    auto services = std::make_shared<AutoCompleteServices>();
    Game::Logic::FlowServices::Set(services);
    // With editing on, a tap would otherwise end in a message. A completed stage together with an
    // empty message list shows that AutoComplete was looked at first.
    screen.editing = true;
    StageOf("island1-stage1")->OnTap();
    EXPECT_EQ(services->completed, std::vector<std::string>{"island1-stage1"});
    // The streamed part is evaluated only when the check fails, and then messages has an entry, so
    // front() is not called on an empty list.
    EXPECT_TRUE(messages.empty()) << messages.front().first;
}

TEST_F(StageTapOrderTest, PlayingAStageWhoseBlueprintIsNotLoadedShowsTheLoaderFirst)
{
    SignUpAndLoad();
    RegisterTemplates();
    BuildMap();
    auto* ui = Corvane::UI::UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    std::vector<std::string> shownAtPlay;
    // This replaces the fixture's hook, so it has to fill plays itself. It notes whether the
    // loader is up at the moment of the call, because a look after the tap could not tell which
    // came first. It holds locals by reference and must not run after the body ends;
    // MapFixture::TearDown resets the hooks.
    Game::Map::MapHooks::Current().playStoryLevel = [&](const std::shared_ptr<Game::PlayerData::Stage>& s) {
        plays.push_back(s->Id);
        shownAtPlay.push_back(ui->GetActiveScreen("LoaderScreen") ? "loader" : "none");
    };
    auto* stage = StageOf("island1-stage1");
    // A stage that still has to be bought takes two taps: the first activates it, and the one
    // further down plays it.
    if (stage->stage()->State == Game::PlayerData::StageState::Deactivated) {
        stage->OnTap();
        Settle(5);
    }
    ASSERT_FALSE(stage->IsBlueprintLoaded()) << "no blueprint source: nothing was fetched";
    StepSeconds(1.0f);
    stage->OnTap();
    EXPECT_EQ(plays, std::vector<std::string>{"island1-stage1"});
    EXPECT_EQ(shownAtPlay, std::vector<std::string>{"loader"});
}

} // namespace
} // namespace MapTests
