// Draft frames: on a software rasteriser a large screen is drawn at half its resolution and read back (and shown)
// scaled up to its full size; cameras' rectangles and overlay canvases keep their places on the screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GLRenderBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/OffscreenTest.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

class DraftFramesTest : public Testing::OffscreenTest
{
protected:
    void SetUp() override
    {
        OffscreenTest::SetUp();
        if (IsSkipped())
            return;
        const std::string device = GLRenderBackend::DeviceName();
        if (device.find("llvmpipe") == std::string::npos && device.find("softpipe") == std::string::npos)
            GTEST_SKIP() << "draft frames are drawn only by a software rasteriser, not by " << device;
        Screen::SetResolution(1280, 1000);
        // A green left half and a blue right half, each its own camera.
        for (int side = 0; side < 2; ++side) {
            auto* cam = SceneObject::Create("Camera" + std::to_string(side))->AddComponent<Camera>();
            cam->transform().SetPosition(glm::vec3(0, 0, -3));
            cam->SetClearFlags(CameraClearFlags::SolidColor);
            cam->SetBackgroundColor(side == 0 ? Color(0, 1, 0, 1) : Color(0, 0, 1, 1));
            cam->SetRect(Rect(0.5f * static_cast<float>(side), 0, 0.5f, 1));
            cam->SetCullingMask(0);
        }
        // An overlay canvas: a red box 240 x 160 centred 200 pixels right of the screen's centre (x 720 to 959,
        // y 420 to 579), and a white line three pixels wide (x 238 to 240).
        SceneObject* root = RectTransform::CreateObject("Canvas");
        root->AddComponent<Canvas>();
        Box(root, "Box", {200, 0}, {240, 160})->SetColor(Color(1, 0, 0, 1));
        line = Box(root, "Line", {-400.5f, 0}, {3, 400});
        line->SetColor(Color::white());
    }

    static Image* Box(SceneObject* root, const std::string& name, glm::vec2 center, glm::vec2 size)
    {
        SceneObject* o = RectTransform::CreateObject(name, root);
        auto* rt = static_cast<RectTransform*>(&o->transform());
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(center);
        return o->AddComponent<Image>();
    }

    // Pixels around the line, on the row through the middle, that are neither the line's white nor the green.
    static int Blends(const Texture2D& picture)
    {
        int n = 0;
        for (int x = 230; x <= 250; ++x)
            n += picture.GetPixel32(x, 500).r > 20 && picture.GetPixel32(x, 500).r < 235 ? 1 : 0;
        return n;
    }

    Image* line = nullptr;

    static bool Near(Color32 a, Color32 b, int tolerance)
    {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
    }
};

TEST_F(DraftFramesTest, ADraftScreenIsReadAtFullSizeWithEverythingInItsPlace)
{
    Step();
    auto full = Read(nullptr, 1280, 1000);
    RenderSystem::Get().backend()->SetDraftFrames(true);
    Step();
    auto draft = Read(nullptr, 1280, 1000);
    ASSERT_EQ(draft->width(), 1280);
    ASSERT_EQ(draft->height(), 1000);

    // Away from the edges (a draft pixel covers two), the pictures are alike: the cameras' halves and the box.
    const struct
    {
        int x, y;
        Color32 colour;
    } places[] = {
        {20, 20, {0, 255, 0, 255}},    {620, 980, {0, 255, 0, 255}}, {660, 20, {0, 0, 255, 255}},
        {1260, 980, {0, 0, 255, 255}}, {840, 500, {255, 0, 0, 255}}, {724, 424, {255, 0, 0, 255}},
        {955, 575, {255, 0, 0, 255}},  {715, 500, {0, 0, 255, 255}}, {964, 500, {0, 0, 255, 255}},
    };
    for (const auto& p : places) {
        EXPECT_TRUE(Near(full->GetPixel32(p.x, p.y), p.colour, 2)) << p.x << "," << p.y;
        EXPECT_TRUE(Near(draft->GetPixel32(p.x, p.y), p.colour, 2)) << p.x << "," << p.y;
    }
    // The line is sharp in the full picture and blurred into the green in the draft, which was drawn at a lower
    // resolution and scaled up.
    EXPECT_EQ(full->GetPixel32(239, 500), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(Blends(*full), 0);
    EXPECT_GE(Blends(*draft), 1);

    // Drafts off: the full picture again.
    RenderSystem::Get().backend()->SetDraftFrames(false);
    Step();
    auto after = Read(nullptr, 1280, 1000);
    for (int y = 0; y < 1000; y += 7)
        for (int x = 0; x < 1280; x += 3)
            ASSERT_EQ(after->GetPixel32(x, y), full->GetPixel32(x, y)) << x << "," << y;
}

TEST_F(DraftFramesTest, ASmallScreenIsDrawnWholeEvenForDrafts)
{
    Screen::SetResolution(640, 500);
    static_cast<RectTransform&>(line->transform()).SetAnchoredPosition({-240.5f, 0});
    RenderSystem::Get().backend()->SetDraftFrames(true);
    Step();
    auto picture = Read(nullptr, 640, 500);
    // The line (now x 78 to 80) is as sharp as without drafts.
    int blends = 0;
    for (int x = 70; x <= 90; ++x)
        blends += picture->GetPixel32(x, 250).r > 20 && picture->GetPixel32(x, 250).r < 235 ? 1 : 0;
    EXPECT_EQ(blends, 0);
    EXPECT_EQ(picture->GetPixel32(79, 250), (Color32{255, 255, 255, 255}));
    RenderSystem::Get().backend()->SetDraftFrames(false);
}

TEST_F(DraftFramesTest, TurningDraftsOnOrOffDrawsTheNextFrameThoughNothingElseChanged)
{
    Step(3);
    auto drawnAfter = [this](bool on) {
        const int before = RenderSystem::Get().framesDrawn();
        RenderSystem::Get().backend()->SetDraftFrames(on);
        Step();
        const int next = RenderSystem::Get().framesDrawn() - before;
        // Then it settles: unchanged frames are left again.
        Step(2);
        const int settled = RenderSystem::Get().framesDrawn();
        Step(2);
        EXPECT_EQ(RenderSystem::Get().framesDrawn(), settled) << on;
        return next;
    };
    EXPECT_EQ(drawnAfter(true), 1);
    // Asked again as it already is: nothing to draw again.
    EXPECT_EQ(drawnAfter(true), 0);
    EXPECT_EQ(drawnAfter(false), 1);
}

} // namespace
