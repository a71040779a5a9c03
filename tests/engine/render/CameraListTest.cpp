// What each camera of the OpenGL backend draws: the renderers its culling mask lets through, kept in lists that
// follow layer changes and renderers coming and going, and nothing wholly outside its view.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "tests/support/OffscreenTest.h"

using namespace Engine;

namespace {

class CameraListTest : public Testing::OffscreenTest
{
protected:
    void SetUp() override
    {
        OffscreenTest::SetUp();
        // Every frame drawn, so that the draw count is the last frame's.
        RenderSystem::Get().SetLeaveUnchangedFrames(false);
    }
    void TearDown() override
    {
        RenderSystem::Get().SetLeaveUnchangedFrames(true);
        OffscreenTest::TearDown();
    }

    // A perspective camera at z = -5 looking at the origin, drawing into a texture of its own.
    Camera* MakeCamera(int mask, const std::shared_ptr<RenderTexture>& target)
    {
        SceneObject* o = SceneObject::Create("Camera");
        o->transform().SetPosition(glm::vec3(0, 0, -5));
        o->transform().LookAt(glm::vec3(0));
        auto* cam = o->AddComponent<Camera>();
        cam->SetClearFlags(CameraClearFlags::SolidColor);
        cam->SetBackgroundColor(Color::black());
        cam->SetCullingMask(mask);
        cam->SetTargetTexture(target);
        return cam;
    }

    static SceneObject* RedCube(int layer)
    {
        static auto red = [] {
            auto m = std::make_shared<Material>(Shader::Find("Unlit/Color"));
            m->SetColor(Color(1, 0, 0, 1));
            return m;
        }();
        SceneObject* cube = Primitives::Create(PrimitiveType::Cube);
        cube->SetLayer(layer);
        cube->GetComponent<MeshRenderer>()->SetSharedMaterial(red);
        return cube;
    }

    static int Red(const Texture2D& t)
    {
        int n = 0;
        for (Color32 p : t.GetPixels32())
            n += p.r > 200 && p.g < 40 && p.b < 40;
        return n;
    }

    int DrawCalls() const { return RenderSystem::Get().backend()->drawCalls(); }
};

TEST_F(CameraListTest, ARendererOutsideTheViewIsNotDrawnAndOneAcrossItsEdgeIs)
{
    auto target = std::make_shared<RenderTexture>(64, 64);
    MakeCamera(~0, target);
    SceneObject* cube = RedCube(0);
    Step();
    EXPECT_EQ(DrawCalls(), 1);
    EXPECT_GT(Red(*Read(target, 64, 64)), 100);

    // Beside the view (about 2.9 units to each side at this distance), below it, and behind the camera.
    for (glm::vec3 away : {glm::vec3(6, 0, 0), glm::vec3(0, -6, 0), glm::vec3(0, 0, -8)}) {
        cube->transform().SetPosition(away);
        Step();
        EXPECT_EQ(DrawCalls(), 0) << away.x << " " << away.y << " " << away.z;
        EXPECT_EQ(Red(*Read(target, 64, 64)), 0);
    }

    // Half in view: drawn, and shows at the edge.
    cube->transform().SetPosition(glm::vec3(2.9f, 0, 0));
    Step();
    EXPECT_EQ(DrawCalls(), 1);
    auto edge = Read(target, 64, 64);
    EXPECT_GT(Red(*edge), 0);
    EXPECT_LT(Red(*edge), 64 * 64 / 4);
}

TEST_F(CameraListTest, AMergedRunKeepsWhatIsOutOfViewAndShowsItWhenTheCameraTurns)
{
    auto target = std::make_shared<RenderTexture>(64, 64);
    Camera* cam = MakeCamera(~0, target);
    // A row of 40 cubes from x = -2 to 76: most of it out of view.
    for (int i = 0; i < 40; ++i)
        RedCube(0)->transform().SetPosition(glm::vec3(-2.0f + 2.0f * static_cast<float>(i), 0, 0));
    Step(5);
    EXPECT_EQ(DrawCalls(), 1);
    const int before = Red(*Read(target, 64, 64));
    EXPECT_GT(before, 100);

    // Looking down the row from its far end: cubes that were out of view are drawn, the merged draw kept.
    cam->transform().SetPosition(glm::vec3(40, 0, -5));
    Step();
    EXPECT_EQ(DrawCalls(), 1);
    EXPECT_NEAR(Red(*Read(target, 64, 64)), before, before / 10);
}

TEST_F(CameraListTest, ALayerChangeMovesARendererBetweenTheCamerasThatDrawIt)
{
    auto eight = std::make_shared<RenderTexture>(64, 64), nine = std::make_shared<RenderTexture>(64, 64);
    MakeCamera(1 << 8, eight);
    MakeCamera(1 << 9, nine);
    SceneObject* cube = RedCube(8);
    Step();
    EXPECT_GT(Red(*Read(eight, 64, 64)), 100);
    EXPECT_EQ(Red(*Read(nine, 64, 64)), 0);

    cube->SetLayer(9);
    Step();
    EXPECT_EQ(Red(*Read(eight, 64, 64)), 0);
    EXPECT_GT(Red(*Read(nine, 64, 64)), 100);

    // A layer neither camera draws; then a renderer made after the lists and one destroyed.
    cube->SetLayer(10);
    Step();
    EXPECT_EQ(Red(*Read(eight, 64, 64)), 0);
    EXPECT_EQ(Red(*Read(nine, 64, 64)), 0);
    SceneObject* other = RedCube(8);
    Step();
    EXPECT_GT(Red(*Read(eight, 64, 64)), 100);
    Object::Destroy(other);
    Step();
    EXPECT_EQ(Red(*Read(eight, 64, 64)), 0);
}

TEST_F(CameraListTest, ARendererSwitchedOffOrOnOrItsParentDeactivatedShowsInTheNextFrame)
{
    auto target = std::make_shared<RenderTexture>(64, 64);
    MakeCamera(~0, target);
    SceneObject* parent = SceneObject::Create("Parent");
    SceneObject* cube = RedCube(0);
    cube->transform().SetParent(&parent->transform());
    auto* renderer = cube->GetComponent<MeshRenderer>();
    Step();
    ASSERT_GT(Red(*Read(target, 64, 64)), 100);

    renderer->SetEnabled(false);
    Step();
    EXPECT_EQ(Red(*Read(target, 64, 64)), 0);
    renderer->SetEnabled(true);
    Step();
    EXPECT_GT(Red(*Read(target, 64, 64)), 100);

    parent->SetActive(false);
    Step();
    EXPECT_EQ(Red(*Read(target, 64, 64)), 0);
    parent->SetActive(true);
    Step();
    EXPECT_GT(Red(*Read(target, 64, 64)), 100);

    // Made under an inactive parent, it shows once the parent is active.
    parent->SetActive(false);
    SceneObject* late = RedCube(0);
    late->transform().SetParent(&parent->transform());
    cube->SetActive(false);
    Step();
    EXPECT_EQ(Red(*Read(target, 64, 64)), 0);
    parent->SetActive(true);
    Step();
    EXPECT_GT(Red(*Read(target, 64, 64)), 100);
}

} // namespace
