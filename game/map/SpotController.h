#pragma once
// A spot on an island: hidden until its stage is bought, bought with coins, and showing the model placed on it.
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/routines/Routine.h"
#include "foundation/scene/AnimationEventListener.h"
#include "foundation/scene/MapClickeableSceneObject.h"

namespace Engine {
class Animator;
class SpriteRenderer;
} // namespace Engine
namespace Game::PlayerData {
class Spot;
}
namespace Game::Api::Commands {
class Validation;
}

namespace Game::Map {

class SpotController : public Utils::MapClickeableSceneObject
{
public:
    static constexpr const char* ACTIVATE = "Buy";
    static constexpr const char* OCCUPIED = "Occupied";
    static constexpr const char* ACTIVATED = "Activated";
    static constexpr const char* PLACING = "Placing";
    static constexpr const char* DEACTIVATED = "Deactivated";
    static constexpr const char* SELECTION = "Selection";
    static constexpr const char* UNLOCK = "Unlock";
    static constexpr const char* BUY_SPOT_SOUND_FX_NAME = "removeCoins";
    static constexpr const char* STAGE_BLOCKED_SOUND_FX_NAME = "Stage_blocked";
    static constexpr const char* NO_MODELS_SOUND_FX_NAME = "Stage_blocked";
    static constexpr const char* FREE_SPOT_TAP_SOUND_FX_NAME = "Select_model";
    static constexpr const char* PLACE_MODEL_SOUND = "Place_model";
    static constexpr float PLACE_MODEL_DELAY = 1.5f;
    static constexpr float TAP_GUARD_AFTER_BUY = 0.5f;

    std::string TypeName() const override { return "SpotController"; }
    void Initialize(std::shared_ptr<PlayerData::Spot> spot);
    void UpdateView();
    void RefreshTexts();
    void OnTap() override;
    void OnSpotUnlocked();
    void SwitchSpotIconState(bool spotEnable);
    void SetLayer(int layer) override;
    void OnDestroy() override;
    void OnEnable() override;

    const std::shared_ptr<PlayerData::Spot>& spot() const { return spot_; }
    // The animator state played last (also without an animator).
    const std::string& CurrentState() const { return current; }
    Engine::SceneObject* CurrentFX() const { return currentFX.get(); }
    Utils::AnimationEventListener* AnimEvents() const { return animEvents.get(); }
    Engine::SpriteRenderer* ModelSprite() const { return modelSprite.get(); }
    int Layer() const { return layer_; }

private:
    void Play(const std::string& state);
    void SpawnFX(const std::string& name);
    void ClearFxs();
    void ActivatedLook();
    void SpawnActivatedFX() { SpawnFX("FXBaseSpotIdle"); }
    // The spot's animations show the idle effect through the "activatedFx" event.
    void BindAnimationEvents();
    void OnActivateValidation(const std::shared_ptr<const Api::Commands::Validation>& validation);
    void LoadTexture(std::string blueprintId, int blueprintVersion, bool showAnim);
    static Engine::Routine TextureRoutine(Engine::Ref<SpotController> self, std::string blueprintId,
                                          int blueprintVersion, bool showAnim, int request);

    Engine::Ref<Engine::SpriteRenderer> modelSprite;
    glm::vec3 modelStartSize{1.0f};
    std::shared_ptr<PlayerData::Spot> spot_;
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::SceneObject> currentFX;
    Engine::Ref<Utils::AnimationEventListener> animEvents;
    std::string current;
    Engine::EventToken placedToken = 0;
    int pictureRequest = 0;
    // A picture asked for while the view was hidden (a spot opened and filled away from the map): loaded on showing,
    // with or without the placing animation.
    int pendingPicture = 0;
    float boughtAt = -1000.0f;
    int layer_ = 0;
};

} // namespace Game::Map
