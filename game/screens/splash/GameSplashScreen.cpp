/*
 * Turns the loading progress into a bar that lights unit by unit. Update polls the loading state
 * and hands the value to ApplyProgress, which queues one step for each newly earned unit. A single
 * routine works the queue off at a fixed pace, so a jump in progress still fills the bar
 * gradually. Lit and queued units together never exceed COUNT_BARS, and a falling progress puts
 * none out.
 */
#include "game/screens/splash/GameSplashScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Format.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "foundation/core/AssetsManager.h"
#include "foundation/core/VersionName.h"
#include "game/contracts/GameFlow.h"
#include "game/screens/ScreenMetrics.h"
#include "presentation/sound/SoundManager.h"

namespace Game::UI {

using Corvane::Utils::Assets::AssetsManager;

// A progress of 0.5 gives 5.5, so 6 units are earned; anything above 1 is held at 11.
int GameSplashScreen::EarnedUnits(float progress)
{
    // Written as a negation so that NaN also earns nothing.
    if (!(progress > 0.0f))
        return 0;
    // The small margin keeps a progress of exactly k/11 from earning unit k through rounding.
    const double units = std::ceil(static_cast<double>(progress) * COUNT_BARS - 1e-6);
    return static_cast<int>(std::clamp(units, 0.0, static_cast<double>(COUNT_BARS)));
}

void GameSplashScreen::Start()
{
    // ApplyProgress calls this too, so the units exist whichever comes first, and they are built
    // once.
    if (started_)
        return;
    started_ = true;
    difBetweenBars = 0.09090909f;
    InitializeBarUnits();
}

void GameSplashScreen::InitializeBarUnits()
{
    progressBarUnits.clear();
    auto unit = AssetsManager::LoadTemplate(UNIT_TEMPLATE);
    Engine::SceneObject* parent = ProgressBar ? &ProgressBar->gameObject() : &gameObject();
    for (int i = 0; i < COUNT_BARS; ++i) {
        Engine::SceneObject* made = unit ? Engine::Instantiate(unit, parent) : nullptr;
        Engine::UI::Image* image = made ? made->GetComponent<Engine::UI::Image>() : nullptr;
        if (image)
            image->SetEnabled(false);
        // A failed unit still takes its slot as null, which keeps index and unit number aligned.
        progressBarUnits.emplace_back(image);
    }
}

void GameSplashScreen::OnInit(const Corvane::UI::UIBaseParametersPtr& parameters)
{
    UIScreen::OnInit(parameters);
    using Corvane::Sound::SoundManager;
    if (SoundManager::IsAvailable())
        if (auto* sound = SoundManager::Instance()) {
            // Stopping comes first, or it would silence the splash sound as well.
            sound->StopAllUISounds();
            sound->PlayUISound(AssetsManager::Load<Engine::AudioClip>(SPLASH_SOUND), 1.0f);
        }
    ScreenMetrics::SendEvent(ScreenMetrics::EVENT_NAV_GAME_SPLASH);
    if (auto* label = versionText.get())
        label->SetText(Engine::Format("v {0}", Corvane::VersionName().Get()));
}

float GameSplashScreen::LoadingProgressValue() const
{
    auto* loading = Logic::GameFlow::Loading();
    return loading ? loading->LoaderProgress() : 0.0f;
}

void GameSplashScreen::Update()
{
    auto* loading = Logic::GameFlow::Loading();
    if (!loading || !loading->HasLoader())
        return;
    ApplyProgress(LoadingProgressValue());
}

void GameSplashScreen::ApplyProgress(float progress)
{
    Start();
    const int earned = EarnedUnits(progress);
    // Queued steps count as earned, so repeating the same progress adds nothing.
    while (countBarsOn + remainingSteps < earned)
        SumStep();
}

void GameSplashScreen::SumStep()
{
    currentDif += difBetweenBars;
    // Only the step that finds the queue empty starts the routine; later ones are picked up by the
    // running loop.
    const bool idle = remainingSteps == 0;
    ++remainingSteps;
    if (idle)
        StartRoutine(EnableBarUnits());
}

Engine::Routine GameSplashScreen::EnableBarUnits()
{
    while (remainingSteps > 0) {
        co_yield Engine::WaitForSeconds{UNIT_DELAY};
        --remainingSteps;
        if (countBarsOn < static_cast<int>(progressBarUnits.size()))
            if (auto* unit = progressBarUnits[static_cast<std::size_t>(countBarsOn)].get())
                unit->SetEnabled(true);
        ++countBarsOn;
    }
}

} // namespace Game::UI
