// The palette as the player sees it: each colour a swatch a fingertip wide through the palette's own
// camera, and the selected colour marked, on exactly one item, following each tap.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/constructor/menu/Scrolleable3DList.h"
#include "game/constructor/menu/VoxelColorItem.h"
#include "game/constructor/menu/VoxelColorItemAnimator.h"
#include "game/constructor/menu/VoxelColorsMenu.h"
#include "player/challenges/CorrectVoxelsRule.h"
#include "tests/game/constructor/ConstructorTest.h"

using namespace ConstructorTests;
using Game::Logic::Gameplay::GameRules::CorrectVoxelsRule;
using Game::Logic::Gameplay::GameRules::RuleType;
using Game::Logic::Gameplay::Menu::VoxelColorItem;

namespace {

std::shared_ptr<TestChallenge> WinOnly()
{
    return std::make_shared<TestChallenge>(std::vector<Game::GameData::ChallengeDefinition::RulePtr>{
        std::make_shared<CorrectVoxelsRule>(100, false, RuleType::Result::WIN)});
}

// The colours whose items show the selection mark.
std::vector<std::string> Marked(const std::vector<VoxelColorItem*>& items)
{
    std::vector<std::string> out;
    for (VoxelColorItem* item : items)
        if (item->Animator() && item->Animator()->MarkShown())
            out.push_back(item->Color());
    return out;
}

} // namespace

TEST_F(ConstructorTest, TheSelectedColourAloneShowsItsMarkAndTheMarkFollowsEachTap)
{
    std::vector<VoxelSpec> voxels;
    for (int x = 0; x < 6; ++x)
        voxels.push_back({x, 0, 0, x % 3});
    Play(MakeBlueprint("three", 6, 1, 1, {"D04030", "30A0E0", "F0C020"}, voxels), WinOnly());
    std::vector<VoxelColorItem*> items;
    for (const auto& ref : rig.menu()->List->Items())
        items.push_back(ref.get());
    ASSERT_EQ(items.size(), 3u);
    // The game starts with a colour selected: it is marked.
    EXPECT_EQ(Marked(items), (std::vector<std::string>{rig.constructor()->SelectedColor()}));
    for (const char* colour : {"F0C020", "30A0E0", "F0C020"}) {
        rig.SelectColor(colour);
        Step(2);
        EXPECT_EQ(rig.constructor()->SelectedColor(), colour);
        EXPECT_EQ(Marked(items), (std::vector<std::string>{colour}));
    }
}

TEST_F(ConstructorTest, APaletteItemIsASwatchAFingertipWideThroughThePaletteCamera)
{
    Engine::Screen::SetResolution(1080, 1920);
    Engine::Screen::SetDpi(320);
    Play(MakeBlueprint("one", 4, 1, 1, {"D04030"}, {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}}),
         WinOnly());
    VoxelColorItem* item = rig.Item("D04030");
    ASSERT_NE(item, nullptr);
    Engine::Camera* camera = rig.menu()->myCamera->GetComponent<Engine::Camera>();
    ASSERT_NE(camera, nullptr);
    auto* cube = item->Animator()->Cube1.get();
    ASSERT_NE(cube, nullptr);
    const glm::vec3 centre = cube->transform().position();
    const float half = 0.5f * cube->transform().lossyScale().x;
    const float width = camera->WorldToScreenPoint(centre + glm::vec3(half, 0, 0)).x -
                        camera->WorldToScreenPoint(centre - glm::vec3(half, 0, 0)).x;
    EXPECT_GE(width, 7.0f / 25.4f * 320.0f);
    // Wider than a full stack of four is tall: a swatch, not a bar.
    auto* top = item->Animator()->Cube4.get();
    const float stackHeight = top->transform().position().y - centre.y + cube->transform().lossyScale().y;
    EXPECT_GT(cube->transform().lossyScale().x, 0.8f * stackHeight);
}
