/*
 * Opens two screens, shows a third in each show mode and checks what happens to the earlier two,
 * both while it is open and after it closes. The new screen's entry in the active list records the
 * states it changed, and closing it puts them back. A last test closes a screen whose recorded
 * neighbour has been destroyed.
 */
#include <gtest/gtest.h>

#include "tests/presentation/ui/UISceneTest.h"

namespace UITest {
namespace {

using Corvane::UI::UIScreen;
using Corvane::UI::UIScreenShowMode;

struct ScreenModeCase
{
    const char* label;
    UIScreenShowMode mode;
    // The two earlier screens (the second one made not interactable beforehand) while the new one
    // is shown: alive, visible, interactable; and how many of them were recorded for restoring.
    bool alive;
    bool firstVisible, secondVisible;
    bool firstInteractable;
    std::size_t recorded;
};

class ScreenShowModes : public UISceneTest, public ::testing::WithParamInterface<ScreenModeCase>
{};

TEST_P(ScreenShowModes, PreviousScreensAndTheirRestore)
{
    const ScreenModeCase& c = GetParam();
    // Held through Ref, which turns false once the screen is destroyed, so the checks below can
    // ask whether it is still alive.
    Engine::Ref<UIScreen> first(manager()->ShowScreen("TestScreen", UIScreenShowMode::ClosePrevious));
    Engine::Ref<UIScreen> second(manager()->ShowScreen("TestScreen", UIScreenShowMode::KeepPrevious));
    ASSERT_TRUE(first && second);
    // Makes the two screens differ, so a restore that simply enabled everything would fail the
    // last check.
    second->SetInteractable(false);
    shownScreens.clear();

    UIScreen* next = manager()->ShowScreen("TestScreen", c.mode);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(shownScreens, std::vector<std::string>{"TestScreen"});
    EXPECT_EQ(next->State(), Corvane::UI::UIState::Open);
    EXPECT_EQ(manager()->activeScreens.back().oldScreenStates.size(), c.recorded);
    // Closed screens are expected to be gone only after a frame has passed.
    Step();
    ASSERT_EQ(static_cast<bool>(first), c.alive);
    ASSERT_EQ(static_cast<bool>(second), c.alive);
    if (!c.alive) {
        EXPECT_EQ(manager()->activeScreens.size(), 1u);
        return;
    }
    EXPECT_EQ(first->Visible(), c.firstVisible);
    EXPECT_EQ(second->Visible(), c.secondVisible);
    EXPECT_EQ(first->Interactable(), c.firstInteractable);
    EXPECT_FALSE(second->Interactable());
    EXPECT_EQ(manager()->GetVisibleScreen(), c.firstVisible ? first.get() : next);

    next->Close();
    EXPECT_TRUE(first->Visible());
    EXPECT_TRUE(second->Visible());
    EXPECT_TRUE(first->Interactable());
    EXPECT_FALSE(second->Interactable()) << "restored as recorded";
}

// Hiding records both screens. Disabling records only the first, because the second was already
// not interactable and nothing changed on it.
INSTANTIATE_TEST_SUITE_P(
    Modes, ScreenShowModes,
    ::testing::Values(ScreenModeCase{"ClosePrevious", UIScreenShowMode::ClosePrevious, false, false, false, false, 0},
                      ScreenModeCase{"HidePrevious", UIScreenShowMode::HidePrevious, true, false, false, true, 2},
                      ScreenModeCase{"DisablePrevious", UIScreenShowMode::DisablePrevious, true, true, true, false, 1},
                      ScreenModeCase{"KeepPrevious", UIScreenShowMode::KeepPrevious, true, true, true, true, 0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(UISceneTest, ClosingAScreenWhoseEarlierScreenIsGoneSkipsIt)
{
    Engine::Ref<UIScreen> first(manager()->ShowScreen("TestScreen", UIScreenShowMode::ClosePrevious));
    UIScreen* cover = manager()->ShowScreen("TestScreen", UIScreenShowMode::HidePrevious);
    // The cover still has this screen on record, so closing it has to cope with an entry whose
    // object is gone.
    Engine::Object::DestroyImmediate(&first->gameObject());
    cover->Close();
    EXPECT_FALSE(first);
    EXPECT_EQ(manager()->GetVisibleScreen(), nullptr);
    // Already removed, and nothing at all: both ignored.
    manager()->InternalCloseUI(cover);
    manager()->InternalCloseUI(nullptr);
}

} // namespace
} // namespace UITest
