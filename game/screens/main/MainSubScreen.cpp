/*
 * Runs the open and close cycle of panels that stay in the hierarchy, and slides two kinds of them
 * with tweens. The base class keeps the state flags and the two callbacks; a subclass supplies the
 * movement and ends it through OnOpenFinished or OnCloseFinished. The running tween is held in
 * move and killed before another starts, so an old completion cannot end a newer transition. Awake
 * has to come before Open, because it resets the panel to inactive and lets the subclass place
 * itself.
 */
#include "game/screens/main/MainSubScreen.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "foundation/core/AssetsManager.h"
#include "game/screens/ScreenMetrics.h"
#include "presentation/sound/SoundManager.h"

namespace Game::UI {

void MainSubScreen::Awake()
{
    if (auto* b = closeButton.get()) {
        Engine::Ref<MainSubScreen> self(this);
        b->onClick.Add([self] {
            if (auto* s = self.get())
                s->onCloseButtonClick();
        });
    }
    isActive = false;
    gameObject().SetActive(false);
    OnAwake();
}

void MainSubScreen::PlaySoundFx(const std::string& audioClip)
{
    auto* sound = Corvane::Sound::SoundManager::IsAvailable() ? Corvane::Sound::SoundManager::Instance() : nullptr;
    if (!sound)
        return;
    if (auto clip = Corvane::Utils::Assets::AssetsManager::Load<Engine::AudioClip>("AudioClips/Fx/" + audioClip))
        sound->PlayUISound(clip, 1.0f);
}

void MainSubScreen::KillMove()
{
    if (move) {
        auto m = std::move(move);
        m->Kill(false);
    }
}

void MainSubScreen::Open(Action callback)
{
    // OnInit runs on the first open, and again after the base Destroy has cleared the flag.
    if (!initialized)
        OnInit();
    // An open during a close wins: the close and its callback are dropped.
    if (isClosing) {
        KillMove();
        isClosing = false;
        closeCallback = nullptr;
    }
    openCallback = std::move(callback);
    isActive = true;
    gameObject().SetActive(true);
    StartOpenAnimation();
}

void MainSubScreen::Close(Action callback)
{
    // A second close while one runs is ignored and its callback dropped; ChainCloseCallback is the
    // way to add one.
    if (isClosing)
        return;
    isClosing = true;
    closeCallback = std::move(callback);
    StartCloseAnimation();
}

void MainSubScreen::ChainCloseCallback(Action callback)
{
    if (!isClosing) {
        Close(std::move(callback));
        return;
    }
    // Both callbacks move into one function: with A pending and B chained, A runs and then B, and
    // a further call wraps that pair. Empty ones are skipped.
    closeCallback = [first = std::move(closeCallback), next = std::move(callback)] {
        if (first)
            first();
        if (next)
            next();
    };
}

void MainSubScreen::OnOpenFinished()
{
    if (auto cb = std::exchange(openCallback, nullptr))
        cb();
}

void MainSubScreen::OnCloseFinished()
{
    // The state is settled and the field emptied before the callback runs, so the callback may
    // open the panel again or set a new close callback.
    isClosing = false;
    ScreenMetrics::SendEvent(ScreenMetrics::EVENT_NAV_VIEW_MAP);
    isActive = false;
    gameObject().SetActive(false);
    if (auto cb = std::exchange(closeCallback, nullptr))
        cb();
}

std::optional<glm::vec2> CanvasReferenceResolution(const Engine::SceneObject& object)
{
    // The scaler of the interface's canvas: on the object named "Canvas" above, else the nearest one.
    Engine::UI::CanvasScaler* nearest = nullptr;
    // The walk starts at the object itself. A scaler on an object named "Canvas" wins even when
    // another one sits nearer.
    for (const Engine::Transform* t = &object.transform(); t; t = t->parent()) {
        auto* scaler = t->gameObject().GetComponent<Engine::UI::CanvasScaler>();
        if (scaler && t->gameObject().name() == "Canvas")
            return scaler->referenceResolution;
        if (scaler && !nearest)
            nearest = scaler;
    }
    if (nearest)
        return nearest->referenceResolution;
    return std::nullopt;
}

void MainVerticalSubScreen::OnAwake()
{
    // With a reference resolution of 1080 by 1920 the panel starts at y = -1920, one canvas height
    // below its open position of 0.
    if (auto resolution = CanvasReferenceResolution(gameObject()))
        height = resolution->y;
    if (auto* b = bloquer.get())
        b->SetActive(false);
    gameObject().transform().SetLocalPosition({0, -height, 0});
}

void MainVerticalSubScreen::StartOpenAnimation()
{
    KillMove();
    if (auto* b = bloquer.get())
        b->SetActive(true);
    Engine::Ref<MainVerticalSubScreen> self(this);
    move = Engine::Tweener::MoveLocal(&gameObject().transform(), {0, 0, 0}, MOVE_TIME);
    move->OnComplete([self] {
        if (auto* s = self.get()) {
            // The finished tween is let go first, since the open callback may call Close, whose
            // KillMove would otherwise act on it.
            s->move.reset();
            if (auto* b = s->bloquer.get())
                b->SetActive(false);
            s->OnOpenFinished();
        }
    });
}

void MainVerticalSubScreen::StartCloseAnimation()
{
    KillMove();
    if (auto* b = bloquer.get())
        b->SetActive(true);
    Engine::Ref<MainVerticalSubScreen> self(this);
    move = Engine::Tweener::MoveLocal(&gameObject().transform(), {0, -height, 0}, MOVE_TIME);
    move->OnComplete([self] {
        if (auto* s = self.get()) {
            s->move.reset();
            if (auto* b = s->bloquer.get())
                b->SetActive(false);
            s->OnCloseFinished();
        }
    });
}

void MainLateralSubScreen::OnAwake()
{
    if (auto resolution = CanvasReferenceResolution(gameObject()))
        width = resolution->x;
}

void MainLateralSubScreen::StartOpenAnimation()
{
    KillMove();
    auto* panel = screenPanel.get();
    // With nothing to move, the open ends at once and its callback runs before Open returns.
    if (!panel) {
        OnOpenFinished();
        return;
    }
    Engine::Ref<MainLateralSubScreen> self(this);
    move = Engine::Tweener::MoveLocal(panel, _openPosition, MOVE_TIME);
    move->OnComplete([self] {
        if (auto* s = self.get()) {
            s->move.reset();
            s->OnOpenFinished();
        }
    });
}

void MainLateralSubScreen::StartCloseAnimation()
{
    KillMove();
    auto* panel = screenPanel.get();
    if (!panel) {
        OnCloseFinished();
        return;
    }
    Engine::Ref<MainLateralSubScreen> self(this);
    move = Engine::Tweener::MoveLocal(panel, {0, 0, 0}, MOVE_TIME);
    move->OnComplete([self] {
        if (auto* s = self.get()) {
            s->move.reset();
            s->OnCloseFinished();
        }
    });
}

} // namespace Game::UI
