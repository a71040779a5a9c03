/*
 * Slides the info text in from below and out at the top, killing the earlier tween first so that
 * two never move the label together.
 */
#include "game/constructor/ui/FixedText.h"

#include "engine/core/SceneObject.h"
#include "game/constructor/ui/LabelPosition.h"

namespace Game::UI {

void FixedText::Initialize()
{
    gameObject().SetActive(true);
}

void FixedText::Show()
{
    if (tween_)
        tween_->Kill();
    // Each Show starts from below, wherever the last move left the label.
    SetLabelPosition(transform(), BOTTOM_POSITION);
    tween_ = TweenLabelPosition(transform(), glm::vec3(0.0f), 0.3f);
    tween_->SetEase(Engine::Ease::QuartIn);
}

void FixedText::Close()
{
    if (tween_)
        tween_->Kill();
    tween_ = TweenLabelPosition(transform(), TOP_POSITION, 0.3f);
    tween_->SetEase(Engine::Ease::QuartIn);
}

} // namespace Game::UI
