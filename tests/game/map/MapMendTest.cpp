// The map's handling of missing content and repeated input.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/map/IslandController.h"
#include "game/map/MapScroll.h"
#include "game/map/SpotController.h"
#include "game/map/StageController.h"
#include "player/model/Player.h"
#include "player/model/PlayerMap.h"
#include "player/model/Stage.h"
#include "presentation/sound/MusicManager.h"
#include "tests/game/map/MapRig.h"

namespace MapTests {
namespace {

class MapMendTest : public MapFixture
{
protected:
    // Completing the four stages of island 1 opens island 2, which leaves island 3 as the locked
    // one.
    void TwoIslands() { CompleteStages({"island1-stage1", "island1-stage2", "island1-stage3", "island1-stage4"}); }
};

TEST_F(MapMendTest, WakingWithoutAMainStateIsLogged)
{
    SignUpAndLoad();
    RegisterTemplates();
    BuildMap();
    EXPECT_TRUE(log().Contains(Engine::LogType::Warning, "MapScroll woke without a Main state"));
}

TEST_F(MapMendTest, MusicFollowsTheIslandNumberAfterAMissingTemplate)
{
    SignUpAndLoad();
    TwoIslands();
    Templates t;
    // Map template 1 is not registered. MusicAssets then refuses to load the packaged one in its
    // place, so the island really has no template.
    t.missing = {1};
    RegisterTemplates(t);
    BuildMap();
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "Missing template Templates/Maps/map_1 for island island1"));
    ASSERT_EQ(scroll->Limits().size(), 2u);
    // Each limit pairs a height with an island number. Counting built islands would give the first
    // entry number 1 and start the wrong music; the number has to come from the island itself.
    EXPECT_EQ(scroll->Limits()[0], std::make_pair(-1000.0f, 2)) << "island 2 stands at 0 and keeps its number";
    EXPECT_EQ(scroll->IslandInView(), 2);
    auto* music = Game::Sound::MusicManager::Instance();
    ASSERT_FALSE(music->playingSoundChannels().empty());
    EXPECT_EQ(music->playingSoundChannels().back().first, "island2");
}

TEST_F(MapMendTest, NegativeTopLimitKeepsTheCameraAtZero)
{
    SignUpAndLoad();
    TwoIslands();
    Templates t;
    t.missing = {1};
    t.mapHeight = 10; // island 2 at 0: top = 5 - 8
    RegisterTemplates(t);
    BuildMap();
    EXPECT_EQ(scroll->scrollTopLimit, -3.0f);
    // The limit of -3 lies below the starting height, so holding the camera under it would pull
    // the view down past 0. The camera stays at 0 instead.
    EXPECT_EQ(cam->localPosition().y, 0.0f);
}

TEST_F(MapMendTest, MissingMusicClipIsLoggedAndSkipped)
{
    // Has to come before BuildMap, which starts the music. MusicAssets keeps a pointer to this
    // set, so an entry added after SetUp still counts.
    musicMissing.insert("AudioClips/Music/island1");
    SignUpAndLoad();
    RegisterTemplates();
    BuildMap();
    EXPECT_TRUE(log().Contains(Engine::LogType::Warning, "Missing island music AudioClips/Music/island1"));
    EXPECT_TRUE(Game::Sound::MusicManager::Instance()->playingSoundChannels().empty());
}

TEST_F(MapMendTest, UpperIslandWithTooFewMarkersLeavesNoLowerStageMarker)
{
    SignUpAndLoad();
    TwoIslands();
    Templates t;
    // Zero takes the stage markers from islands 2 and up only; island 1 keeps its own. A negative
    // value would mean no override.
    t.upperStageMarkers = 0;
    RegisterTemplates(t);
    BuildMap();
    // Null here means that no marker of island 1 was left standing as the last stage when island 2
    // had none to offer.
    EXPECT_EQ(scroll->PlayedDefinition().LastStageGo.get(), nullptr);
    // The camera goes to the highest island itself (at 20), not to a stage of island 1.
    EXPECT_EQ(cam->localPosition().y, 20.0f);
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "Position 1 not found for stage island2-stage1"));
}

TEST_F(MapMendTest, LockedIslandWithoutHintContainerKeepsItsOverlayUnderItself)
{
    SignUpAndLoad();
    TwoIslands();
    Templates t;
    t.hintContainer = false;
    RegisterTemplates(t);
    BuildMap();
    auto* locked = scroll->GetIsland(3);
    ASSERT_TRUE(locked && locked->LockedOverlay());
    // With an empty hintContainer the overlay falls back to the island's own transform as its
    // parent and is still shown.
    EXPECT_EQ(locked->LockedOverlay()->transform().parent(), &locked->transform());
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "Missing sceneObject hintContainer"));
}

TEST_F(MapMendTest, MissingStageTemplateIsLoggedAndThePurchaseIsStillFollowed)
{
    SignUpAndLoad();
    CompleteStages({"island1-stage1"});
    Templates t;
    t.stageTemplate = false;
    RegisterTemplates(t);
    BuildMap();
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "Stage template couln't be found on resources"));
    EXPECT_EQ(StageOf("island1-stage2"), nullptr);
    auto* spot = SpotOf("island1-spot3");
    ASSERT_TRUE(spot);
    // The spot is checked as hidden first, so that the active state at the end can only come from
    // the purchase.
    EXPECT_FALSE(spot->gameObject().activeSelf());
    // There is no controller to tap without the stage template, so the purchase goes straight
    // through the commands. The map has to follow the player's data to notice it.
    Commands().ActivateStage("island1-stage2", nullptr, nullptr);
    Settle(2);
    StepSeconds(0.6f);
    EXPECT_TRUE(spot->gameObject().activeSelf()) << "the spot is revealed after the purchase";
}

TEST_F(MapMendTest, OneRayEffectPerStageAndPulsesDoNotStack)
{
    SignUpAndLoad();
    CompleteStages({"island1-stage1"});
    Templates t;
    // The ray effect needs a template registered in code: as soon as the map templates are, the
    // packaged effects are refused, and there would be no ray to count.
    t.effects = true;
    RegisterTemplates(t);
    BuildMap();
    auto* stage = StageOf("island1-stage2");
    ASSERT_EQ(stage->Animation()->CurrentState(), "StagesBuy");
    stage->UpdateView();
    stage->UpdateView();
    EXPECT_EQ(stage->Animation()->RayEffects(), 1);

    // The size is read before the first pulse. Growth on top of growth would give 1.1 x 1.1 = 1.21
    // times this size instead of 1.1.
    glm::vec3 scale = stage->transform().localScale();
    stage->DoAnimation("pulse");
    StepSeconds(0.35f);
    stage->DoAnimation("pulse");
    StepSeconds(0.36f);
    EXPECT_NEAR(stage->transform().localScale().x, scale.x * 1.1f, 1e-3f) << "a second pulse does not grow further";
}

} // namespace
} // namespace MapTests
