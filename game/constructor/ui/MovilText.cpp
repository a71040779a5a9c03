/*
 * Drives one message through three stages: Show slides it from below to its line, WaitAndLeave
 * holds it there and then tells the parent, and a last slide takes it out and deactivates it. The
 * wait starts only when the first slide completes, and Close or Hide can cut the run short.
 * Initialize must come first, as it supplies the text and the parent.
 */
#include "game/constructor/ui/MovilText.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/RichText.h"
#include "game/constructor/ui/GameInfo.h"
#include "game/constructor/ui/LabelPosition.h"

namespace Game::UI {

void MovilText::Initialize(GameInfo* parent)
{
    gameObject().SetActive(false);
    active = false;
    _text = GetComponent<Engine::UI::RichText>();
    _parent = parent;
}

std::string MovilText::Text() const
{
    auto* text = _text.get();
    return text ? text->text() : std::string();
}

void MovilText::MoveTo(const glm::vec3& to, Engine::Ease ease, std::function<void()> done)
{
    // Two tweens on one transform would fight over its position, so the earlier one is ended
    // first.
    if (tween_)
        tween_->Kill();
    tween_ = TweenLabelPosition(transform(), to, MOVE_TIME);
    tween_->SetEase(ease);
    if (done)
        tween_->OnComplete(std::move(done));
}

void MovilText::Show(const std::string& msg)
{
    if (auto* text = _text.get())
        text->SetText(msg);
    SetLabelPosition(transform(), BOTTOM_POSITION);
    active = true;
    gameObject().SetActive(true);
    Engine::Ref<MovilText> self(this);
    MoveTo(LINE1_POSITION, Engine::Ease::QuartIn, [self] {
        if (auto* m = self.get())
            m->wait_ = m->StartRoutine(m->WaitAndLeave());
    });
}

Engine::Routine MovilText::WaitAndLeave()
{
    co_yield Engine::WaitForSeconds{SHOW_TIME};
    // Told when the time is up but before the slide out begins, so the parent hears of it while
    // the message is still on its line.
    if (auto* parent = _parent.get())
        parent->OnMovilMessageOut();
    Engine::Ref<MovilText> self(this);
    MoveTo(TOP_POSITION, Engine::Ease::QuartIn, [self] {
        if (auto* m = self.get()) {
            m->gameObject().SetActive(false);
            m->active = false;
        }
    });
}

void MovilText::SetTextColor(const Engine::Color& color)
{
    if (auto* text = _text.get())
        text->SetColor(color);
}

void MovilText::Close()
{
    // Otherwise the waiting routine would later report to the parent and start a second slide out.
    if (wait_)
        StopRoutine(wait_);
    wait_ = {};
    // With the object or a parent inactive nobody would see it leave, so it is put away at once.
    if (!gameObject().activeInHierarchy()) {
        Hide();
        return;
    }
    // It leaves upwards and is gone: a closed message never shows again in a later game.
    Engine::Ref<MovilText> self(this);
    MoveTo(TOP_POSITION, Engine::Ease::BackIn, [self] {
        if (auto* m = self.get())
            m->Hide();
    });
}

void MovilText::Hide()
{
    if (tween_)
        tween_->Kill();
    tween_ = {};
    if (wait_)
        StopRoutine(wait_);
    wait_ = {};
    active = false;
    gameObject().SetActive(false);
}

} // namespace Game::UI
