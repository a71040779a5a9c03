// Pictures drawn by the OpenGL backend offscreen, compared with checked-in PNGs (tests/golden/,
// GAME_UPDATE_GOLDEN=1 writes them again). Tolerance: 10 of 255 per channel, 0.5% of the pixels.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/platform/Offscreen.h"
#include "engine/render/Camera.h"
#include "engine/render/GlitchEffect.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/VoxelModel.h"
#include "tests/support/OffscreenTest.h"

using namespace Engine;

namespace {

class OffscreenRenderTest : public Testing::OffscreenTest
{
protected:
    Camera* MakeCamera(const glm::vec3& position, const glm::vec3& target, const Color& background)
    {
        SceneObject* o = SceneObject::Create("Camera");
        // The position comes before LookAt, which aims from where the object stands.
        o->transform().SetPosition(position);
        o->transform().LookAt(target);
        auto* cam = o->AddComponent<Camera>();
        cam->SetClearFlags(CameraClearFlags::SolidColor);
        cam->SetBackgroundColor(background);
        return cam;
    }

    // A 4 x 3 x 4 stepped model in three colours.
    static VoxelModel* MakeModel()
    {
        auto* model = SceneObject::Create("Model")->AddComponent<VoxelModel>();
        model->SetSize(4, 3, 4);
        // The upper layers keep only the cells near x = 0, z = 0: 16 voxels at the bottom, 13 in
        // the middle where x + z < 5, and 3 on top where x + z < 2.
        for (int z = 0; z < 4; ++z)
            for (int x = 0; x < 4; ++x) {
                model->SetVoxel(x, 0, z, Color32{70, 160, 80, 255});
                if (x + z < 5)
                    model->SetVoxel(x, 1, z, Color32{200, 170, 90, 255});
                if (x + z < 2)
                    model->SetVoxel(x, 2, z, Color32{210, 60, 50, 255});
            }
        return model;
    }

