/*
 * Reads, writes and animates a label's position through one pair of functions, so that a tween and
 * a direct placement agree on which position they mean.
 */
#include "game/constructor/ui/LabelPosition.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/RectTransform.h"

namespace Game::UI {

glm::vec3 LabelPosition(Engine::Transform& t)
{
    if (auto* rt = dynamic_cast<Engine::UI::RectTransform*>(&t))
        return glm::vec3(rt->anchoredPosition(), t.localPosition().z);
    return t.localPosition();
}

void SetLabelPosition(Engine::Transform& t, const glm::vec3& p)
{
    // A rect transform takes x and y only: (0, -700, 0) becomes the anchored position (0, -700)
    // and the z of p is dropped.
    if (auto* rt = dynamic_cast<Engine::UI::RectTransform*>(&t))
        rt->SetAnchoredPosition(glm::vec2(p));
    else
        t.SetLocalPosition(p);
}

Engine::TweenPtr TweenLabelPosition(Engine::Transform& t, const glm::vec3& to, float duration)
{
    // Held as a plain pointer, so the transform must be alive whenever the tween calls either
    // function.
    Engine::Transform* target = &t;
    return Engine::Tweener::Vector3(
        &t, [target] { return LabelPosition(*target); }, [target](const glm::vec3& p) { SetLabelPosition(*target, p); },
        to, duration);
}

} // namespace Game::UI
