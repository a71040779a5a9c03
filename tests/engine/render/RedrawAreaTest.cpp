// Frames drawn again only where world renderers changed, by the OpenGL backend offscreen: the picture is the one
// a whole frame draws.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/OffscreenTest.h"

using namespace Engine;

namespace {

// An orthographic size of 3 makes the view 6 units high, so 240 pixels give 40 pixels a unit, and
// the 4:3 shape makes it 8 units wide, from x = -4 to 4. The positions and pixel limits in the
// tests rest on these numbers.
constexpr int kWidth = 320, kHeight = 240;

// An orthographic camera over a background sprite that fills its view, a cloud sprite moving over it, a lit
// cube and an overlay image across the cloud's way.
class RedrawAreaTest : public Testing::OffscreenTest
{
protected:
    void SetUp() override
    {
        OffscreenTest::SetUp();
        // A skip raised in the base SetUp ends only that function, so it has to be asked for here.
        // The pointers below then stay null, and the test body does not run.
        if (IsSkipped())
            return;
        Screen::SetResolution(kWidth, kHeight);
        SceneObject* eye = SceneObject::Create("Camera");
        eye->transform().SetPosition(glm::vec3(0, 0, -10));
        cam = eye->AddComponent<Camera>();
        cam->SetOrthographic(true);
        cam->SetOrthographicSize(3);
        cam->SetClearFlags(CameraClearFlags::SolidColor);
        cam->SetBackgroundColor(Color(0.1f, 0.1f, 0.2f, 1));

        // A smooth 4 x 4 gradient, stretched over the view.
        auto sky = std::make_shared<Texture2D>(4, 4);
        // Red runs from 60 to 60 + 50 * 3 = 210 and green from 90 to 90 + 40 * 3 = 210, so both
        // fit a byte.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                sky->SetPixel32(x, y,
                                Color32{static_cast<unsigned char>(60 + 50 * x),
                                        static_cast<unsigned char>(90 + 40 * y), 200, 255});
        background = SceneObject::Create("Background")->AddComponent<SpriteRenderer>();
        // At 0.5 pixels per unit the 4 pixels span 8 units: the view's whole width, and more than
        // its height of 6.
        background->SetSprite(Sprite::Create(sky, Rect(0, 0, 4, 4), glm::vec2(0.5f), 0.5f));
        background->transform().SetPosition(glm::vec3(0, 0, 1));

        // Clear along its top and bottom and in its two right columns; the left column shows through the right
        // edge as the texture repeats.
        auto puff = std::make_shared<Texture2D>(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // Columns 0 to 5 of rows 1 to 6 remain. At 8 pixels per unit they reach from -0.5
                // to 0.25 in x and from -0.375 to 0.375 in y about the cloud's position.
                const bool clear = y == 0 || y == 7 || x >= 6;
                puff->SetPixel32(x, y,
                                 clear         ? Color32{255, 0, 0, 0}
                                 : (x + y) % 3 ? Color32{250, 250, 250, 255}
                                               : Color32{180, 190, 220, 140});
            }
        cloud = SceneObject::Create("Cloud")->AddComponent<SpriteRenderer>();
        cloud->SetSprite(Sprite::Create(puff, Rect(0, 0, 8, 8), glm::vec2(0.5f), 8.0f));
        cloud->SetSortingOrder(1);
        // As the cloud is see-through, its pixels depend on what lies beneath, so a partial redraw
        // has to draw the background and the cube there again before the cloud.
        cloud->SetColor(Color(1, 1, 1, 0.8f));

        cube = Primitives::Create(PrimitiveType::Cube);
        cube->transform().SetPosition(glm::vec3(2, -1, 0));
        cube->transform().SetLocalScale(glm::vec3(0.8f));
        auto red = std::make_shared<Material>(Shader::Find("Standard"));
        red->SetColor(Color(0.8f, 0.2f, 0.2f, 1));
        cube->GetComponent<MeshRenderer>()->SetSharedMaterial(red);

        SceneObject* canvasRoot = UI::RectTransform::CreateObject("Canvas");
        canvasRoot->AddComponent<UI::Canvas>();
        SceneObject* bar = UI::RectTransform::CreateObject("Bar", canvasRoot);
        auto* rt = static_cast<UI::RectTransform*>(&bar->transform());
        rt->SetSizeDelta(glm::vec2(30, 200));
        rt->SetAnchoredPosition(glm::vec2(20, 0));
        image = bar->AddComponent<UI::Image>();
        image->SetColor(Color(0.2f, 0.8f, 0.3f, 0.6f));
    }

    // Reads 320 x 240 pixels whatever size Screen has, so it fits only while the resolution from
    // SetUp stands.
    static std::shared_ptr<Texture2D> Screenshot() { return Read(nullptr, kWidth, kHeight); }

    static int DifferingPixels(const Texture2D& a, const Texture2D& b)
    {
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                differing += a.GetPixel32(x, y) != b.GetPixel32(x, y);
        return differing;
    }

    Camera* cam = nullptr;
    SpriteRenderer* background = nullptr;
    SpriteRenderer* cloud = nullptr;
    SceneObject* cube = nullptr;
    UI::Image* image = nullptr;
};

