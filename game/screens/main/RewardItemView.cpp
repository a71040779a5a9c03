/*
 * Fills the two independent picture slots of a reward: the chest sprite is set at once, while the
 * model texture is requested first and shown by a routine once the answer is in.
 */
#include "game/screens/main/RewardItemView.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Debug.h"
#include "engine/render/Texture2D.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "foundation/core/AsyncResult.h"
#include "player/blueprints/BlueprintsManager.h"

namespace Game::UI {

void RewardItemView::ShowChest(const std::shared_ptr<Engine::Sprite>& sprite)
{
    auto* image = chest.get();
    if (!image || !sprite)
        return;
    image->SetSprite(sprite);
    image->gameObject().SetActive(true);
}

void RewardItemView::ShowModel(const std::string& blueprintId, int version)
{
    auto* picture = model.get();
    auto* blueprints = Blueprints::BlueprintsManager::Instance();
    // These checks come before the slot is hidden, so a call with an empty id leaves the current
    // picture as it was.
    if (!picture || !blueprints || blueprintId.empty())
        return;
    picture->gameObject().SetActive(false);
    auto result = blueprints->GetBlueprintTexture(blueprintId, version);
    // The lambda captures nothing: its parameters are copied into the coroutine's frame and
    // outlive this call. The view is looked up again after the wait, as it may be gone by then.
    StartRoutine([](Engine::Ref<RewardItemView> self, auto result, std::string id) -> Engine::Routine {
        co_yield result;
        auto* me = self.get();
        auto* picture = me ? me->model.get() : nullptr;
        if (!picture)
            co_return;
        if (!result->Success() || !result->Data()) {
            Engine::Debug::LogWarning("No picture for the reward " + id + ": " + result->ErrorCode());
            co_return;
        }
        picture->SetTexture(result->Data());
        picture->gameObject().SetActive(true);
    }(Engine::Ref<RewardItemView>(this), result, blueprintId));
}

} // namespace Game::UI
