/*
 * Makes a blueprint's thumbnail through a temporary model portrait. Render creates the portrait,
 * starts its save and returns; a routine on the portrait waits for the result, destroys the
 * portrait and then calls onReady or onFail. Failures to create the portrait are reported before
 * Render returns.
 */
#include "game/views/PortraitThumbnails.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Debug.h"
#include "engine/render/Texture2D.h"
#include "engine/routines/Routine.h"
#include "foundation/core/AsyncResult.h"
#include "game/views/ModelPortraitManager.h"
#include "player/blueprints/BlueprintDefinition.h"

namespace Game::Views {

void PortraitThumbnails::Render(const Blueprints::BlueprintPtr& blueprint, int index,
                                std::function<void(const Blueprints::TexturePtr&)> onReady,
                                Blueprints::FailCallback onFail)
{
    // Captures nothing and takes onFail as a parameter, so a copy can go into the routine, which
    // outlives this call.
    auto fail = [](const Blueprints::FailCallback& onFail, const std::string& code, const std::string& message) {
        Engine::Debug::LogError("Cannot make the thumbnail: " + message);
        if (onFail)
            onFail(code, message);
    };
    if (!blueprint) {
        fail(onFail, "invalid.blueprint", "no blueprint");
        return;
    }
    ModelPortraitManager* portrait = ModelPortraitManager::Create(blueprint, nullptr, PortraitIndex(index));
    if (!portrait) {
        fail(onFail, "invalid.portrait", "no model portrait for " + blueprint->Name());
        return;
    }
    // The save writes the cache; the portrait goes at the end of the frame whatever the outcome.
    auto result = portrait->SaveThumb(0.0f, nullptr);
    // Everything the routine needs is passed as a parameter, because a coroutine copies those into
    // its frame. Captures would live in the lambda object, which is gone once this statement ends.
    portrait->StartRoutine([](Engine::Ref<ModelPortraitManager> self, ModelPortraitManager::ThumbResult result,
                              std::function<void(const Blueprints::TexturePtr&)> onReady,
                              Blueprints::FailCallback onFail, decltype(fail) fail) -> Engine::Routine {
        while (!result->IsDone())
            co_yield nullptr;
        // The portrait may already be gone, hence the check; result is held separately and stays
        // readable.
        if (auto* me = self.get())
            Engine::Object::Destroy(&me->gameObject());
        // A success without a texture counts as a failure.
        if (result->Success() && result->Data()) {
            if (onReady)
                onReady(result->Data());
        } else {
            fail(onFail, result->ErrorCode(), result->ErrorMessage());
        }
    }(Engine::Ref<ModelPortraitManager>(portrait), result, std::move(onReady), std::move(onFail), fail));
}

} // namespace Game::Views
