// The model portrait's shadow: it lies under the model and turns with the portrait's camera, 90 % of each turn.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/views/ModelPortraitManager.h"
#include "game/views/RotationFollow.h"
#include "player/blueprints/BlueprintDefinition.h"
#include "player/model/JsonReader.h"
#include "tests/support/HeadlessTest.h"

namespace {

using Game::Views::ModelPortraitManager;

std::shared_ptr<Game::GameData::BlueprintDefinition> Block()
{
    return std::make_shared<Game::GameData::BlueprintDefinition>(Game::PlayerData::Json::parse(
        R"({"id": "block", "version": 1, "size": {"x": 2, "y": 1, "z": 1}, "palette": ["D04030"],
            "voxels": [{"position": "0|0|0", "color": 0}, {"position": "1|0|0", "color": 0}]})"));
}

// Yaw in degrees, in (-180, 180], from where the object's forward points.
float Yaw(const Engine::Transform& t)
{
    const glm::vec3 forward = t.localRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    return glm::degrees(std::atan2(forward.x, forward.z));
}

float Wrap(float degrees)
{
    return std::remainder(degrees, 360.0f);
}

using PortraitShadowTest = Engine::Testing::HeadlessTest;

TEST_F(PortraitShadowTest, TheShadowFollowsTheCameraHoldersTurnsInThePortraitTemplate)
{
    auto* portrait = ModelPortraitManager::Create(nullptr, nullptr, 4);
    ASSERT_NE(portrait, nullptr) << Engine::Testing::Dump(log());
    Engine::SceneObject* pivot = portrait->gameObject().FindChild("ShadowPivot");
    ASSERT_NE(pivot, nullptr);
    auto* follow = pivot->GetComponent<RotationFollow>();
    ASSERT_NE(follow, nullptr);
    ASSERT_NE(portrait->camHolder.get(), nullptr);
    EXPECT_EQ(follow->RotationTarget.get(), &portrait->camHolder->gameObject());
    auto* blob = pivot->GetComponentInChildren<Engine::SpriteRenderer>(true);
    ASSERT_NE(blob, nullptr);
    EXPECT_NE(blob->sprite(), nullptr) << "the shadow's picture is missing";
    EXPECT_LT(blob->color().a, 1.0f);
    // On the ground under the model.
    EXPECT_NEAR(pivot->transform().localPosition().y, -0.5f, 1e-4f);

    // Turned by hand: 90 % of each turn in its frame, nothing of it later.
    Engine::Transform& holder = *portrait->camHolder;
    struct Row
    {
        float turn, shadow;
    } rows[] = {{0, 0}, {20, 18}, {0, 18}, {-10, 9}};
    float yaw = 0;
    for (const Row& r : rows) {
        yaw += r.turn;
        holder.SetLocalEulerAngles({0, yaw, 0});
        Step();
        EXPECT_NEAR(Yaw(pivot->transform()), r.shadow, 0.2f) << r.turn;
    }

    // The portrait's own whole turn of a shown model (its camera put straight first): the shadow turns with it,
    // a tenth of the turn short, since what is left of a frame's turn is not carried over.
    const float shadowBefore = Yaw(pivot->transform()), holderBefore = Yaw(holder);
    portrait->ShowModel(Block());
    StepSeconds(ModelPortraitManager::TURN_DELAY + ModelPortraitManager::TURN_SECONDS + 0.5f);
    EXPECT_NEAR(Yaw(holder), 0.0f, 0.5f) << "one whole turn";
    const float expected = shadowBefore + 0.9f * (-holderBefore - 360.0f);
    EXPECT_NEAR(Wrap(Yaw(pivot->transform()) - expected), 0.0f, 1.0f);
    portrait->Remove();
}

} // namespace
