// The main screen's sliding panels take their travel from the canvas's reference resolution.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/main/MainSubScreen.h"
#include "server/commands/ClientServices.h"
#include "tests/support/HeadlessTest.h"

namespace {

using Game::UI::MainLateralSubScreen;
using Game::UI::MainVerticalSubScreen;

// Builds a bare canvas and an empty screen object by hand instead of using the template, so the
// panels' measures can come from nowhere but this canvas.
class MainPanelsTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        // A closing panel sends its analytics event: to nobody here.
        Game::Api::Commands::ClientServices::Reset();
        canvas = Engine::UI::RectTransform::CreateObject("Canvas");
        canvas->AddComponent<Engine::UI::Canvas>();
        // A size unlike the template's, set before any panel exists, because a panel already knows
        // its travel once it has been added.
        canvas->AddComponent<Engine::UI::CanvasScaler>()->referenceResolution = {1242.0f, 2688.0f};
        screen = Engine::UI::RectTransform::CreateObject("MainScreen", canvas);
    }
    void TearDown() override
    {
        // Reset again, so that no later test inherits the services this one used.
        Game::Api::Commands::ClientServices::Reset();
        HeadlessTest::TearDown();
    }
    Engine::SceneObject* canvas = nullptr;
    Engine::SceneObject* screen = nullptr;
};

TEST_F(MainPanelsTest, AVerticalPanelWaitsOneCanvasHeightBelowTheScreen)
{
    auto* panel = Engine::UI::RectTransform::CreateObject("Inventory", screen)->AddComponent<MainVerticalSubScreen>();
    EXPECT_FLOAT_EQ(panel->height, 2688.0f) << "not the template's 1920";
    // No frame has been stepped yet, so the panel must take its closed place as soon as it is
    // added.
    EXPECT_FLOAT_EQ(panel->transform().localPosition().y, -2688.0f);
    panel->Open(nullptr);
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(panel->transform().localPosition().y, 0.0f);
    panel->Close(nullptr);
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(panel->transform().localPosition().y, -2688.0f);
}

TEST_F(MainPanelsTest, ALateralPanelSlidesItsInnerPanelToItsOpenPositionAndBack)
{
    Engine::SceneObject* object = Engine::UI::RectTransform::CreateObject("Lateral", screen);
    Engine::SceneObject* inner = Engine::UI::RectTransform::CreateObject("Panel", object);
    auto* panel = object->AddComponent<MainLateralSubScreen>();
    // The inner object is the one that slides. The outer object carries the component and is
    // switched on and off with it.
    panel->screenPanel = Engine::Ref<Engine::Transform>(&inner->transform());
    panel->_openPosition = {-400.0f, 0.0f, 0.0f};
    EXPECT_FLOAT_EQ(panel->width, 1242.0f);
    EXPECT_FALSE(object->activeSelf()) << "closed panels are inactive";

    int opened = 0, closed = 0;
    panel->Open([&] { ++opened; });
    EXPECT_TRUE(panel->IsActive());
    // The two waits of 0.2 seconds bracket the slide: it is unfinished after the first and done
    // after the second, when the callback comes.
    StepSeconds(0.2f);
    EXPECT_EQ(opened, 0) << "still moving";
    StepSeconds(0.2f);
    EXPECT_EQ(opened, 1);
    EXPECT_FLOAT_EQ(inner->transform().localPosition().x, -400.0f);

    panel->Close([&] { ++closed; });
    // Adding 10 instead of 1 makes the total tell which callback ran: 1 is the first alone, 10 the
    // second alone and 11 both.
    panel->Close([&] { closed += 10; }); // ignored while closing
    StepSeconds(0.4f);
    EXPECT_EQ(closed, 1);
    EXPECT_FLOAT_EQ(inner->transform().localPosition().x, 0.0f);
    EXPECT_FALSE(panel->IsActive());
    // The object is switched off after the slide back, so a closed panel ends as it started.
    EXPECT_FALSE(object->activeSelf());
}

} // namespace
