#pragma once
// Alpha, interactivity and hit testing of a whole subtree.
#include "engine/core/Component.h"

namespace Engine::UI {

class CanvasGroup : public Behaviour
{
public:
    std::string TypeName() const override { return "CanvasGroup"; }

    float alpha() const { return alpha_; }
    // Clamped to 0..1.
    void SetAlpha(float alpha);
    bool interactable = true;
    bool blocksRaycasts = true;
    // Groups above this one are not taken into account.
    bool ignoreParentGroups = false;

    // Walks the groups from the object up: interactable and hit-testable unless an enabled group says
    // otherwise; alpha multiplies.
    static bool IsInteractable(const SceneObject& object);
    static bool BlocksRaycasts(const SceneObject& object);
    static float InheritedAlpha(const SceneObject& object);

private:
    float alpha_ = 1.0f;
};

} // namespace Engine::UI
