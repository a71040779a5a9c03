/*
 * Renders real frames offscreen and reads the pixels back to show that a registered drawer runs
 * once a frame, and leaves a mark, while the overlay is on and its token is held.
 */
#include <gtest/gtest.h>

#include "engine/input/Screen.h"
#include "engine/platform/DebugOverlay.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GLRenderBackend.h"
#include "tests/support/OffscreenTest.h"

using namespace Engine;

namespace {

class DebugOverlayTest : public Testing::OffscreenTest
{
protected:
    void TearDown() override
    {
        // Switched off and stopped before the base teardown, while what the fixture set up still
        // stands.
        DebugOverlay::SetEnabled(false);
        DebugOverlay::Stop();
        OffscreenTest::TearDown();
    }

    // Alpha is left out of the count, so an opaque black pixel is unlit.
    static int LitPixels()
    {
        auto shot = Read(nullptr, Screen::width(), Screen::height());
        int lit = 0;
        for (const auto& p : shot->GetPixels32())
            lit += (p.r | p.g | p.b) != 0;
        return lit;
    }
};

TEST_F(DebugOverlayTest, DrawnLastOverTheScreenOnlyWhileEnabled)
{
    Screen::SetResolution(200, 120);
    auto* backend = dynamic_cast<GLRenderBackend*>(RenderSystem::Get().backend());
    ASSERT_TRUE(backend);
    DebugOverlay::Start(nullptr, nullptr);
    backend->SetOverlayHook([] { DebugOverlay::Draw(Screen::width(), Screen::height(), 1.0f / 60.0f); });
    int calls = 0;
    EventToken token = DebugOverlay::AddDrawer([&calls] {
        ++calls;
        DebugOverlay::DrawStatistics();
    });
    Step();
    EXPECT_EQ(calls, 0); // off unless enabled
    EXPECT_EQ(LitPixels(), 0);
    DebugOverlay::SetEnabled(true);
    // Two enabled frames take the count from 0 to 2; after removal it stays 2 although the overlay
    // is still on.
    Step(2);
    EXPECT_EQ(calls, 2);
    EXPECT_GT(LitPixels(), 200);
    DebugOverlay::RemoveDrawer(token);
    Step();
    EXPECT_EQ(calls, 2);
}

} // namespace
