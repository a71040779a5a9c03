/*
 * Plays a short growing pop on its own object, then reports back through a callback and hides the
 * object.
 */
#include "game/constructor/voxels/AnimPlaceVoxel.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweener.h"

namespace Game::Logic::Gameplay::Constructor {

void AnimPlaceVoxel::Animate(std::function<void()> callback)
{
    onAnimInCompleted = std::move(callback);
    // The running tween is stopped first, so that two tweens do not drive the same scale.
    if (tween_)
        tween_->Kill();
    gameObject().SetActive(true);
    transform().SetLocalScale(glm::vec3(1.0f));
    // The completion holds a Ref and not a plain pointer, so it does nothing once the component is
    // gone.
    Engine::Ref<AnimPlaceVoxel> self(this);
    tween_ = Engine::Tweener::Scale(&transform(), glm::vec3(1.2f), 0.3f);
    tween_->OnComplete([self] {
        if (auto* anim = self.get())
            anim->FinishAnimation();
    });
}

void AnimPlaceVoxel::FinishAnimation()
{
    tween_.reset();
    if (auto callback = std::move(onAnimInCompleted))
        callback();
    onAnimInCompleted = nullptr;
    gameObject().SetActive(false);
}

void AnimPlaceVoxel::OnDestroy()
{
    if (tween_)
        tween_->Kill();
}

} // namespace Game::Logic::Gameplay::Constructor
