// The cheat overlay opens and closes on a shake of the device, read each frame from the acceleration the
// engine's input reports (the desktop feeds it with F2 held, the tests directly); F1 stays the desktop's key.
#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "engine/input/Input.h"
#include "services/debug/CheatTool.h"
#include "services/device/DeviceServices.h"
#include "tests/support/HeadlessTest.h"

namespace {

using Game::Services::CheatUI;
using Game::Services::DeviceServices;

class CheatShakeTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        services = std::make_shared<DeviceServices>(dataPath(), "");
        services->InitCheatTool();
        overlay = services->CheatOverlay();
        ASSERT_NE(overlay, nullptr);
        overlay->Enabled(false);
        // Past the 2 s that follow the last change.
        Frames(2.5f, {0, 0, -1});
    }
    void TearDown() override
    {
        Engine::Input::SetAcceleration({0, 0, -1});
        services.reset();
        HeadlessTest::TearDown();
    }
    // Frames of 1/60 s with the device at this acceleration.
    void Frames(float seconds, glm::vec3 acceleration)
    {
        Engine::Input::SetAcceleration(acceleration);
        for (float t = 0; t < seconds - 1e-4f; t += 1.0f / 60.0f) {
            Step(1, 1.0f / 60.0f);
            services->Tick(1.0f / 60.0f);
        }
    }
    std::shared_ptr<DeviceServices> services;
    CheatUI* overlay = nullptr;
};

TEST_F(CheatShakeTest, AShakeAbove2gOpensTheOverlayAndAnotherClosesIt)
{
    // The device lying still, then moved at 1.9 g: no shake.
    Frames(1.0f, {0, 0, -1});
    Frames(0.5f, {1.0f, 0.0f, -1.6f});
    EXPECT_FALSE(overlay->Enabled());
    // Two short shakes of 0.1 s at 3 g add up past 0.15 s.
    Frames(0.1f, {0, 0, -3});
    EXPECT_FALSE(overlay->Enabled());
    Frames(0.5f, {0, 0, -1});
    Frames(0.1f, {0, 0, -3});
    EXPECT_TRUE(overlay->Enabled());
    // Shaking right after opening does nothing for 2 s; then a shake closes it.
    Frames(1.5f, {0, 0, -3});
    EXPECT_TRUE(overlay->Enabled());
    Frames(0.6f, {0, 0, -1});
    Frames(0.2f, {2.5f, 0, 0});
    EXPECT_FALSE(overlay->Enabled());
}

TEST_F(CheatShakeTest, ShakeThreshold)
{
    EXPECT_FALSE(CheatUI::IsShaking(1.0f));
    EXPECT_FALSE(CheatUI::IsShaking(2.0f));
    EXPECT_TRUE(CheatUI::IsShaking(2.01f));
}

} // namespace
