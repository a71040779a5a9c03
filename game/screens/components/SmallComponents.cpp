/*
 * Gives scene objects small behaviours of their own: showing a reward picture, firing an animation
 * trigger at random intervals and shaking an object. The waiting parts run as routines that yield
 * to the engine, while the shaking is done afresh in each Update.
 */
#include "game/screens/components/SmallComponents.h"

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "player/blueprints/BlueprintsManager.h"

namespace Game::UI {

void RewardItemView::ShowChest(const std::shared_ptr<Engine::Sprite>& chestIcon)
{
    if (auto* image = gameObject().GetComponentInChildren<Engine::UI::Image>(true))
        image->SetSprite(chestIcon);
}

void RewardItemView::ShowModel(const std::string& blueprintId, int blueprintVersion)
{
    StartRoutine(LoadTexture(blueprintId, blueprintVersion));
}

// The id is taken by value because the routine outlives the call to ShowModel; a reference could
// dangle after the first yield.
Engine::Routine RewardItemView::LoadTexture(std::string blueprintId, int blueprintVersion)
{
    using Blueprints::BlueprintsManager;
    auto* manager = BlueprintsManager::IsAvailable() ? BlueprintsManager::Instance() : nullptr;
    if (!manager) {
        Engine::Debug::LogErrorFormat("Error getting blueprint texture {0}: {1} - {2}", blueprintId, "no.manager",
                                      "No blueprints manager");
        co_return;
    }
    auto result = manager->GetBlueprintTexture(blueprintId, blueprintVersion);
    if (!result)
        co_return;
    // Waits for the request. Success and data are read only afterwards, and a failure leaves the
    // current picture in place.
    co_yield result;
    if (!result->Success() || !result->Data()) {
        Engine::Debug::LogErrorFormat("Error getting blueprint texture {0}: {1} - {2}", blueprintId,
                                      result->ErrorCode(), result->ErrorMessage());
        co_return;
    }
    const auto& texture = result->Data();
    if (auto* image = gameObject().GetComponentInChildren<Engine::UI::Image>(true))
        image->SetSprite(Engine::Sprite::Create(
            texture, Engine::Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())),
            glm::vec2(0.0f, 0.0f)));
}

void PlayRandomAnimFromTimeToTime::Start()
{
    if (!animator)
        animator = GetComponent<Engine::Animator>();
    routine_ = StartRoutine(PlaySpecialAnimation());
}

void PlayRandomAnimFromTimeToTime::ForceSpecialAnim()
{
    // Dropping the pending wait keeps a single loop alive and restarts the interval. With 10 and
    // 30, a forced animation at second 12 puts the next between seconds 22 and 42.
    if (routine_)
        StopRoutine(routine_);
    if (auto* a = animator.get())
        a->SetTrigger(specialAnimationTrigger);
    routine_ = StartRoutine(PlaySpecialAnimation());
}

Engine::Routine PlayRandomAnimFromTimeToTime::PlaySpecialAnimation()
{
    while (true) {
        co_yield Engine::WaitForSeconds{Engine::Random::Range(randomTimeFrom, randomTimeTo)};
        if (auto* a = animator.get())
            a->SetTrigger(specialAnimationTrigger);
    }
}

void GlitchController::Start()
{
    _initialPosition = transform().localPosition();
    started_ = true;
}

void GlitchController::Update()
{
    // Before Start the stored place is still zero, and moving then would throw the object to its
    // parent's origin.
    if (!started_)
        return;
    const float r = Engine::Random::value();
    glm::vec3 offset(0.0f);
    // Each quarter of the range picks one direction: 0.6 gives x - 0.05.
    if (r > 0.75f)
        offset.y = OFFSET;
    else if (r > 0.5f)
        offset.x = -OFFSET;
    else if (r > 0.25f)
        offset.x = OFFSET;
    else
        offset.y = -OFFSET;
    // Adding to the stored place, not the current one, keeps the shifts from piling up.
    transform().SetLocalPosition(_initialPosition + offset);
}

} // namespace Game::UI
