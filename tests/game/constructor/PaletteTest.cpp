/*
 * Builds small models and checks what the player starts with: the palette's order and room, the
 * stock left after the initial voxels, and the preloaded voxels. Further tests follow the switch
 * to the next platform and the least time the glitch screen stays up. Tests that call rig.Build
 * step the loading themselves or look at its result directly, while those that call Play go on to
 * act in a running game.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/constructor/layout/IModelsUsher.h"
#include "game/constructor/menu/Scrolleable3DList.h"
#include "game/constructor/menu/VoxelColorItem.h"
#include "game/constructor/menu/VoxelColorsMenu.h"
#include "game/constructor/ui/GlitchScreen2.h"
#include "game/constructor/voxels/VoxelController.h"
#include "player/challenges/CorrectVoxelsRule.h"
#include "presentation/ui/UIManager.h"
#include "tests/game/constructor/ConstructorTest.h"

using namespace ConstructorTests;
using Game::GameData::ChallengeDefinition;
using Game::Logic::Gameplay::GameRules::CorrectVoxelsRule;
using Game::Logic::Gameplay::GameRules::RuleType;
using Game::Logic::Gameplay::Menu::Scrolleable3DList;

namespace {

std::shared_ptr<TestChallenge> WinOnly()
{
    return std::make_shared<TestChallenge>(std::vector<ChallengeDefinition::RulePtr>{
        std::make_shared<CorrectVoxelsRule>(100, false, RuleType::Result::WIN)});
}

} // namespace

TEST_F(ConstructorTest, PaletteOrderGoesLayerByLayerMostFrequentFirst)
{
    // Layer 0 walked x then z: A A A B B B B B C C C (A first met, then B, then C); layer 1: A, D.
    std::vector<VoxelSpec> voxels;
    const int colours0[] = {0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2};
    for (int i = 0; i < 11; ++i)
        voxels.push_back({i, 0, 0, colours0[i]});
    // A comes back in layer 1, but it already has its place from layer 0, so this layer adds only
    // D to the order.
    voxels.push_back({0, 1, 0, 0});
    voxels.push_back({1, 1, 0, 3});
    auto blueprint = MakeBlueprint("order", 11, 2, 1, {"AA0000", "BB0000", "CC0000", "DD0000", "EE0000"}, voxels);
    GameVoxelConstructor* c = rig.Build(blueprint, WinOnly());
    // Layer 0 counts B 5, A 3 and C 3. The tie puts C, which is met later, ahead of A. EE0000 has
    // no voxel and is left out.
    EXPECT_EQ(c->GetPaletteOrder(*blueprint), (std::vector<std::string>{"BB0000", "CC0000", "AA0000", "DD0000"}));
    // Unused palette colours get no item; the others stand 3 apart in that order.
    const auto& items = rig.menu()->List->Items();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0]->Color(), "BB0000");
    EXPECT_FLOAT_EQ(items[2]->transform().localPosition().x, 6.0f);
}

TEST_F(ConstructorTest, PaletteContainerAndRoomFollowTheAspectRatio)
{
    // The room is the number of items that fit without scrolling. The last row, 0.5, is narrower
    // than 9:16 (0.5625) and gets the same x and room as 9:16.
    struct Case
    {
        float aspect;
        float x;
        int room;
    } cases[] = {{0.5625f, -7, 6}, {0.625f, -8, 6}, {2.0f / 3.0f, -9, 7}, {0.75f, -10, 7}, {0.5f, -7, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aspect);
        auto* list = Engine::SceneObject::Create("List")->AddComponent<Scrolleable3DList>();
        // The container is set before FixResolution, because that call is what moves it.
        list->container = &Engine::SceneObject::Create("Container")->transform();
        list->FixResolution(Scrolleable3DList::AspectText(c.aspect));
        EXPECT_FLOAT_EQ(list->container->localPosition().x, c.x);
        EXPECT_EQ(list->MaxItemsWithoutScroll(), c.room);
    }
}

TEST_F(ConstructorTest, InitialVoxelsComeInBatchesAndTheirStockIsTaken)
{
    // 203 voxels in 101 a frame: ready in the third frame. The ground layer of ten is fixed.
    std::vector<VoxelSpec> voxels;
    // The voxels fill rows of ten from the ground up: i = 9 is at (9, 0), i = 10 at (0, 1), and
    // the last three start row 20, hence the height of 21. Batches of 101, 101 and 1 make three;
    // 202 voxels would need only two.
    for (int i = 0; i < 203; ++i)
        voxels.push_back({i % 10, i / 10, 0, i < 10 ? 0 : 1});
    auto blueprint = MakeBlueprint("batches", 10, 21, 1, {"FF0000", "00FF00"}, voxels, 1);
    GameVoxelConstructor* c = rig.Build(blueprint, WinOnly());
    EXPECT_FALSE(c->ReadyToStartPlaying());
    Step();
    EXPECT_FALSE(c->ReadyToStartPlaying());
    Step();
    ASSERT_TRUE(c->ReadyToStartPlaying());
    // The fixed voxels count as correct from the start, so progress begins at 10 and not at 0.
    EXPECT_EQ(c->GameStateData()->CurrentCorrectVoxels, 10);
    EXPECT_EQ(c->StartingDefaultVoxels(), 10);
    // Red was all fixed: its item empties; green keeps its 193.
    EXPECT_EQ(rig.Item("FF0000")->CurrentStock(), 0);
    EXPECT_EQ(rig.Item("00FF00")->CurrentStock(), 193);
    // A fixed voxel cannot be taken away, while a green one above it can.
    EXPECT_FALSE(rig.At({0, 0, 0})->CanBeRemoved());
    EXPECT_TRUE(rig.At({0, 1, 0})->CanBeRemoved());
}

TEST_F(ConstructorTest, PreloadedVoxelsStandAtTheStartAndAreUsedOnce)
{
    auto challenge = WinOnly();
    // Only the middle voxel of three is preloaded, so its neighbours show that the rest stay
    // unplaced.
    challenge->SetPreloaded({glm::vec3(1, 0, 0)});
    auto blueprint = MakeBlueprint("pre", 3, 1, 1, {"FF0000"}, {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}});
    GameVoxelConstructor* c = Play(blueprint, challenge);
    EXPECT_TRUE(rig.At({1, 0, 0})->IsVisible());
    EXPECT_FALSE(rig.At({0, 0, 0})->IsVisible());
    EXPECT_EQ(c->GameStateData()->CurrentCorrectVoxels, 1);
    // Starting the level takes the list out of the challenge, so a later start with the same
    // challenge finds none to place.
    EXPECT_FALSE(challenge->PreloadedVoxels().has_value());
    // Holding a preloaded voxel removes nothing.
    rig.Hold(rig.At({1, 0, 0}));
    rig.StepSeconds(0.4f);
    EXPECT_TRUE(rig.At({1, 0, 0})->IsVisible());
}

TEST_F(ConstructorTest, ChangePlatformRunsOnceWhenTheShownPlatformIsComplete)
{
    // Two platforms of five voxels each.
    std::vector<VoxelSpec> voxels;
    for (int x = 0; x < 12; ++x)
        voxels.push_back({x, 0, 0, 0});
    GameVoxelConstructor* c = Play(MakeBlueprint("two", 12, 1, 1, {"FF0000"}, voxels), WinOnly());
    ASSERT_EQ(c->Usher()->CurrentPlatformId(), "00");
    int onFirst = c->Usher()->CurrentPlatformTotalVoxels();
    ASSERT_GT(onFirst, 0);
    for (int x = 0; x < 12; ++x) {
        // The usher is asked who owns each x, so the loop completes the shown platform without
        // relying on where the split falls.
        if (c->Usher()->GetPlatformId(glm::vec3(x, 0, 0)) == "00") {
            ASSERT_TRUE(rig.PlaceAt({x, 0, 0}));
        }
    }
    rig.Step(2);
    EXPECT_EQ(CountTask("ChangePlatform"), 1);
    EXPECT_TRUE(c->AutoSwitched());
    // The platform stays complete in these extra frames; the count must stay at one, or the switch
    // would be running again each frame.
    rig.Step(10);
    EXPECT_EQ(CountTask("ChangePlatform"), 1);
}

TEST_F(ConstructorTest, GlitchScreenIsReadyAfterMoreThanTwoSeconds)
{
    auto* ui = Corvane::UI::UIManager::Instance();
    auto* glitch = dynamic_cast<Game::UI::GlitchScreen2*>(
        ui->ShowScreen("GlitchScreen2", nullptr, Corvane::UI::UIScreenShowMode::ClosePrevious));
    ASSERT_NE(glitch, nullptr);
    StepSeconds(1.5f);
    EXPECT_FALSE(glitch->MinTimeReady());
    // The two waits add up to 2.05 seconds, just past the two second minimum.
    StepSeconds(0.55f);
    EXPECT_TRUE(glitch->MinTimeReady());
}
