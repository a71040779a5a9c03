/*
 * Drives the start-up screens through the real UI manager in a headless scene, with time moved by
 * frame steps. The fixture builds the scene and gathers the metric events the screens send, so a
 * test can check both what is shown and what was reported. Covered are the progress bar's
 * arithmetic and pacing, a delayed sound that has to outlive its screen, and the loader's minimum
 * time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "foundation/core/CorvaneSplash.h"
#include "foundation/core/RoutineRunner.h"
#include "game/screens/ScreenMetrics.h"
#include "game/screens/splash/CorvaneSplashScreen.h"
#include "game/screens/splash/GameSplashScreen.h"
#include "game/screens/splash/LoaderScreen.h"
#include "presentation/ui/UIManager.h"
#include "tests/game/screens/support/ScreensScene.h"
#include "tests/support/HeadlessTest.h"

namespace {

using Corvane::UI::UIManager;
using Game::UI::GameSplashScreen;
using Game::UI::LoaderScreen;

class SplashScreensTest : public Engine::Testing::HeadlessTest
{
protected:
    // The scene needs the base set-up done first, and teardown runs in the opposite order: client
    // services are reset before the base goes.
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Game::Testing::MakeScreensScene(events);
    }
    void TearDown() override
    {
        Game::Api::Commands::ClientServices::Reset();
        HeadlessTest::TearDown();
    }
    // Steps one frame before the lookup, so the splash has already run once when a test gets it.
    // The result can be null, which callers have to assert.
    GameSplashScreen* ShowSplash()
    {
        UIManager::Instance()->ShowScreen(GameSplashScreen::SCREEN_NAME, Corvane::UI::UIScreenShowMode::ClosePrevious);
        Step();
        return UIManager::Instance()->GetActiveScreen<GameSplashScreen>(GameSplashScreen::SCREEN_NAME);
    }
    // Counts enabled units and skips null entries, so a missing unit reads as unlit.
    static int Lit(const GameSplashScreen& s)
    {
        int n = 0;
        for (const auto& u : s.Units())
            n += u && u->enabled() ? 1 : 0;
        return n;
    }
    std::vector<Game::Testing::SentEvent> events;
};

TEST_F(SplashScreensTest, EarnedUnitsAcrossProgressNeverPassTheBar)
{
    // The expected units are the progress times 11, rounded up: 0.1 gives 1.1 and so 2, 0.5 gives
    // 5.5 and so 6. Negative progress and NaN earn 0, and anything above 1 is capped at 11.
    const std::pair<float, int> cases[] = {{-0.5f, 0},       {0.0f, 0},  {0.0001f, 1}, {1.0f / 11, 1},
                                           {0.1f, 2},        {0.5f, 6},  {0.95f, 11},  {1.0f, 11},
                                           {1.0000001f, 11}, {1.5f, 11}, {100.0f, 11}, {std::nanf(""), 0}};
    for (auto [progress, units] : cases)
        EXPECT_EQ(GameSplashScreen::EarnedUnits(progress), units) << progress;
    // Adding a rounded eleventh 11 times can end just above 1, where rounding up without a cap
    // would give a twelfth unit.
    float sum = 0;
    for (int i = 0; i < 11; ++i)
        sum += 0.09090909f;
    EXPECT_EQ(GameSplashScreen::EarnedUnits(sum), 11) << "the accumulated share slightly above 1";
}

TEST_F(SplashScreensTest, TheBarLightsEarnedUnitsOneAtATimeAndStopsAtEleven)
{
    GameSplashScreen* splash = ShowSplash();
    ASSERT_NE(splash, nullptr) << Engine::Testing::Dump(log());
    ASSERT_EQ(splash->Units().size(), 11u);
    EXPECT_EQ(Lit(*splash), 0);
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // prefix.
    EXPECT_EQ(splash->versionText->text().rfind("v ", 0), 0u);
    EXPECT_EQ(Game::Testing::CountEvents(events, Game::UI::ScreenMetrics::EVENT_NAV_GAME_SPLASH), 1);

    splash->ApplyProgress(0.5f);
    EXPECT_EQ(splash->RemainingSteps(), 6) << "a jump to one half earns six units at once";
    // Earned units wait in a queue: 0.25 s at 0.1 s apart lights two, and the next 0.6 s is enough
    // for the other four.
    StepSeconds(0.25f);
    EXPECT_EQ(Lit(*splash), 2) << "lit 0.1 s apart";
    StepSeconds(0.6f);
    EXPECT_EQ(Lit(*splash), 6);
    // Capped progress leaves 11 - 6 = 5 units to earn, which fit into the following second.
    splash->ApplyProgress(1.7f);
    StepSeconds(1.0f);
    EXPECT_EQ(Lit(*splash), 11);
    EXPECT_EQ(splash->CountBarsOn(), 11);
    splash->ApplyProgress(3.0f);
    StepSeconds(0.5f);
    EXPECT_EQ(splash->CountBarsOn(), 11) << "progress above 1 earns nothing more";
}

TEST_F(SplashScreensTest, TheMakersSplashPlaysItsSoundAndHidesWhenItsAnimationEnds)
{
    UIManager::Instance()->ShowScreen(CorvaneSplashScreen::SCREEN_NAME, Corvane::UI::UIScreenShowMode::ClosePrevious);
    auto* screen = UIManager::Instance()->GetActiveScreen<CorvaneSplashScreen>(CorvaneSplashScreen::SCREEN_NAME);
    ASSERT_NE(screen, nullptr) << Engine::Testing::Dump(log());
    ASSERT_NE(screen->CorvSplash.get(), nullptr);
    Engine::SceneObject* splash = &screen->CorvSplash->gameObject();
    EXPECT_TRUE(splash->activeInHierarchy());
    // One frame is far less than the 0.3 s delay, so an event counted here would have been sent at
    // the showing itself.
    Step();
    EXPECT_EQ(Game::Testing::CountEvents(events, Game::UI::ScreenMetrics::EVENT_NAV_CORV_SPLASH), 0);
    StepSeconds(0.4f);
    EXPECT_EQ(Game::Testing::CountEvents(events, Game::UI::ScreenMetrics::EVENT_NAV_CORV_SPLASH), 1)
        << "sent with the sound, 0.3 s after the start";
    EXPECT_FALSE(splash->activeInHierarchy()) << "hidden once its animation ended, so nothing waits for it";
}

TEST_F(SplashScreensTest, TheMakersSoundStillComesWhenTheGamesSplashReplacesItEarly)
{
    Engine::SceneObject::Create("Runner")->AddComponent<Game::Utils::RoutineRunner>();
    UIManager::Instance()->ShowScreen(CorvaneSplashScreen::SCREEN_NAME, Corvane::UI::UIScreenShowMode::ClosePrevious);
    // 0.1 s is before the sound is due at 0.3 s, so it is still pending when the game's splash
    // closes this screen. The later 0.4 s carries the total past the due time, and a count of 1
    // also rules out a second sending.
    StepSeconds(0.1f);
    ShowSplash();
    EXPECT_EQ(UIManager::Instance()->GetActiveScreen(CorvaneSplashScreen::SCREEN_NAME), nullptr);
    StepSeconds(0.4f);
    EXPECT_EQ(Game::Testing::CountEvents(events, Game::UI::ScreenMetrics::EVENT_NAV_CORV_SPLASH), 1);
}

TEST_F(SplashScreensTest, TheLoaderIsReadyAfterASecond)
{
    UIManager::Instance()->ShowScreen(LoaderScreen::SCREEN_NAME, Corvane::UI::UIScreenShowMode::ClosePrevious);
    auto* loader = UIManager::Instance()->GetActiveScreen<LoaderScreen>(LoaderScreen::SCREEN_NAME);
    ASSERT_NE(loader, nullptr);
    StepSeconds(0.5f);
    EXPECT_FALSE(loader->MinTimeReady());
    // Together 1.02 s: just over the one-second minimum, with a little room for frame rounding.
    StepSeconds(0.52f);
    EXPECT_TRUE(loader->MinTimeReady());
}

} // namespace
