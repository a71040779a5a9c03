/*
 * Shows the splash on the shared UI canvas and gives the canvas back afterwards. OnInit finds the
 * canvas and its camera, connects the splash's sound and end callbacks and starts it. During the
 * splash the canvas renders in camera mode with the UI camera off; ShowApplicationSplash reports
 * the end to the loading state and restores both.
 */
#include "game/screens/splash/CorvaneSplashScreen.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "foundation/core/CorvaneSplash.h"
#include "foundation/core/RoutineRunner.h"
#include "foundation/scene/AnimationEventListener.h"
#include "game/contracts/GameFlow.h"
#include "game/screens/ScreenMetrics.h"
#include "presentation/sound/SoundManager.h"
#include "presentation/ui/UIManager.h"

void CorvaneSplashScreen::OnInit(const Corvane::UI::UIBaseParametersPtr& parameters)
{
    UIScreen::OnInit(parameters);
    using Corvane::UI::UIManager;
    if (UIManager::IsReady())
        if (auto* manager = UIManager::Instance()) {
            // The child named Canvas is preferred, with the manager's own object as the fallback.
            // If no canvas or camera is found, its Ref stays null and ShowCorvaneSplash skips that
            // part.
            Engine::SceneObject* canvasObject = manager->gameObject().FindChild("Canvas");
            if (!canvasObject)
                canvasObject = &manager->gameObject();
            _uiCanvas = canvasObject->GetComponentInParent<Engine::UI::Canvas>();
            if (auto* cameraObject = canvasObject->FindChild("Camera"))
                _uiCamera = cameraObject->GetComponent<Engine::Camera>();
        }
    Engine::Ref<CorvaneSplashScreen> self(this);
    if (auto* splash = CorvSplash.get())
        if (auto* events = splash->GetComponent<Game::Utils::AnimationEventListener>()) {
            Engine::Ref<Corvane::Splash::CorvaneSplash> splashRef(splash);
            // The logo animation's last event.
            events->AddAction(SPLASH_ENDED_EVENT, [splashRef] {
                if (auto* s = splashRef.get())
                    s->OnSplashAnimEnded();
            });
        }
    // The callbacks are handed over before ShowCorvaneSplash starts the splash, so they are in
    // place for whatever it triggers.
    if (auto* splash = CorvSplash.get())
        splash->Initialize(
            [self](std::shared_ptr<Engine::AudioClip> clip) {
                if (auto* s = self.get())
                    s->OnPlaySplashSfx(std::move(clip));
            },
            [self] {
                if (auto* s = self.get())
                    s->OnSplashEnded();
            });
    ShowCorvaneSplash(true);
}

void CorvaneSplashScreen::ShowCorvaneSplash(bool show)
{
    if (auto* canvas = _uiCanvas.get()) {
        canvas->renderMode =
            show ? Engine::UI::RenderMode::ScreenSpaceCamera : Engine::UI::RenderMode::ScreenSpaceOverlay;
        if (auto* splash = CorvSplash.get()) {
            // The splash gets the inverse of the canvas scale so that the two multiply to 1: a
            // canvas scale of 0.01 gives a splash scale of 100. Only x is read and used for all
            // three axes, and a scale of 0 is left out to avoid dividing by it.
            const float scale = canvas->gameObject().transform().localScale().x;
            if (scale != 0)
                splash->gameObject().transform().SetLocalScale(glm::vec3(1.0f / scale));
        }
    }
    if (auto* camera = _uiCamera.get())
        camera->SetEnabled(!show);
    if (show)
        if (auto* splash = CorvSplash.get())
            splash->Show(true);
}

void CorvaneSplashScreen::OnPlaySplashSfx(std::shared_ptr<Engine::AudioClip> clip)
{
    // On the shared runner: the game's splash may replace this screen before the sound is due.
    if (Game::Utils::RoutineRunner::IsReady())
        Game::Utils::RoutineRunner::Execute(PlaySfx(std::move(clip)));
    else
        StartRoutine(PlaySfx(std::move(clip)));
}

Engine::Routine CorvaneSplashScreen::PlaySfx(std::shared_ptr<Engine::AudioClip> clip)
{
    // The routine owns its clip parameter, so the sound outlives the delay. The code after the
    // wait should use no state of this screen, because on the shared runner it can resume when the
    // screen is gone.
    co_yield Engine::WaitForSeconds{SFX_DELAY};
    using Corvane::Sound::SoundManager;
    // The managers may not be there yet this early: the sound and the event are then skipped.
    if (SoundManager::IsReady())
        if (auto* sound = SoundManager::Instance())
            sound->PlayUISound(clip, 1.0f);
    Game::UI::ScreenMetrics::SendEvent(Game::UI::ScreenMetrics::EVENT_NAV_CORV_SPLASH);
}

void CorvaneSplashScreen::ShowApplicationSplash()
{
    if (auto* loading = Game::Logic::GameFlow::Loading())
        loading->OnCorvSplashEnded();
    // This call only restores the canvas mode and the camera; it does not hide the splash, hence
    // the separate Show(false) below.
    ShowCorvaneSplash(false);
    // Hidden, so that a loading state that starts later does not wait for it.
    if (auto* splash = CorvSplash.get())
        splash->Show(false);
}
