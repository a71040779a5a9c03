#pragma once
// A stage on an island: its look by state, buying it with coins, and playing or previewing it on a tap.
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "foundation/scene/MapClickeableSceneObject.h"
#include "game/contracts/IAnimableComponent.h"

namespace Engine {
class Animator;
class SpriteRenderer;
} // namespace Engine
namespace Game::PlayerData {
class Stage;
}
namespace Game::Api::Commands {
class Validation;
}

namespace Game::Map {

// The stage's animator states and their sounds and effects.
class StageControllerAnimation : public Engine::Behaviour
{
public:
    static constexpr const char* STAGES_UNLOCKED = "StagesUnlocked";
    static constexpr const char* STAGES_LOCKED = "StagesLocked";
    static constexpr const char* STAGES_BUY = "StagesBuy";
    static constexpr const char* STAGES_BOUGHT = "StagesBought";
    static constexpr const char* STAGES_BUILD = "StagesBuild";
    static constexpr const char* STAGES_COMPLETED = "StagesCompleted";
    static constexpr const char* STAGES_COMPLETED_IDLE = "StagesCompletedIdle";
    static constexpr const char* COMPLETE_STAGE_SOUND = "Place_model";
    static constexpr const char* STAGES_UNLOCKED_SOUND = "New_spot_SFX";

    std::string TypeName() const override { return "StageControllerAnimation"; }
    void Initialize();
    void StageLocked() { Play(STAGES_LOCKED); }
    void StageUnlocked();
    void StageActivated();
    void StageBuy();
    void StageBought() { Play(STAGES_BOUGHT); }
    void StageCompleted();
    void StageCompletedIdle() { Play(STAGES_COMPLETED_IDLE); }

    // The state played last (also without an animator).
    const std::string& CurrentState() const { return current; }
    int RayEffects() const { return rayEffects; }

private:
    void Play(const std::string& state);
    // One ray effect per stage: a second request keeps the first.
    void SpawnRay();

    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::SceneObject> ray;
    std::string current;
    int rayEffects = 0;
};

// Registered under its stage id, so that task scripts can make it pulse or tap it.
class StageController : public Utils::MapClickeableSceneObject, public TaskTriggers::IAnimableComponent
{
public:
    static constexpr const char* SELECT_MODEL_SOUND = "Select_model";
    // Taps this soon after buying are dropped, so that a double tap does not buy and play.
    static constexpr float TAP_GUARD_AFTER_BUY = 0.5f;

    std::string TypeName() const override { return "StageController"; }
    void Initialize(std::shared_ptr<PlayerData::Stage> stage);
    void UpdateView();
    void RefreshText();
    void CheckActivationAnimation();
    void CheckCompletedAnimation();
    void OnTap() override;
    void SetLayer(int layer) override;
    void DoAnimation(const std::string& animId) override;
    std::string ComponentId() const override;
    void RegisterComponent() override;
    void UnregisterComponent() override;
    Engine::SceneObject* GetSceneObject() override { return &gameObject(); }
    void RunTweens(bool, std::function<void()>) override {}
    void StopTweens() override {}
    void OnDestroy() override;
    // Lets the stage be played again after its start failed.
    void OnStartFailed() { startingLevel = false; }

    bool ModelPreviewEnabled() const;
    const std::shared_ptr<PlayerData::Stage>& stage() const { return _stage; }
    bool StartingLevel() const { return startingLevel; }
    bool IsBlueprintLoaded() const { return isBlueprintLoaded; }
    // The picture of the stage's model, once it has arrived (none before).
    Engine::SpriteRenderer* ModelPicture() const { return spriteModel.get(); }
    StageControllerAnimation* Animation() const { return stageAnimation.get(); }
    int Layer() const { return layer_; }

private:
    void ActivatedView();
    void DeactivatedView();
    void CompletedView();
    void LoadStageModelTexture();
    void PlayStoryLevel();
    void OnActivateValidation(const std::shared_ptr<const Api::Commands::Validation>& validation);

    std::shared_ptr<PlayerData::Stage> _stage;
    std::string registeredId_;
    Engine::Ref<Engine::SpriteRenderer> spriteModel;
    glm::vec3 modelStartSize{1.0f};
    bool startingLevel = false;
    bool isBlueprintLoaded = false;
    bool blueprintFetching = false;
    // The model's picture was asked for (it is asked for once; a failed fetch may be asked for again).
    bool modelPictureAsked = false;
    float boughtAt = -1000.0f;
    int layer_ = 0;
    Engine::Ref<StageControllerAnimation> stageAnimation;
    Engine::TweenPtr pulseScale, pulseMove;
};

} // namespace Game::Map