// The cloud's steps: across the overlay image and the cube, out over the edge of the view, back in, a change of
// colour, and a second cloud coming and going.
TEST_F(RedrawAreaTest, FramesDrawnInPartShowWhatAWholeFrameShows)
{
    RenderSystem& system = RenderSystem::Get();
    SpriteRenderer* second = nullptr;
    // Each step sets absolute values instead of adding to the last, so the list can be run twice
    // and reach the same scenes. The order matters: the last step destroys the object that the one
    // before it stored in second, and a second run makes a new one.
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"start", [&] { cloud->transform().SetPosition(glm::vec3(-1.5f, 0.5f, 0)); }},
        {"a small step", [&] { cloud->transform().SetPosition(glm::vec3(-1.43f, 0.5f, 0)); }},
        {"under the image", [&] { cloud->transform().SetPosition(glm::vec3(0.2f, 0.4f, 0)); }},
        {"over the cube", [&] { cloud->transform().SetPosition(glm::vec3(1.8f, -0.8f, 0)); }},
        {"half out of view", [&] { cloud->transform().SetPosition(glm::vec3(3.9f, 0, 0)); }},
        {"wholly out", [&] { cloud->transform().SetPosition(glm::vec3(7, 0, 0)); }},
        {"back in", [&] { cloud->transform().SetPosition(glm::vec3(-3.9f, 2.5f, 0)); }},
        {"another colour", [&] { cloud->SetColor(Color(1, 0.6f, 0.6f, 0.9f)); }},
        {"a second cloud",
         [&] {
             second = SceneObject::Create("Second")->AddComponent<SpriteRenderer>();
             second->SetSprite(cloud->sprite());
             second->SetSortingOrder(2);
             second->transform().SetPosition(glm::vec3(-0.5f, -1.5f, 0));
         }},
        {"the second one gone", [&] { SceneObject::Destroy(&second->gameObject()); }},
    };

    // Each step drawn in part after the last one; then all of them again, each drawn whole.
    std::vector<std::shared_ptr<Texture2D>> inPart;
    // Gives the first step an earlier picture to build on.
    Step();
    for (const auto& [what, step] : steps) {
        // The counters are running totals, so they are read before the change and compared as
        // differences.
        const int parts = system.framesDrawnInPart();
        const std::uint64_t pixels = system.pixelsDrawn();
        step();
        // The lambda step() only changes the scene; the fixture's Step() runs the frame that shows
        // it.
        Step();
        // The first and last steps are held to the picture alone. The others may draw fewer than
        // 320 * 240 / 2 = 38400 pixels, while the cloud's sprite covers 40 * 40 = 1600. Even
        // "wholly out" counts as a partial frame, since the cloud's old place at the edge has to
        // be drawn without it.
        if (what != "start" && what != "the second one gone") {
            EXPECT_EQ(system.framesDrawnInPart(), parts + 1) << what;
            EXPECT_LT(system.pixelsDrawn() - pixels, std::uint64_t{kWidth * kHeight / 2}) << what;
        }
        inPart.push_back(Screenshot());
    }
    // The first run left the cloud tinted, and no step before "another colour" sets its colour, so
    // without this the first seven pictures would differ.
    cloud->SetColor(Color(1, 1, 1, 0.8f));
    system.SetLeaveUnchangedFrames(false);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i].second();
        Step();
        EXPECT_EQ(DifferingPixels(*inPart[i], *Screenshot()), 0) << steps[i].first;
    }
    // The system is shared through Get(), so the setting is put back. The checks above are EXPECT,
    // which do not leave the test early and skip this.
    system.SetLeaveUnchangedFrames(true);
}

