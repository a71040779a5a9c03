/*
 * Moves the language list between a hidden and a visible position, at once or by a tween. isActive
 * holds the requested state and changes as a slide starts, while isPlayingTween stays true until
 * the slide ends. Only SetVisibility tests isPlayingTween, so code that calls Show or Hide
 * directly has to check it first.
 */
#include "game/screens/settings/LangsSubMenu.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweener.h"

namespace Game::UI {

void LangsSubMenu::Awake()
{
    gameObject().SetActive(false);
    transform().SetLocalPosition(PosHidden);
    if (auto* list = LangsList.get())
        list->SetActive(false);
    isActive = false;
}

void LangsSubMenu::OnDestroy()
{
    if (auto tween = std::exchange(playingTween, nullptr))
        tween->Kill();
}

void LangsSubMenu::SetVisibility(bool visible, bool animate)
{
    if (isPlayingTween)
        return;
    if (visible)
        Show(animate);
    else
        Hide(animate);
}

void LangsSubMenu::Show(bool animate)
{
    if (isActive)
        return;
    isActive = true;
    if (!animate) {
        if (auto* list = LangsList.get())
            list->SetActive(true);
        gameObject().SetActive(true);
        transform().SetLocalPosition(PosVisible);
        return;
    }
    gameObject().SetActive(true);
    transform().SetLocalPosition(PosHidden);
    Slide(PosVisible, false);
}

void LangsSubMenu::Hide(bool animate)
{
    if (!isActive)
        return;
    isActive = false;
    // The entries go off before the slide starts, but the object itself stays active until
    // OnComplete, or the movement would not be seen.
    if (auto* list = LangsList.get())
        list->SetActive(false);
    if (!animate) {
        gameObject().SetActive(false);
        transform().SetLocalPosition(PosHidden);
        return;
    }
    transform().SetLocalPosition(PosVisible);
    Slide(PosHidden, true);
}

void LangsSubMenu::Slide(const glm::vec3& to, bool hiding)
{
    isPlayingTween = true;
    Engine::Ref<LangsSubMenu> self(this);
    // With the default positions the list travels 1168 - 199 = 969 units in 0.5 s.
    playingTween = Engine::Tweener::MoveLocal(&transform(), to, SLIDE_TIME);
    playingTween->OnComplete([self, hiding] {
        auto* s = self.get();
        if (!s)
            return;
        if (hiding) {
            s->gameObject().SetActive(false);
        } else if (auto* list = s->LangsList.get()) {
            list->SetActive(true);
        }
        // Until this is cleared SetVisibility drops every request.
        s->isPlayingTween = false;
        s->playingTween.reset();
    });
}

} // namespace Game::UI
