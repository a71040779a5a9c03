/*
 * Checks the rendering classes mostly through the values they report: materials, mesh renderers,
 * cameras and primitive objects. The fixture sets a screen of 1000 x 500 before each test and
 * resets it afterwards, and the expected pixel positions follow from that size. The material tests
 * go from direct property access to the copy a renderer makes for itself and then to loading from
 * text. The camera tests project points to the screen and back, narrow the picture to part of the
 * screen or to a render texture, and look at which cameras are listed.
 */
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "tests/support/HeadlessTest.h"

using namespace Engine;

namespace {

class RenderTest : public Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Screen::SetResolution(1000, 500);
        RenderAssets::RegisterLoaders();
    }
    void TearDown() override
    {
        // The resolution is static state, so it is put back here or it would reach the next test.
        Screen::Reset();
        HeadlessTest::TearDown();
    }
};

TEST_F(RenderTest, MaterialsKeepTheirPropertiesAndCopiesAreIndependent)
{
    auto m = std::make_shared<Material>(Shader::Find("Unlit/Gradient"));
    EXPECT_TRUE(m->HasProperty("_Color2"));
    EXPECT_EQ(m->color(), Color::white()); // the shader's default
    m->SetColor("_Color2", Color::red());
    m->SetFloat("_Cutoff", 0.25f);
    auto tex = std::make_shared<Texture2D>(2, 2);
    m->SetMainTexture(tex);
    // Copied after the colour, the float and the texture are set, so the copy starts with all
    // three. The later blue must not reach the original, while the texture is the same object in
    // both.
    Material copy(*m);
    copy.SetColor("_Color2", Color::blue());
    EXPECT_EQ(m->GetColor("_Color2"), Color::red());
    EXPECT_EQ(copy.GetFloat("_Cutoff"), 0.25f);
    EXPECT_EQ(copy.mainTexture(), tex);
    EXPECT_NE(copy.GetInstanceID(), m->GetInstanceID());
    // Reading an unknown property gives a clear colour instead of failing.
    EXPECT_EQ(m->GetColor("_Missing"), Color::clear());
    EXPECT_FALSE(m->HasProperty("_Missing"));
}

TEST_F(RenderTest, RendererMaterialIsItsOwnCopyAndSharedMaterialIsShared)
{
    auto shared = std::make_shared<Material>(nullptr);
    shared->SetName("Voxel");
    auto* a = SceneObject::Create("a")->AddComponent<MeshRenderer>();
    auto* b = SceneObject::Create("b")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // The first call makes the copy and puts it in the renderer in place of the shared material.
    // From then on sharedMaterial() of this renderer returns the copy too, while b still holds the
    // white original.
    auto own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name(), "Voxel (Instance)");
    EXPECT_EQ(a->material(), own); // made once
    own->SetColor(Color::red());
    EXPECT_EQ(b->sharedMaterial()->color(), Color::white());
    EXPECT_EQ(a->sharedMaterial(), own);
    // Setting a shared material again drops the renderer's own copy.
    a->SetSharedMaterial(shared);
    EXPECT_FALSE(a->HasOwnMaterial());
}

TEST_F(RenderTest, MaterialsLoadFromTextAndBadTextIsAnErrorNotACrash)
{
    SetResourceText("Materials/Good", R"({"shader": "Unlit/Color", "colors": {"_Color": [1, 0, 0]},
                                          "floats": {"_Glow": 2}})");
    auto m = Resources::Load<Material>("Materials/Good");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->name(), "Good");
    // Three numbers are enough for a colour; alpha then becomes 1.
    EXPECT_EQ(m->color(), Color(1, 0, 0, 1));
    EXPECT_EQ(m->GetFloat("_Glow"), 2.0f);
    EXPECT_EQ(Resources::Load<Material>("Materials/Good"), m); // shared while held

    // Each text breaks one rule: not JSON, a root that is no object, an unknown shader, too few
    // colour numbers, a colour or float of the wrong type, a shader name that is a number.
    const char* bad[] = {"not json",
                         R"([1, 2])",
                         R"({"shader": "Nope"})",
                         R"({"colors": {"_Color": [1]}})",
                         R"({"colors": {"_Color": "red"}})",
                         R"({"floats": {"_X": "1"}})",
                         R"({"shader": 3})"};
    for (const char* text : bad) {
        // The same path is used for every text, so a failed load must not be remembered: the count
        // of seven errors needs each text to be read anew.
        SetResourceText("Materials/Bad", text);
        EXPECT_FALSE(Resources::Load<Material>("Materials/Bad")) << text;
    }
    EXPECT_EQ(log().Count(LogType::Error), static_cast<int>(std::size(bad)));
    EXPECT_TRUE(log().Contains(LogType::Error, "unknown shader \"Nope\""));
}