// A renderer wholly out of every view moves unseen; coming into view, only its pixels are drawn.
TEST_F(RedrawAreaTest, WhatMovesOutOfSightIsNoChange)
{
    RenderSystem& system = RenderSystem::Get();
    cloud->transform().SetPosition(glm::vec3(9, 0, 0));
    Step();
    // The base for all the frame counts below, taken once the cloud is already out of sight.
    const int drawn = system.framesDrawn();
    // The cloud is 1 unit wide, so even at -6 its near edge is at -5.5, beyond the view's edge at
    // -4. Going from 12 to -9 jumps across the view, but only the places at the frames count.
    for (float x : {10.0f, 12.0f, -9.0f, -6.0f}) {
        cloud->transform().SetPosition(glm::vec3(x, 0, 0));
        Step();
        EXPECT_EQ(system.framesDrawn(), drawn) << x;
    }
    const int parts = system.framesDrawnInPart();
    const std::uint64_t pixels = system.pixelsDrawn();
    // The cloud now spans -4.3 to -3.3 and crosses the edge at -4.
    cloud->transform().SetPosition(glm::vec3(-3.8f, 0, 0));
    Step();
    EXPECT_EQ(system.framesDrawn(), drawn + 1);
    EXPECT_EQ(system.framesDrawnInPart(), parts + 1);
    EXPECT_LT(system.pixelsDrawn() - pixels, std::uint64_t{kWidth * kHeight / 4});
    // A sprite clear but for its centre: only that part counts.
    auto dot = std::make_shared<Texture2D>(16, 16);
    // The coloured pixels are 6 and 7 each way. At 8 pixels per unit about a pivot at 8 they lie
    // from -0.25 to 0 of the halo's position, while the whole sprite reaches 1 unit to each side.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            dot->SetPixel32(x, y, x / 2 == 3 && y / 2 == 3 ? Color32{255, 255, 0, 255} : Color32{0, 0, 255, 0});
    dot->SetWrapMode(TextureWrapMode::Clamp);
    auto* halo = SceneObject::Create("Halo")->AddComponent<SpriteRenderer>();
    halo->SetSprite(Sprite::Create(dot, Rect(0, 0, 16, 16), glm::vec2(0.5f), 8.0f));
    halo->SetSortingOrder(3);
    // The view reaches out to x = 4; the dot lies beyond, the clear rest reaches in.
    halo->transform().SetPosition(glm::vec3(4.7f, 0, 0));
    Step();
    // The dot moves from 4.45..4.7 to 4.55..4.8, still beyond 4, though the sprite's left edge is
    // at 3.8.
    halo->transform().SetPosition(glm::vec3(4.8f, 0.1f, 0));
    Step();
    EXPECT_EQ(system.framesDrawn(), drawn + 1);
    // The dot now starts at 3.85, inside the view, which makes the second frame since the base.
    halo->transform().SetPosition(glm::vec3(4.1f, 0.1f, 0));
    Step();
    EXPECT_EQ(system.framesDrawn(), drawn + 2);
    EXPECT_EQ(system.framesDrawnInPart(), parts + 2);
    halo->gameObject().SetActive(false);
    // Hiding the halo makes the third frame, as the dot's pixels have to be drawn without it.
    Step();

    // Out again: its old pixels drawn once more, then nothing.
    cloud->transform().SetPosition(glm::vec3(-8, 0, 0));
    Step();
    cloud->transform().SetPosition(glm::vec3(-9, 0, 0));
    Step();
    // Four frames in all: cloud in, dot in, dot hidden, cloud out. The move from -8 to -9 adds
    // none.
    EXPECT_EQ(system.framesDrawn(), drawn + 4);
    EXPECT_EQ(system.framesDrawnInPart(), parts + 4);
}

// Along with the cloud's step, anything else that changes draws the whole frame.
TEST_F(RedrawAreaTest, AnyOtherChangeDrawsTheWholeFrame)
{
    RenderSystem& system = RenderSystem::Get();
    auto mirror = std::make_shared<RenderTexture>(64, 64);
    SceneObject* mirrorEye = SceneObject::Create("Mirror");
    mirrorEye->transform().SetPosition(glm::vec3(0, 0, -10));
    auto* mirrorCam = mirrorEye->AddComponent<Camera>();
    mirrorCam->SetTargetTexture(mirror);
    // This camera sees layer 5 alone and the main camera everything but layer 5, so the second
    // cube shows only in the texture.
    mirrorCam->SetCullingMask(1 << 5);
    mirrorCam->SetDepth(-1);
    SceneObject* seenInMirror = Primitives::Create(PrimitiveType::Cube);
    seenInMirror->SetLayer(5);
    cam->SetCullingMask(~(1 << 5));

    // The changes pile up from row to row; none is undone.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"the camera moved", [&] { cam->transform().SetPosition(glm::vec3(0.1f, 0, -10)); }},
        {"the camera's background", [&] { cam->SetBackgroundColor(Color(0.3f, 0.1f, 0.1f, 1)); }},
        {"a canvas changed", [&] { image->SetColor(Color(0.9f, 0.8f, 0.1f, 0.6f)); }},
        {"a renderer seen into a texture", [&] { seenInMirror->transform().SetPosition(glm::vec3(0.5f, 0, 0)); }},
        {"the screen's size", [&] { Screen::SetResolution(kWidth, kHeight + 10); }},
    };
    float x = -2;
    cloud->transform().SetPosition(glm::vec3(x, 0, 0));
    Step();
    for (const auto& [what, change] : changes) {
        const int parts = system.framesDrawnInPart(), drawn = system.framesDrawn();
        const std::uint64_t pixels = system.pixelsDrawn();
        // The cloud goes from -2 to -1 over the five rows and stays in view, so each frame has a
        // small area of its own to redraw. An unchanged partial count shows that the other change
        // overruled it.
        x += 0.2f;
        cloud->transform().SetPosition(glm::vec3(x, 0, 0));
        change();
        Step();
        EXPECT_EQ(system.framesDrawn(), drawn + 1) << what;
        EXPECT_EQ(system.framesDrawnInPart(), parts) << what;
        // The size is read after the step, so the last row expects 320 * 250 = 80000 pixels
        // instead of 76800. The match is exact, so the 64 x 64 texture adds nothing to this count.
        EXPECT_EQ(system.pixelsDrawn() - pixels, std::uint64_t(Screen::width()) * std::uint64_t(Screen::height()))
            << what;
    }
}

} // namespace
