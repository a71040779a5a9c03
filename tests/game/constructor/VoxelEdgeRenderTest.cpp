// Fixed voxels drawn for real (OpenGL offscreen) with the game's voxel material: two cubes of one
// colour side by side show a darker line where they meet, so a model reads as cubes, not one block.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "foundation/scene/TextureChanger.h"
#include "tests/support/OffscreenTest.h"

namespace {

namespace fs = std::filesystem;

class VoxelEdgeRenderTest : public Engine::Testing::OffscreenTest
{
protected:
    void SetUp() override
    {
        OffscreenTest::SetUp();
        if (IsSkipped())
            return;
        Engine::Resources::SetRoot((fs::path(SourceDir()) / "assets").string());
    }
    static int Brightness(const Engine::Texture2D& t, int x, int y)
    {
        Engine::Color32 c = t.GetPixel32(x, y);
        return c.r + c.g + c.b;
    }
};

TEST_F(VoxelEdgeRenderTest, TwoCubesOfOneColourShowADarkerLineBetweenThem)
{
    // The colour name a placed voxel is tinted with: the blueprint's colour, no prefix.
    auto material = Game::Utils::TextureChanger::Instance().GetMaterialByColor("2a9bb0");
    ASSERT_TRUE(material);
    for (float x : {-0.5f, 0.5f}) {
        Engine::SceneObject* cube = Engine::Primitives::Create(Engine::PrimitiveType::Cube);
        cube->transform().SetPosition({x, 0, 0});
        cube->GetComponent<Engine::MeshRenderer>()->SetSharedMaterial(material);
    }
    // Straight at the two front faces, two units across the picture.
    Engine::SceneObject* eye = Engine::SceneObject::Create("Camera");
    eye->transform().SetPosition({0, 0, -5});
    auto* camera = eye->AddComponent<Engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(0.5f);
    camera->SetClearFlags(Engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(Engine::Color(1, 1, 1, 1));
    auto target = std::make_shared<Engine::RenderTexture>(256, 128);
    camera->SetTargetTexture(target);
    Step();
    auto picture = Read(target, 256, 128);
    ASSERT_TRUE(picture);
    const int row = 64;
    // The middle of each face, and the column where the faces meet.
    const int faceA = Brightness(*picture, 64, row), faceB = Brightness(*picture, 192, row);
    int seam = faceA;
    for (int x = 124; x <= 132; ++x)
        seam = std::min(seam, Brightness(*picture, x, row));
    EXPECT_NEAR(faceA, faceB, 6);
    EXPECT_LT(seam, faceA * 3 / 4) << "face " << faceA << ", seam " << seam;
    // The line runs the whole height of the faces, not only through one spot.
    for (int y : {20, 64, 108}) {
        int darkest = faceA;
        for (int x = 124; x <= 132; ++x)
            darkest = std::min(darkest, Brightness(*picture, x, y));
        EXPECT_LT(darkest, faceA * 3 / 4) << "at row " << y;
    }
}

} // namespace
