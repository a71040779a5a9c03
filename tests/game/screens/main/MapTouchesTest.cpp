// The main screen over the map: a finger on the open map reaches the world behind (its stages, its scroll);
// a finger on the dock stays with the interface.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/main/MainScreen.h"
#include "presentation/ui/UIManager.h"
#include "tests/game/support/UIScene.h"
#include "tests/support/HeadlessTest.h"

namespace {

using Game::UI::MainScreen;

class MapTouchesTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Engine::Application::SetSystemLanguage("English");
        auto* ui = Game::Testing::MakeUIScene();
        // The screens on the canvas, as in the game: their graphics take touches.
        auto* canvas = ui->gameObject().parent();
        ui->screensContainer = static_cast<Engine::UI::RectTransform*>(
            &Engine::UI::RectTransform::CreateObject("Screens", canvas)->transform());
        screen = dynamic_cast<MainScreen*>(Corvane::UI::UIManager::Instance()->ShowScreen("MainScreen"));
        ASSERT_NE(screen, nullptr) << Engine::Testing::Dump(log());
        Step(2);
    }
    void TearDown() override
    {
        Engine::Input::Reset();
        HeadlessTest::TearDown();
    }
    // The middle of an interface element on the screen.
    static glm::vec2 Middle(const Engine::SceneObject& element)
    {
        auto corners = element.GetComponent<Engine::UI::RectTransform>()->GetWorldCorners();
        auto* canvas = element.GetComponentInParent<Engine::UI::Canvas>();
        return (canvas->WorldToScreen(corners[0]) + canvas->WorldToScreen(corners[2])) * 0.5f;
    }
    MainScreen* screen = nullptr;
};

TEST_F(MapTouchesTest, APressOnTheOpenMapReachesTheWorldAndOneOnTheDockDoesNot)
{
    ASSERT_EQ(screen->CurrentTab(), MainScreen::Tabs::MAIN);
    const glm::vec2 map(Engine::Screen::width() * 0.5f, Engine::Screen::height() * 0.5f);
    EXPECT_FALSE(Engine::Input::IsScreenPointOverUI(map)) << "the tab pager covers the map";
    // A finger put down there does not count as one on the interface (the map scrolls, stages take taps).
    Engine::Input::InjectTouchBegin(0, map);
    Step();
    EXPECT_FALSE(Engine::Input::TouchBeganOverUI(0));
    Engine::Input::InjectTouchEnd(0);
    Step();

    ASSERT_NE(screen->map->inventoryButton.get(), nullptr);
    const glm::vec2 dock = Middle(screen->map->inventoryButton->gameObject());
    EXPECT_TRUE(Engine::Input::IsScreenPointOverUI(dock));
    Engine::Input::InjectTouchBegin(0, dock);
    Step();
    EXPECT_TRUE(Engine::Input::TouchBeganOverUI(0));
    Engine::Input::InjectTouchEnd(0);
    Step();
}

} // namespace
