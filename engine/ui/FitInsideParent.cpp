/*
 * Recomputes a uniform scale on enable and again in every LateUpdate, writing it only when x or y
 * differs.
 */
#include "engine/ui/FitInsideParent.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

float FitInsideParent::ScaleFor(float width, float height, float parentWidth, float parentHeight, float margin)
{
    if (width <= 0.0f || height <= 0.0f)
        return 1.0f;
    // The tighter axis decides: 400 x 1000 in an 800 x 600 parent with margin 20 gives min(1.9,
    // 0.56) = 0.56. The lower bound also catches a parent smaller than its margins, where room is
    // negative.
    const float room = std::min((parentWidth - 2.0f * margin) / width, (parentHeight - 2.0f * margin) / height);
    return std::clamp(room, 0.05f, 1.0f);
}

void FitInsideParent::Awake()
{
    RectTransform::Ensure(gameObject());
}

void FitInsideParent::OnEnable()
{
    Fit();
}

void FitInsideParent::LateUpdate()
{
    Fit();
}

void FitInsideParent::Fit()
{
    auto* rt = dynamic_cast<RectTransform*>(&transform());
    auto* parent = rt ? dynamic_cast<RectTransform*>(rt->parent()) : nullptr;
    if (!parent)
        return;
    const Rect own = rt->rect(), room = parent->rect();
    const float s = ScaleFor(own.width, own.height, room.width, room.height, margin);
    const glm::vec3 scale = rt->localScale();
    if (scale.x != s || scale.y != s)
        rt->SetLocalScale(glm::vec3(s, s, scale.z));
}

} // namespace Engine::UI
