// The main screen's heads-up display buttons, the figure beside the random button and the dock's
// button keys.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "game/screens/components/SmallComponents.h"
#include "game/screens/main/DockButtonId.h"
#include "game/screens/main/MainScreen.h"
#include "presentation/ui/UIManager.h"
#include "tests/game/support/UIScene.h"
#include "tests/support/HeadlessTest.h"

namespace {

using Game::UI::MainScreen;
using Game::UI::MainScreenHooks;
using Tabs = MainScreen::Tabs;

// Shows the main screen from its template with no random challenge available, which the test of
// the figure depends on.
class MainScreenDockAndHudButtonsTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Game::Testing::MakeUIScene();
        // Set before the screen is shown, so the screen never sees another answer while it is
        // being built.
        MainScreenHooks::Current().randomChallengeAvailable = [] { return false; };
        screen = dynamic_cast<MainScreen*>(Corvane::UI::UIManager::Instance()->ShowScreen("MainScreen"));
        ASSERT_NE(screen, nullptr) << Engine::Testing::Dump(log());
        Step(2);
    }
    void TearDown() override
    {
        // The hooks are shared between tests and have to return to their defaults.
        MainScreenHooks::Reset();
        HeadlessTest::TearDown();
    }
    MainScreen* screen = nullptr;
};

TEST_F(MainScreenDockAndHudButtonsTest, TheAddCoinsAndAddGemsButtonsOpenTheShopTab)
{
    for (auto* button : {screen->addCoinsButton.get(), screen->addGemsButton.get()}) {
        ASSERT_NE(button, nullptr) << "the template links both buttons";
        // Checked on each pass: the second button proves nothing unless the screen has returned to
        // the main tab after the first.
        ASSERT_EQ(screen->CurrentTab(), Tabs::MAIN);
        button->onClick.Invoke();
        // The switch is a slide, so the tab is read once it has had time to finish.
        StepSeconds(0.5f);
        EXPECT_EQ(screen->CurrentTab(), Tabs::SHOP);
        screen->GoToMainScreen();
        StepSeconds(0.5f);
    }
}

TEST_F(MainScreenDockAndHudButtonsTest, TheRandomButtonPlaysTheHypercubesSpecialAnimationAtOnce)
{
    auto* figure = screen->map->hypercubeAnimator.get();
    ASSERT_NE(figure, nullptr);
    ASSERT_NE(figure->animator.get(), nullptr);
    EXPECT_TRUE(figure->animator->GetCurrentAnimatorStateInfo(0).IsName("idle"));
    // Even with no random challenge held, the figure answers the press.
    screen->map->randomGamePlayButton->onClick.Invoke();
    StepSeconds(0.2f);
    auto* animator = figure->animator.get();
    // During a blend the new state is still the next one, and it becomes the current one
    // afterwards. Accepting either keeps the check independent of the blend's length.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("special") ||
                animator->GetNextAnimatorStateInfo(0).IsName("special"))
        << "the figure's special animation starts with the press";
}

TEST_F(MainScreenDockAndHudButtonsTest, ADockButtonKeyColoursItsLabelAndSwapsItsOffIcon)
{
    // The key is put together from loose objects, so its behaviour is tested apart from the
    // template's own buttons.
    auto* button = Engine::SceneObject::Create("ButtonX", &screen->gameObject());
    auto* label = Engine::SceneObject::Create("Label", button)->AddComponent<Engine::UI::RichText>();
    auto* off = Engine::SceneObject::Create("Off", button);
    auto* id = button->AddComponent<Game::UI::DockButtonId>();
    id->coloreableText = Engine::Ref<Engine::UI::Text>(label);
    id->iconOff = Engine::Ref<Engine::SceneObject>(off);
    // Two clearly different colours, so a label left untouched cannot pass both checks.
    id->onTextColor = Engine::Color(1, 1, 0, 1);
    id->offTextColor = Engine::Color(0.5f, 0.5f, 0.5f, 1);
    id->Hide();
    EXPECT_FALSE(button->activeSelf());
    // The off icon is switched on although its parent has just been hidden. The check reads the
    // icon's own flag, so the hidden parent does not affect it.
    EXPECT_TRUE(off->activeSelf());
    EXPECT_EQ(label->color(), id->offTextColor);
    id->Show();
    // Showing reverses all three effects: the button is on, its off icon is off and the label has
    // the lit colour.
    EXPECT_TRUE(button->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    EXPECT_EQ(label->color(), id->onTextColor);
    // The dock's buttons carry their keys in the template.
    EXPECT_NE(screen->map->inventoryButton->gameObject().GetComponent<Game::UI::DockButtonId>(), nullptr);
}

} // namespace
