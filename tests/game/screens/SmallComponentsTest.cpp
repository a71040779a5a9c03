/*
 * Steps two small screen components through headless frames and checks that one shakes its object
 * around a fixed place, and that the other keeps its current picture when a model thumbnail cannot
 * be had.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/components/SmallComponents.h"
#include "tests/support/HeadlessTest.h"

namespace {

using Game::UI::GlitchController;
using Game::UI::RewardItemView;

using SmallComponentsTest = Engine::Testing::HeadlessTest;

TEST_F(SmallComponentsTest, GlitchJittersAroundItsPlaceInFourDirections)
{
    Engine::SceneObject* o = Engine::SceneObject::Create("Glitch");
    o->transform().SetLocalPosition(glm::vec3(1.0f, 2.0f, 3.0f));
    o->AddComponent<GlitchController>();
    int up = 0, down = 0, left = 0, right = 0;
    for (int i = 0; i < 800; ++i) {
        Step();
        const glm::vec3 d = o->transform().localPosition() - glm::vec3(1.0f, 2.0f, 3.0f);
        // Measured from the starting position every frame, so the shifts must not add up: a jitter
        // applied on top of the last one would soon leave the 0.05 radius.
        ASSERT_NEAR(glm::length(d), 0.05f, 1e-5f);
        up += d.y > 0;
        down += d.y < 0;
        left += d.x < 0;
        right += d.x > 0;
    }
    // 800 frames over four equally likely directions give about 200 each, and 70 is more than five
    // standard deviations. Diagonal shifts would count twice, about 400 each, and fail.
    for (int n : {up, down, left, right})
        EXPECT_NEAR(n, 200, 70);
}

TEST_F(SmallComponentsTest, RewardViewShowsTheChestAndLogsAFailedThumbnail)
{
    Engine::SceneObject* o = Engine::UI::RectTransform::CreateObject("Reward");
    auto* image = Engine::UI::RectTransform::CreateObject("Icon", o)->AddComponent<Engine::UI::Image>();
    auto* view = o->AddComponent<RewardItemView>();
    auto texture = std::make_shared<Engine::Texture2D>(4, 4);
    auto chest = Engine::Sprite::Create(texture, Engine::Rect(0, 0, 4, 4));
    view->ShowChest(chest);
    EXPECT_EQ(image->sprite(), chest);
    view->ShowModel("no_such_model", 1);
    Step(3);
    // Three frames with one log line: the failure is not retried or reported again each frame.
    EXPECT_EQ(log().CountContaining("Error getting blueprint texture no_such_model"), 1);
    EXPECT_EQ(image->sprite(), chest) << "the picture stays";
}

} // namespace