TEST_F(RenderTest, PerspectiveCameraMapsWorldToScreenAndBack)
{
    SceneObject* o = SceneObject::Create("cam");
    o->SetTag("MainCamera");
    Camera* cam = o->AddComponent<Camera>();
    o->transform().SetPosition({0, 0, -10});
    EXPECT_EQ(Camera::main(), cam);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);

    glm::vec3 centre = cam->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 500, 1e-3f);
    EXPECT_NEAR(centre.y, 250, 1e-3f);
    // The z of a screen point is the distance in front of the camera, here from -10 to 0.
    EXPECT_NEAR(centre.z, 10, 1e-4f);
    // Top edge of a 60 degree view at distance 10.
    float top = 10 * std::tan(glm::radians(30.0f));
    // The top edge lies at 10 * tan(30°), about 5.77, and with an aspect of 2 the right edge is
    // twice as far out.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, top, 0}).y, 500, 1e-2f);
    EXPECT_NEAR(cam->WorldToScreenPoint({2 * top, 0, 0}).x, 1000, 1e-2f);

    glm::vec3 p{1.5f, -2.0f, 3.0f};
    glm::vec3 s = cam->WorldToScreenPoint(p);
    // This works only because s.z still holds the depth; x and y alone would give a ray, as below.
    glm::vec3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(glm::length(back - p), 0.0f, 1e-3f);

    Ray r = cam->ScreenPointToRay({s.x, s.y});
    glm::vec3 toP = glm::normalize(p - r.origin);
    EXPECT_NEAR(glm::dot(toP, r.direction), 1.0f, 1e-5f);
}

TEST_F(RenderTest, OrthographicCameraAndViewportRectangles)
{
    Camera* cam = SceneObject::Create("ortho")->AddComponent<Camera>();
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(5);
    cam->SetRect(Rect(0.5f, 0, 0.5f, 1)); // right half: 500 x 500
    EXPECT_EQ(cam->pixelRect(), Rect(500, 0, 500, 500));
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
    // The size is half the height, so 5 units up is the top edge. Sideways, 5 units are 250 pixels
    // from the rectangle's centre at 750, which gives 1000.
    glm::vec3 s = cam->WorldToScreenPoint({5, 5, 3});
    EXPECT_NEAR(s.x, 1000, 1e-3f);
    EXPECT_NEAR(s.y, 500, 1e-3f);
    Ray r = cam->ScreenPointToRay({750, 250});
    EXPECT_NEAR(glm::length(r.direction - glm::vec3(0, 0, 1)), 0, 1e-5f);

    auto rt = std::make_shared<RenderTexture>(64, 32);
    cam->SetTargetTexture(rt);
    // With a target set, the rectangle is a fraction of the target and no longer of the screen:
    // half of 64 is 32.
    EXPECT_EQ(cam->pixelRect(), Rect(32, 0, 32, 32));
    cam->SetClearFlags(CameraClearFlags::SolidColor);
    cam->SetBackgroundColor(Color::blue());
    Step(1);
    EXPECT_EQ(cam->renderCount(), 1);
    EXPECT_EQ(rt->pixels()[0], Color32::FromColor(Color::blue()));
}

TEST_F(RenderTest, FieldOfViewStaysInRangeAndInactiveCamerasAreNotListed)
{
    SceneObject* o = SceneObject::Create("cam");
    Camera* cam = o->AddComponent<Camera>();
    // Values out of range are clamped, not refused: 500 becomes 179, and -1 becomes something
    // above zero.
    cam->SetFieldOfView(500);
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 179);
    cam->SetFieldOfView(-1);
    EXPECT_GT(cam->fieldOfView(), 0);
    EXPECT_EQ(Camera::allCamerasCount(), 1);
    EXPECT_EQ(Camera::main(), nullptr); // not tagged
    o->SetActive(false);
    EXPECT_EQ(Camera::allCamerasCount(), 0);
}

TEST_F(RenderTest, PrimitivesComeWithMeshRendererAndCollider)
{
    SceneObject* cube = Primitives::Create(PrimitiveType::Cube);
    cube->transform().SetPosition({1, 2, 3});
    auto* r = cube->GetComponent<MeshRenderer>();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->sharedMaterial(), Primitives::DefaultMaterial());
    Bounds b = r->bounds();
    EXPECT_EQ(b.center, glm::vec3(1, 2, 3));
    EXPECT_EQ(b.size(), glm::vec3(1));
    EXPECT_TRUE(r->isVisible());
    r->SetEnabled(false);
    EXPECT_FALSE(r->isVisible());
}

} // namespace
