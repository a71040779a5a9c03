// Draft frames: on a software rasteriser the screen is drawn at half its resolution and read back (and shown)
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
        Screen::SetResolution(320, 160);
        // A green left half and a blue right half, each its own camera.
        for (int side = 0; side < 2; ++side) {
            auto* cam = SceneObject::Create("Camera" + std::to_string(side))->AddComponent<Camera>();
            cam->transform().SetPosition(glm::vec3(0, 0, -3));
            cam->SetClearFlags(CameraClearFlags::SolidColor);
            cam->SetBackgroundColor(side == 0 ? Color(0, 1, 0, 1) : Color(0, 0, 1, 1));
            cam->SetRect(Rect(0.5f * static_cast<float>(side), 0, 0.5f, 1));
            cam->SetCullingMask(0);
        }
        // An overlay canvas: a red box 60 x 40 centred 50 pixels right of the screen's centre, and a white
        // line three pixels wide (x 58 to 60).
        SceneObject* root = RectTransform::CreateObject("Canvas");
        root->AddComponent<Canvas>();
        Box(root, "Box", {50, 0}, {60, 40})->SetColor(Color(1, 0, 0, 1));
        Box(root, "Line", {-100.5f, 0}, {3, 100})->SetColor(Color::white());
    }

    static Image* Box(SceneObject* root, const std::string& name, glm::vec2 center, glm::vec2 size)
    {
        SceneObject* o = RectTransform::CreateObject(name, root);
        auto* rt = static_cast<RectTransform*>(&o->transform());
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(center);
        return o->AddComponent<Image>();
    }

    static bool Near(Color32 a, Color32 b, int tolerance)
    {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
    }
};

TEST_F(DraftFramesTest, ADraftScreenIsReadAtFullSizeWithEverythingInItsPlace)
{
    Step();
    auto full = Read(nullptr, 320, 160);
    RenderSystem::Get().backend()->SetDraftFrames(true);
    Step();
    auto draft = Read(nullptr, 320, 160);
    ASSERT_EQ(draft->width(), 320);
    ASSERT_EQ(draft->height(), 160);

    // Away from the edges (a draft pixel covers two), the pictures are alike: the cameras' halves and the box.
    const struct
    {
        int x, y;
        Color32 colour;
    } places[] = {
        {20, 20, {0, 255, 0, 255}},   {140, 140, {0, 255, 0, 255}}, {180, 20, {0, 0, 255, 255}},
        {300, 140, {0, 0, 255, 255}}, {210, 80, {255, 0, 0, 255}},  {185, 65, {255, 0, 0, 255}},
        {235, 95, {255, 0, 0, 255}},  {176, 80, {0, 0, 255, 255}},  {244, 80, {0, 0, 255, 255}},
    };
    for (const auto& p : places) {
        EXPECT_TRUE(Near(full->GetPixel32(p.x, p.y), p.colour, 2)) << p.x << "," << p.y;
        EXPECT_TRUE(Near(draft->GetPixel32(p.x, p.y), p.colour, 2)) << p.x << "," << p.y;
    }
    // The line is sharp in the full picture and blurred into the green in the draft, which was drawn at a lower
    // resolution and scaled up.
    auto blends = [](const Texture2D& picture) {
        int n = 0;
        for (int x = 50; x <= 70; ++x)
            n += picture.GetPixel32(x, 80).r > 20 && picture.GetPixel32(x, 80).r < 235 ? 1 : 0;
        return n;
    };
    EXPECT_EQ(blends(*full), 0);
    EXPECT_GE(blends(*draft), 1);
    EXPECT_EQ(full->GetPixel32(59, 80), (Color32{255, 255, 255, 255}));

    // Drafts off: the full picture again.
    RenderSystem::Get().backend()->SetDraftFrames(false);
    Step();
    auto after = Read(nullptr, 320, 160);
    for (int y = 0; y < 160; y += 7)
        for (int x = 0; x < 320; x += 3)
            ASSERT_EQ(after->GetPixel32(x, y), full->GetPixel32(x, y)) << x << "," << y;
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
