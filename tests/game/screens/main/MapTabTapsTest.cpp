// The map tab of the main screen over the map: the open map between the heads-up display and the dock leaves a
// press to the world (a press that starts on the interface belongs to the interface), so a tap reaches the
// stage or spot behind it; the dock's buttons and an open panel take the press themselves.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/main/MainScreen.h"
#include "presentation/ui/UIManager.h"
#include "tests/game/support/UIScene.h"
#include "tests/support/HeadlessTest.h"

namespace {

using Engine::UI::RectTransform;
using Game::UI::MainScreen;
using Game::UI::MainScreenHooks;

class MapTabTapsTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        auto* ui = Game::Testing::MakeUIScene();
        // The screens fill the canvas, as in the game's scene.
        auto* canvas = Engine::UI::Canvas::RootCanvases().front();
        auto* container =
            static_cast<RectTransform*>(&RectTransform::CreateObject("Screens", &canvas->gameObject())->transform());
        container->SetAnchorMin({0.0f, 0.0f});
        container->SetAnchorMax({1.0f, 1.0f});
        container->SetSizeDelta({0.0f, 0.0f});
        ui->screensContainer = Engine::Ref<RectTransform>(container);
        MainScreenHooks::Current().randomChallengeAvailable = [] { return false; };
        screen = dynamic_cast<MainScreen*>(ui->ShowScreen("MainScreen"));
        ASSERT_NE(screen, nullptr) << Engine::Testing::Dump(log());
        Step(2);
    }
    void TearDown() override
    {
        MainScreenHooks::Reset();
        HeadlessTest::TearDown();
    }
    // The screen point at the middle of an object of the screen.
    glm::vec2 Middle(const std::string& path) const
    {
        auto* rt = dynamic_cast<RectTransform*>(&screen->gameObject().FindChild(path)->transform());
        const auto corners = rt->GetWorldCorners();
        return Engine::UI::Canvas::RootCanvases().front()->WorldToScreen((corners[0] + corners[2]) * 0.5f);
    }
    MainScreen* screen = nullptr;
};

TEST_F(MapTabTapsTest, TheOpenMapLeavesPressesToTheWorldWhileTheDockAndAnOpenPanelTakeThem)
{
    const glm::vec2 map(Engine::Screen::width() * 0.5f, Engine::Screen::height() * 0.5f);
    ASSERT_FALSE(Engine::UI::EventSystem::RaycastAll(Middle("Tabs/Content/Map/Dock/ButtonInventory")).empty());
    EXPECT_TRUE(Engine::UI::EventSystem::RaycastAll(map).empty());
    screen->onInventoryButtonClick();
    StepSeconds(0.7f);
    EXPECT_FALSE(Engine::UI::EventSystem::RaycastAll(map).empty());
}

} // namespace
