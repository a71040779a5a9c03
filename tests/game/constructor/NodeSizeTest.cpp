// The voxel nodes under the building scene's camera: a node covers at least a fingertip (7 mm) on
// screen at the window sizes and densities the game runs at, and its hit area grows with it.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/constructor/voxels/VoxelNodeController.h"
#include "tests/support/HeadlessTest.h"

namespace {

namespace fs = std::filesystem;
using Game::Logic::Gameplay::Constructor::VoxelNodeController;

class NodeSizeTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Engine::Resources::SetRoot((fs::path(SourceDir()) / "assets").string());
    }
    void TearDown() override
    {
        Engine::Screen::Reset();
        HeadlessTest::TearDown();
    }
    // The sphere's diameter on screen, in pixels, measured across the view.
    static float ScreenDiameter(const Engine::Camera& camera, const Engine::Transform& sphere)
    {
        const float radius = 0.5f * sphere.lossyScale().x;
        const glm::vec3 up = camera.transform().up();
        const glm::vec3 top = camera.WorldToScreenPoint(sphere.position() + up * radius);
        const glm::vec3 bottom = camera.WorldToScreenPoint(sphere.position() - up * radius);
        return glm::length(glm::vec2(top) - glm::vec2(bottom));
    }
};

TEST_F(NodeSizeTest, ANodeCoversSevenMillimetresAtTheDensityOfEveryWindow)
{
    struct Shape
    {
        int width, height;
        float dpi;
    } shapes[] = {
        {540, 960, 160},   // the desktop window, standing for a six-inch phone
        {1080, 1920, 320}, // a phone
        {1080, 1920, 480}, // a dense phone
        {1280, 720, 96},   // a landscape desktop window at a monitor's density
    };
    ASSERT_NE(Engine::SceneManager::LoadScene("Gameplay"), nullptr);
    Step(2);
    Engine::Camera* camera = nullptr;
    for (Engine::Camera* c : Engine::Camera::allCameras())
        if (c->gameObject().name() == "GameplayCamera")
            camera = c;
    ASSERT_NE(camera, nullptr);
    auto nodeTemplate = Engine::Resources::LoadTemplate("Templates/Screens/Gameplay/VoxelNode");
    ASSERT_TRUE(nodeTemplate);
    // Nodes where a model stands: at the camera's pivot, and toward a corner of a large platform.
    Engine::SceneObject* holder = Engine::SceneObject::Create("Voxel");
    Engine::SceneObject* centre = Engine::Instantiate(nodeTemplate, holder);
    Engine::SceneObject* corner = Engine::Instantiate(nodeTemplate, holder);
    centre->transform().SetPosition({0, -3, 0});
    corner->transform().SetPosition({-6, -3, 6});
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height) + " at " +
                     std::to_string(int(shape.dpi)) + " dpi");
        Engine::Screen::SetResolution(shape.width, shape.height);
        Engine::Screen::SetDpi(shape.dpi);
        Step(1);
        const float finger = 7.0f / 25.4f * shape.dpi;
        for (Engine::SceneObject* node : {centre, corner}) {
            auto* sphere = node->GetComponentInChildren<Engine::MeshRenderer>();
            ASSERT_NE(sphere, nullptr);
            const float diameter = ScreenDiameter(*camera, sphere->transform());
            EXPECT_GE(diameter, finger * 0.99f);
            // Not grown past what the finger needs (the move threshold lets it lag by a percent).
            EXPECT_LE(diameter, finger * 1.05f);
            // The hit area is the sphere: a tap on any of its pixels reaches the node.
            auto* collider = node->GetComponent<Engine::SphereCollider>();
            ASSERT_NE(collider, nullptr);
            EXPECT_NEAR(collider->radius() * node->transform().lossyScale().x,
                        0.5f * sphere->transform().lossyScale().x, 0.02f * sphere->transform().lossyScale().x);
        }
    }
}

TEST_F(NodeSizeTest, ANodeNeverShrinksBelowItsModelSizeAndIgnoresAnUnknownDensity)
{
    struct Row
    {
        float pixelsPerUnit, dpi, diameter;
    } rows[] = {
        {10, 320, 7.0f / 25.4f * 320 / 10}, // far away: grown to the finger
        {1000, 320, 0.3f},                  // close up: the model's own size
        {30, 0, 0.3f},                      // no density reported
        {0, 320, 0.3f},                     // behind the camera
    };
    for (const Row& r : rows)
        EXPECT_NEAR(VoxelNodeController::DiameterFor(r.pixelsPerUnit, r.dpi), r.diameter, 1e-4f)
            << r.pixelsPerUnit << " " << r.dpi;
}

} // namespace