    // Row 0 is the bottom of the picture; the tests below rely on this when they pick pixels.
    static Color32 At(const Texture2D& t, int x, int y) { return t.GetPixel32(x, y); }
};

TEST_F(OffscreenRenderTest, LitVoxelModelFromAFixedCamera)
{
    VoxelModel* model = MakeModel();
    model->transform().SetPosition(glm::vec3(-1.5f, 0, -1.5f));
    auto target = std::make_shared<RenderTexture>(256, 256);
    Camera* cam = MakeCamera(glm::vec3(5, 5, -6), glm::vec3(0, 0.5f, 0), Color(0.1f, 0.12f, 0.2f, 1));
    cam->SetTargetTexture(target);
    Step();
    auto picture = Read(target, 256, 256);
    EXPECT_TRUE(Testing::MatchesGolden(*picture, "voxel_model_lit"));

    // Hidden faces are left out: a full 2 x 2 x 2 block has 24 outer faces.
    auto* block = SceneObject::Create("Block")->AddComponent<VoxelModel>();
    block->SetSize(2, 2, 2);
    // The three bits of i are x, y and z, so 6 (binary 110) sets the voxel at (0, 1, 1) and the
    // eight steps fill the block.
    for (int i = 0; i < 8; ++i)
        block->SetVoxel(i & 1, (i >> 1) & 1, i >> 2, Color32{255, 255, 255, 255});
    // Six sides of four faces make 24, and each face is two triangles. Asking for the mesh also
    // makes sure it is built before the build count is taken below.
    EXPECT_EQ(block->mesh()->triangleCount(), 24 * 2);
    // Made once, again only after a change.
    int builds = block->buildCount();
    Step(3);
    EXPECT_EQ(block->buildCount(), builds);
    block->ClearVoxel(0, 0, 0);
    Step();
    // Clearing a voxel costs one rebuild, made by the next frame or the next request for the mesh.
    EXPECT_EQ(block->buildCount(), builds + 1);
    // Removing a corner shows three inner faces in place of three outer ones.
    EXPECT_EQ(block->mesh()->triangleCount(), 24 * 2);
}

TEST_F(OffscreenRenderTest, TwoCamerasWithDifferentCullingMasksShareTheScreen)
{
    // Twice as wide as high, so each half is a square of 160 x 160.
    Screen::SetResolution(320, 160);
    SceneObject* cube = Primitives::Create(PrimitiveType::Cube);
    cube->SetLayer(8);
    cube->transform().SetEulerAngles(glm::vec3(20, 30, 0));
    auto red = std::make_shared<Material>(Shader::Find("Standard"));
    red->SetColor(Color(0.9f, 0.2f, 0.2f, 1));
    cube->GetComponent<MeshRenderer>()->SetSharedMaterial(red);
    SceneObject* sphere = Primitives::Create(PrimitiveType::Sphere);
    sphere->SetLayer(9);
    auto blue = std::make_shared<Material>(Shader::Find("Unlit/Color"));
    blue->SetColor(Color(0.2f, 0.3f, 0.9f, 1));
    sphere->GetComponent<MeshRenderer>()->SetSharedMaterial(blue);

    Camera* left = MakeCamera(glm::vec3(0, 0, -3), glm::vec3(0), Color(0.95f, 0.95f, 0.95f, 1));
    left->SetRect(Rect(0, 0, 0.5f, 1));
    // The mask has one bit per layer: bit 8 lets in the cube and leaves out the sphere on layer 9.
    left->SetCullingMask(1 << 8);
    Camera* right = MakeCamera(glm::vec3(0, 0, -3), glm::vec3(0), Color(0.15f, 0.15f, 0.15f, 1));
    right->SetRect(Rect(0.5f, 0, 0.5f, 1));
    right->SetCullingMask(1 << 9);
    right->SetOrthographic(true);
    right->SetOrthographicSize(1.0f);
    // The higher depth draws later. The two rectangles do not overlap, so neither clear touches
    // the other half.
    right->SetDepth(1);
    Step();
    auto picture = Read(nullptr, 320, 160);
    EXPECT_TRUE(Testing::MatchesGolden(*picture, "two_cameras_culling"));
    // Each half shows only its own layer: the left centre is lit red, the right centre flat blue.
    Color32 l = At(*picture, 80, 80), r = At(*picture, 240, 80);
    // The cube is lit, so its exact shade depends on the light and only loose limits are checked.
    EXPECT_GT(l.r, 100);
    EXPECT_LT(l.b, 100);
    // An unlit colour arrives unchanged: 0.2, 0.3 and 0.9 times 255 are 51, 76.5 and 229.5.
    EXPECT_NEAR(r.r, 51, 2);
    EXPECT_NEAR(r.g, 77, 2);
    EXPECT_NEAR(r.b, 230, 2);
    EXPECT_GT(RenderSystem::Get().backend()->drawCalls(), 0);
}

TEST_F(OffscreenRenderTest, ACameraWhosePictureALaterOneClearsAwayIsNotDrawn)
{
    Screen::SetResolution(64, 64);
    SceneObject* cube = Primitives::Create(PrimitiveType::Cube);
    auto red = std::make_shared<Material>(Shader::Find("Unlit/Color"));
    red->SetColor(Color(1, 0, 0, 1));
    cube->GetComponent<MeshRenderer>()->SetSharedMaterial(red);
    Camera* under = MakeCamera(glm::vec3(0, 0, -3), glm::vec3(0), Color(0, 1, 0, 1));
    Camera* portrait = MakeCamera(glm::vec3(0, 0, -3), glm::vec3(0), Color(0, 0, 0, 1));
    auto target = std::make_shared<RenderTexture>(16, 16);
    portrait->SetTargetTexture(target);
    Camera* over = MakeCamera(glm::vec3(0, 0, -3), glm::vec3(0), Color(0, 0, 1, 1));
    over->SetDepth(1);
    // An empty mask draws no objects, so whatever this camera shows on the screen is its clear
    // colour alone.
    over->SetCullingMask(0);
    Step();
    // The screen shows only the last camera's clear; the render texture is still drawn.
    EXPECT_EQ(under->renderCount(), 0);
    // This camera draws into its own texture, which the later clear of the screen cannot wipe out,
    // so it may not be skipped.
    EXPECT_EQ(portrait->renderCount(), 1);
    EXPECT_EQ(over->renderCount(), 1);
    EXPECT_EQ(Read(nullptr, 64, 64)->GetPixel32(32, 32), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(Read(target, 16, 16)->GetPixel32(8, 8), (Color32{255, 0, 0, 255}));

    // Clearing only depth, or only part of the screen, the later camera lets the earlier one show.
    for (int round = 0; round < 2; ++round) {
        // Each round takes away one condition for skipping the earlier camera: first the colour
        // clear, then the cover of the whole screen. The rectangle is still full in round 0.
        if (round == 0) {
            over->SetClearFlags(CameraClearFlags::Depth);
        } else {
            over->SetClearFlags(CameraClearFlags::SolidColor);
            over->SetRect(Rect(0.75f, 0, 0.25f, 1));
        }
        // The count runs on between rounds, so only the increase over this one frame is compared.
        int before = under->renderCount();
        Step();
        EXPECT_EQ(under->renderCount(), before + 1) << round;
        auto picture = Read(nullptr, 64, 64);
        // The centre shows the red cube and the corner the green clear, both from the earlier
        // camera.
        EXPECT_EQ(picture->GetPixel32(32, 32), (Color32{255, 0, 0, 255})) << round;
        EXPECT_EQ(picture->GetPixel32(4, 4), (Color32{0, 255, 0, 255})) << round;
    }
    // The later camera's strip starts at 0.75 * 64 = 48, so column 60 has its blue clear.
    EXPECT_EQ(Read(nullptr, 64, 64)->GetPixel32(60, 4), (Color32{0, 0, 255, 255}));
}

TEST_F(OffscreenRenderTest, SpheresSmallOnTheScreenAreDrawnCoarser)
{
    auto sphereMesh = Mesh::Primitive(PrimitiveType::Sphere);
    ASSERT_NE(sphereMesh->lowDetail(), nullptr);
    // The coarse sphere must have less than a third of the triangles. Its extents stay equal, so a
    // change of level does not change the object's size.
    EXPECT_LT(sphereMesh->lowDetail()->triangleCount() * 3, sphereMesh->triangleCount());
    EXPECT_EQ(sphereMesh->lowDetail()->bounds().extents, sphereMesh->bounds().extents);

    auto target = std::make_shared<RenderTexture>(200, 200);
    Camera* cam = MakeCamera(glm::vec3(0, 0, -4), glm::vec3(0), Color::black());
    cam->SetTargetTexture(target);
    auto white = std::make_shared<Material>(Shader::Find("Unlit/Color"));
    auto sphere = [&](const glm::vec3& at, float scale) {
        SceneObject* o = Primitives::Create(PrimitiveType::Sphere);
        o->transform().SetPosition(at);
        o->transform().SetLocalScale(glm::vec3(scale));
        o->GetComponent<MeshRenderer>()->SetSharedMaterial(white);
        return o;
    };
    // Near and large: the full mesh, one draw.
    SceneObject* big = sphere(glm::vec3(-1, 0, 0), 1.0f);
    Step();
    // The count is that of the last frame. It tells the levels apart here, since objects with the
    // same mesh and material share a draw.
    EXPECT_EQ(RenderSystem::Get().backend()->drawCalls(), 1);
    auto covered = [&] {
        int n = 0;
        auto picture = Read(target, 200, 200);
        // Every white pixel of the target counts, so the result is the area of all spheres
        // together.
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                n += picture->GetPixel32(x, y).r > 128;
        return n;
    };
    int bigPixels = covered();
    // A small one beside it is the coarse mesh: a second draw, and about the same size as drawn fine.
    SceneObject* small = sphere(glm::vec3(1, 0, 0), 0.4f);
    Step();
    EXPECT_EQ(RenderSystem::Get().backend()->drawCalls(), 2);
    // The large sphere is unchanged and the two do not overlap, so the difference is the area of
    // the small one.
    int smallPixels = covered() - bigPixels;
    Object::DestroyImmediate(big);
    // The small sphere grows to full size in the same place, which gives the area to compare with.
    small->transform().SetLocalScale(glm::vec3(1.0f));
    Step();
    int fullPixels = covered();
    // Area goes with the square of the scale, and 0.4 * 0.4 is 0.16. If the full sphere covers
    // 1500 pixels, the small one should cover about 240, give or take 15%.
    EXPECT_NEAR(smallPixels / 0.16, fullPixels, fullPixels * 0.15);
}

TEST_F(OffscreenRenderTest, EachLevelOfASphereIsRoundAtItsSizeAndAShrunkenObjectDrawsNothing)
{
    // The levels from fine to coarse: the same bounds, fewer triangles each, none of them of no area.
    auto fine = Mesh::Primitive(PrimitiveType::Sphere);
    // Both levels are dereferenced below, so the test has to stop here if one is missing.
    ASSERT_NE(fine->middleDetail(), nullptr);
    ASSERT_NE(fine->lowDetail(), nullptr);
    const Mesh* levels[] = {fine.get(), fine->middleDetail().get(), fine->lowDetail().get()};
    for (int i = 0; i < 3; ++i) {
        const Mesh& m = *levels[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(m.bounds().extents, fine->bounds().extents);
        // The first level has no finer one to compare with.
        if (i > 0) {
            EXPECT_LT(m.triangleCount(), levels[i - 1]->triangleCount());
        }
        const auto& v = m.vertices();
        const auto& t = m.triangles();
        // Half the length of the cross product of two edges is a triangle's area, so a length near
        // zero marks a triangle that has collapsed to a line or a point.
        int flat = 0;
        for (std::size_t k = 0; k + 2 < t.size(); k += 3)
            flat += glm::length(glm::cross(v[t[k + 1]] - v[t[k]], v[t[k + 2]] - v[t[k]])) < 1e-6f;
        EXPECT_EQ(flat, 0);
    }

    // One sphere of each size on the screen: three draws, each as round as the fine mesh drawn that size.
    auto target = std::make_shared<RenderTexture>(200, 200);
    Camera* cam = MakeCamera(glm::vec3(0, 0, -4), glm::vec3(0), Color::black());
    cam->SetTargetTexture(target);
    auto white = std::make_shared<Material>(Shader::Find("Unlit/Color"));
    // A sphere's place along x and its scale. The sizes lie far enough apart for each sphere to
    // get another level.
    struct Case
    {
        float x, scale;
    } cases[] = {{-1.2f, 2.0f}, {0.9f, 1.2f}, {1.9f, 0.4f}};
    std::vector<SceneObject*> spheres;
    for (const Case& c : cases) {
        SceneObject* o = Primitives::Create(PrimitiveType::Sphere);
        o->transform().SetPosition(glm::vec3(c.x, 0, 0));
        o->transform().SetLocalScale(glm::vec3(c.scale));
        o->GetComponent<MeshRenderer>()->SetSharedMaterial(white);
        spheres.push_back(o);
    }
    auto covered = [&](const Case& c) {
        auto picture = Read(target, 200, 200);
        // At distance 4 a 60 degree view is about 4.62 units high, so 200 pixels give 43.3 per
        // unit, and world x = 0 is column 100. The box leaves some room around the sphere. For x =
        // -1.2 and scale 2 the centre is column 48 and r is 60, so the left side would start at
        // -12 and is cut off at 0.
        const int cx = 100 + static_cast<int>(std::lround(c.x * 43.3f)), r = static_cast<int>(c.scale * 30.0f);
        int n = 0;
        for (int y = 100 - r; y <= 100 + r; ++y)
            for (int x = std::max(0, cx - r); x <= std::min(199, cx + r); ++x)
                n += picture->GetPixel32(x, y).r > 128;
        return n;
    };
    Step();
    // One draw per level: three spheres that used the same mesh would go into a single draw, as
    // they do further down.
    EXPECT_EQ(RenderSystem::Get().backend()->drawCalls(), 3);
    std::vector<int> drawn;
    for (const Case& c : cases)
        drawn.push_back(covered(c));
    // The same spheres with a copy of the fine mesh that has no coarser levels.
    auto plain = std::make_shared<Mesh>();
    plain->SetGeometry(fine->vertices(), fine->normals(), fine->uv(), fine->colors(), fine->triangles());
    plain->RecalculateBounds();
    for (SceneObject* o : spheres)
        o->GetComponent<MeshFilter>()->SetSharedMesh(plain);
    Step();
    // With no coarser level to choose, all three sizes use one mesh and one material and fit into
    // one draw.
    EXPECT_EQ(RenderSystem::Get().backend()->drawCalls(), 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].scale);
        const int round = covered(cases[i]);
        // Without this, two empty boxes would pass the comparison that follows, 0 against 0.
        EXPECT_GT(round, 100);
        // For a sphere of 400 pixels the level may be off by 12.
        EXPECT_NEAR(drawn[i], round, round * 0.03);
    }

    // Shrunk to a point, a sphere alone on the screen makes no draw.
    Object::DestroyImmediate(spheres[0]);
    Object::DestroyImmediate(spheres[1]);
    // At scale zero the sphere has no area left, and it should be dropped before it costs a draw.
    spheres[2]->transform().SetLocalScale(glm::vec3(0.0f));
    Step();
    EXPECT_EQ(RenderSystem::Get().backend()->drawCalls(), 0);
}

TEST_F(OffscreenRenderTest, RenderTextureReadBackWithSpritesFadesAndSkybox)
{
    auto target = std::make_shared<RenderTexture>(128, 128);
    auto sky = std::make_shared<Material>(Shader::Find("Skybox/Gradient"));
    sky->SetColor("_Color", Color(0.9f, 0.8f, 0.6f, 1));
    sky->SetColor("_Color2", Color(0.2f, 0.4f, 0.8f, 1));
    RenderSettings::SetSkybox(sky);
    Camera* cam = MakeCamera(glm::vec3(0, 0, -5), glm::vec3(0), Color::black());
    // MakeCamera chose a solid colour; without this change the sky would not be seen.
    cam->SetClearFlags(CameraClearFlags::Skybox);
    cam->SetTargetTexture(target);

    // A checker sprite, and a half-faded white quad in front of its right half.
    auto checker = std::make_shared<Texture2D>(4, 4);
    // Point filtering keeps the checker's fields from blending, so the pixels tested below have
    // one field's colour.
    checker->SetFilterMode(FilterMode::Point);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            checker->SetPixel32(x, y, (x + y) % 2 ? Color32{20, 20, 20, 255} : Color32{240, 200, 40, 255});
    auto* sprite = SceneObject::Create("Sprite")->AddComponent<SpriteRenderer>();
    // Four texels at 2 per unit make a sprite 2 units wide, and the pivot in the middle places it
    // from -1 to 1.
    sprite->SetSprite(Sprite::Create(checker, Rect(0, 0, 4, 4), glm::vec2(0.5f), 2.0f));
    SceneObject* fade = Primitives::Create(PrimitiveType::Quad);
    // The camera stands at z = -5, so -0.5 is in front of the sprite. A width of 1.5 around x =
    // 0.75 reaches from 0 to 1.5 and covers just the right half.
    fade->transform().SetPosition(glm::vec3(0.75f, 0, -0.5f));
    fade->transform().SetLocalScale(glm::vec3(1.5f, 3, 1));
    auto fadeMat = std::make_shared<Material>(Shader::Find("Unlit/Color"));
    fadeMat->SetColor(Color(1, 1, 1, 0.5f));
    fade->GetComponent<MeshRenderer>()->SetSharedMaterial(fadeMat);
    Step();
    auto picture = Read(target, 128, 128);
    EXPECT_TRUE(Testing::MatchesGolden(*picture, "render_texture_sprites"));

    // The sky runs from the horizon colour up to the top colour.
    Color32 bottom = At(*picture, 2, 2), top = At(*picture, 2, 125);
    EXPECT_GT(bottom.r, top.r);
    EXPECT_LT(bottom.b, top.b);
    // The fade lightens what lies behind it by about half.
    Color32 dark = At(*picture, 50, 56), faded = At(*picture, 72, 56);
    // Both pixels lie on dark fields of the checker, (0, 1) and (2, 1), the second behind the
    // fade.
    EXPECT_LT(dark.r, 40);
    // Half of white over a red of 20 gives about 137.
    EXPECT_NEAR(faded.r, (20 + 255) / 2, 12);

    // A glitching camera moves or splits the colours of its picture.
    cam->gameObject().AddComponent<GlitchEffect>()->SetIntensity(1.0f);
    Step();
    auto glitched = Read(target, 128, 128);
    // No pattern is fixed for the glitch: one pixel that differs from the picture read before the
    // effect is enough.
    int changed = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            changed += glitched->GetPixel32(x, y) != picture->GetPixel32(x, y);
    EXPECT_GT(changed, 0);
}

TEST_F(OffscreenRenderTest, FileSpritesDecodeWhenFirstDrawnAndABrokenOneDrawsPlain)
{
    auto target = std::make_shared<RenderTexture>(64, 64);
    MakeCamera(glm::vec3(0, 0, -5), glm::vec3(0), Color::black())->SetTargetTexture(target);
    Texture2D red(4, 4);
    red.SetPixels32(std::vector<Color32>(16, Color32{220, 30, 30, 255}));
    auto png = red.EncodeToPNG();
    auto write = [this](const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::string file = dataPath() + "/" + name;
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete when its path is returned.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file;
    };
    // Written before the byte is changed below, since both files come from the same buffer.
    const std::string good = write("red.png", png);
    const auto data = std::search(png.begin(), png.end(), std::begin("IDAT"), std::end("IDAT") - 1);
    ASSERT_NE(data, png.end());
    // Index 6 is past the four letters of the chunk name, inside the compressed data. The start of
    // the file stays readable, so loading works and only decoding fails.
    data[6] ^= 0x5A;
    const std::string broken = write("broken.png", png);

    auto texture = Texture2D::LoadPNGFile(good);
    ASSERT_TRUE(texture);
    auto* sprite = SceneObject::Create("Sprite")->AddComponent<SpriteRenderer>();
    sprite->SetSprite(Sprite::Create(texture, Rect(0, 0, 4, 4), glm::vec2(0.5f), 2.0f));
    // Loading the file and making a sprite from it must not decode the picture; the frame that
    // draws it does.
    EXPECT_FALSE(texture->decoded());
    Step();
    EXPECT_TRUE(texture->decoded());
    EXPECT_EQ(At(*Read(target, 64, 64), 32, 32), (Color32{220, 30, 30, 255}));

    // The broken file draws as a plain quad, as a sprite without a picture would, and says so once.
    auto bad = Texture2D::LoadPNGFile(broken);
    // Loading still gives a texture here, because the damage is found only when the picture is
    // decoded.
    ASSERT_TRUE(bad);
    sprite->SetSprite(Sprite::Create(bad, Rect(0, 0, 4, 4), glm::vec2(0.5f), 2.0f));
    // Three frames with one error expected: the failure is remembered and decoding is not tried
    // again in each frame.
    Step(3);
    EXPECT_TRUE(bad->decodeFailed());
    EXPECT_EQ(At(*Read(target, 64, 64), 32, 32), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(log().Count(LogType::Error), 1) << Testing::Dump(log());
    EXPECT_TRUE(log().Contains(LogType::Error, "broken.png"));
}

TEST_F(OffscreenRenderTest, BlocksSetInADrawnTextureShowAndTheRestStaysAsItWas)
{
    // An 8 x 8 picture drawn over the whole 64 x 64 target: each texel covers 8 x 8 pixels.
    auto target = std::make_shared<RenderTexture>(64, 64);
    Camera* cam = MakeCamera(glm::vec3(0, 0, -5), glm::vec3(0), Color::black());
    cam->SetTargetTexture(target);
    cam->SetOrthographic(true);
    // A size of 1 makes the view 2 units high, and 8 texels at 4 per unit are 2 units as well, so
    // the sprite fills the target exactly.
    cam->SetOrthographicSize(1.0f);
    auto texture = std::make_shared<Texture2D>(8, 8, TextureFormat::RGBA32, false);
    texture->SetFilterMode(FilterMode::Point);
    const Color32 blue{30, 40, 220, 255}, red{220, 30, 30, 255}, green{30, 200, 40, 255};
    texture->SetPixels32(std::vector<Color32>(64, blue));
    auto* sprite = SceneObject::Create("Sprite")->AddComponent<SpriteRenderer>();
    sprite->SetSprite(Sprite::Create(texture, Rect(0, 0, 8, 8), glm::vec2(0.5f), 4.0f));
    // The whole picture is drawn once first, so the blocks that follow are changes to a texture
    // already in use.
    Step();
    // Two blocks set between frames, then one more after the first of them was drawn.
    texture->SetPixels32(1, 1, 2, 2, std::vector<Color32>(4, red));
    texture->SetPixels32(5, 6, 1, 1, std::vector<Color32>(1, red));
    Step();
    // This must add to the blocks already drawn and not bring back older pixels in their place.
    texture->SetPixels32(6, 1, 1, 2, std::vector<Color32>(2, green));
    Step();
    auto picture = Read(target, 64, 64);
    // Reads the middle of a texel's 8 x 8 field, away from its edges: texel (5, 6) is pixel (44,
    // 52).
    auto texel = [&](int x, int y) { return At(*picture, x * 8 + 4, y * 8 + 4); };
    struct Row
    {
        int x, y;
        Color32 expected;
    };
    // The first five texels lie in the blocks. The others must stay blue, among them (3, 3) and
    // (6, 3), which touch a block and would show one written too large.
    const Row rows[] = {{1, 1, red},  {2, 2, red},  {5, 6, red},  {6, 1, green}, {6, 2, green},
                        {0, 0, blue}, {3, 3, blue}, {4, 6, blue}, {7, 7, blue},  {6, 3, blue}};
    for (const Row& row : rows)
        EXPECT_EQ(texel(row.x, row.y), row.expected) << row.x << "," << row.y;

    // A whole new picture after blocks: all of it shows.
    texture->SetPixels32(0, 0, 1, 1, std::vector<Color32>(1, red));
    // The block and the whole picture are set before the same frame. The later call wins: a block
    // still waiting must not be laid over the new picture.
    texture->SetPixels32(std::vector<Color32>(64, green));
    Step();
    picture = Read(target, 64, 64);
    EXPECT_EQ(texel(0, 0), green);
    EXPECT_EQ(texel(1, 1), green);
}

// Pixels of two pictures that differ by more than 10 in some channel.
int Differing(const Texture2D& a, const Texture2D& b)
{
    // The size is taken from the first picture, so the second has to be at least as large.
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            Color32 p = a.GetPixel32(x, y), q = b.GetPixel32(x, y);
            // A pixel counts once, however many of its channels differ.
            n += std::abs(p.r - q.r) > 10 || std::abs(p.g - q.g) > 10 || std::abs(p.b - q.b) > 10;
        }
    return n;
}

// Counts pixels that are clearly red. A grey one never passes, since its channels are about equal
// and cannot be above 120 and below 60 at once; a red face in deep shade is not counted either.
int Reddish(const Texture2D& t)
{
    int n = 0;
    for (Color32 p : t.GetPixels32())
        n += p.r > 120 && p.g < 60 && p.b < 60;
    return n;
}

TEST_F(OffscreenRenderTest, StillCubesAreMergedAndTheMergedDrawFollowsEveryChange)
{
    auto target = std::make_shared<RenderTexture>(128, 128);
    Camera* cam = MakeCamera(glm::vec3(6, 5, -7), glm::vec3(0), Color::black());
    cam->SetTargetTexture(target);
    auto grey = std::make_shared<Material>(Shader::Find("Standard"));
    grey->SetColor(Color(0.7f, 0.7f, 0.7f, 1));
    Transform* red = nullptr;
    for (int i = 0; i < 64; ++i) {
        SceneObject* cube = Primitives::Create(PrimitiveType::Cube);
        // Spreads i over a 4 x 4 x 4 block, x fastest: 15 becomes (3, 3, 0), and after the shift
        // below (1.5, 1.5, -1.5).
        glm::vec3 p(i % 4, (i / 4) % 4, i / 16);
        cube->transform().SetPosition(p - glm::vec3(1.5f));
        auto* renderer = cube->GetComponent<MeshRenderer>();
        renderer->SetSharedMaterial(grey);
        if (i == 3 + 3 * 4) { // the corner nearest the camera
            // material() gives this cube a copy of its own, so the other 63 stay grey.
            renderer->material()->SetColor(Color(0.9f, 0.1f, 0.1f, 1));
            red = &cube->transform();
        }
    }
    Step();
    auto instanced = Read(target, 128, 128);
    // The cubes have to stand still for some frames before they are merged, so the first frame
    // shows them unmerged and this one merged. The two pictures may differ in 81 of 16384 pixels.
    Step(3);
    auto merged = Read(target, 128, 128);
    EXPECT_LE(Differing(*instanced, *merged), 128 * 128 / 200);
    EXPECT_GT(Reddish(*merged), 50);

    // A cube that keeps moving is drawn beside the merged rest.
    const glm::vec3 corner = red->position();
    // A small step per frame, 0.14 in all, keeps the cube moving without taking it out of view.
    for (int i = 0; i < 15; ++i) {
        red->SetPosition(corner + glm::vec3(0, 0.01f * static_cast<float>(i), 0));
        Step();
    }
    // One draw for the merged cubes and one for the cube that moves.
    EXPECT_EQ(RenderSystem::Get().backend()->drawCalls(), 2);
    EXPECT_GT(Reddish(*Read(target, 128, 128)), 50);

    // Sent away, it is gone at once, and the faces it covered show (not the background).
    red->SetPosition(glm::vec3(100, 0, 0));
    // A single frame has to be enough here: a merged mesh that still held the cube would leave red
    // pixels behind.
    Step();
    auto gone = Read(target, 128, 128);
    EXPECT_EQ(Reddish(*gone), 0);
    // Long enough for the cubes to settle into a merged draw again. The red cube is behind the
    // camera and adds no draw.
    Step(15);
    auto again = Read(target, 128, 128);
    EXPECT_EQ(Reddish(*again), 0);
    EXPECT_EQ(RenderSystem::Get().backend()->drawCalls(), 1);
    EXPECT_LE(Differing(*gone, *again), 128 * 128 / 200);
    // Counts holes: pixels that were lit with the cube in place and are almost black without it.
    // They would appear if the merged mesh left out the neighbours' faces that the cube used to
    // hide.
    int covered = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            covered += merged->GetPixel32(x, y).r > 20 && again->GetPixel32(x, y).r <= 20;
    EXPECT_LT(covered, 20);

    // A change of the shared colour shows in the next frame.
    grey->SetColor(Color(0.1f, 0.2f, 0.9f, 1));
    Step();
    Color32 centre = Read(target, 128, 128)->GetPixel32(64, 64);
    // Light scales the colour, so the test asks only that blue is well ahead of red and not for
    // exact values.
    EXPECT_GT(centre.b, centre.r + 50);
}

TEST_F(OffscreenRenderTest, ACubePlacedNowhereDrawsNothingAndTheMergedRestStays)
{
    auto target = std::make_shared<RenderTexture>(64, 64);
    Camera* cam = MakeCamera(glm::vec3(6, 5, -7), glm::vec3(0), Color::black());
    cam->SetTargetTexture(target);
    auto grey = std::make_shared<Material>(Shader::Find("Standard"));
    std::vector<Transform*> cubes;
    // Three layers of 4 x 4 cubes, with i / 16 as the layer in z.
    for (int i = 0; i < 48; ++i) {
        SceneObject* cube = Primitives::Create(PrimitiveType::Cube);
        cube->transform().SetPosition(glm::vec3(i % 4, (i / 4) % 4, i / 16) - glm::vec3(1.5f));
        cube->GetComponent<MeshRenderer>()->SetSharedMaterial(grey);
        cubes.push_back(&cube->transform());
    }
    // The far corner's cube is hidden behind the rest: the picture is the same without it.
    Step(4);
    auto whole = Read(target, 64, 64);
    // Index 32 is (0, 0, 2), the corner farthest from the camera. Comparisons with NaN are false
    // and sums with it stay NaN, so a single such position could spoil bounds taken over all the
    // cubes.
    cubes[32]->SetPosition(glm::vec3(std::numeric_limits<float>::quiet_NaN()));
    Step(4);
    EXPECT_EQ(RenderSystem::Get().backend()->drawCalls(), 1);
    EXPECT_LE(Differing(*whole, *Read(target, 64, 64)), 64 * 64 / 200);
    // Alone, it makes no draw.
    for (std::size_t i = 0; i < cubes.size(); ++i)
        if (i != 32)
            Object::DestroyImmediate(&cubes[i]->gameObject());
    // Only the cube at the NaN position is left.
    Step();
    EXPECT_EQ(RenderSystem::Get().backend()->drawCalls(), 0);
}

TEST_F(OffscreenRenderTest, ABackendStartedAgainDrawsTheSharedMeshesAgain)
{
    auto target = std::make_shared<RenderTexture>(32, 32);
    Camera* cam = MakeCamera(glm::vec3(0, 0, -3), glm::vec3(0), Color::black());
    cam->SetTargetTexture(target);
    auto mat = std::make_shared<Material>(Shader::Find("Unlit/Color"));
    mat->SetColor(Color(1, 0.5f, 0, 1));
    SceneObject* cube = Primitives::Create(PrimitiveType::Cube);
    cube->GetComponent<MeshRenderer>()->SetSharedMaterial(mat);
    // Draws this camera directly, without stepping a frame.
    cam->Render();
    Color32 first = Read(target, 32, 32)->GetPixel32(16, 16);
    EXPECT_EQ(first, Color32::FromColor(Color(1, 0.5f, 0, 1)));
    // The mesh, the material and the target outlive the backend, so the new one has to set up its
    // own resources for them and may not rely on what the old one made.
    Offscreen::Stop();
    std::string why;
    ASSERT_TRUE(Offscreen::Start(&why)) << why;
    // Moved up out of the centre: the new backend's instance data places it.
    cube->transform().SetPosition(glm::vec3(0, 1.2f, 0));
    cam->Render();
    auto again = Read(target, 32, 32);
    EXPECT_EQ(again->GetPixel32(16, 8), (Color32{0, 0, 0, 255}));
    // Unmoved, the cube would reach only to about row 21, so its colour in row 28 shows that the
    // new position was used.
    EXPECT_EQ(again->GetPixel32(16, 28), first);
}

TEST_F(OffscreenRenderTest, ReadPixelsOutsideTheSourceKeepsTheRest)
{
    auto target = std::make_shared<RenderTexture>(16, 16);
    Camera* cam = MakeCamera(glm::vec3(0, 0, -5), glm::vec3(0), Color(0, 1, 0, 1));
    cam->SetTargetTexture(target);
    cam->Render();
    // ReadPixels takes its source from the active render texture, so the target has to be drawn
    // and made active first.
    RenderTexture::SetActive(target);
    Texture2D picture(8, 8);
    // A colour that the source does not contain marks the pixels that are not written.
    picture.SetPixels32(std::vector<Color32>(64, Color32{9, 9, 9, 9}));
    // Half of the rectangle lies left of the source: only the right half is copied.
    picture.ReadPixels(Rect(-4, 0, 8, 8), 0, 0);
    // The active texture is static state and is cleared so that later reads do not use this
    // target.
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(picture.GetPixel32(0, 0), (Color32{9, 9, 9, 9}));
    // The rectangle starts at -4, so source column 0 lands in column 4, and columns 0 to 3 keep
    // their old value.
    EXPECT_EQ(picture.GetPixel32(4, 0), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(picture.GetPixel32(7, 7), (Color32{0, 255, 0, 255}));
}

} // namespace
