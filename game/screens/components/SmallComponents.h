#pragma once
// Small components of templates and scenes: RewardItemView (a capsule picture or a model's thumbnail),
// PlayRandomAnimFromTimeToTime (a special animation at random intervals), GlitchController (a jitter
// around the object's place), and the empty NewBehaviourScript and PEDestoryTimed.
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/contracts/GameServices.h"

namespace Engine {
class Animator;
class Sprite;
} // namespace Engine

namespace Game::UI {

class RewardItemView : public Engine::Behaviour, public Tasks::IRewardItemView
{
public:
    std::string TypeName() const override { return "RewardItemView"; }
    void ShowChest(const std::shared_ptr<Engine::Sprite>& chestIcon) override;
    void ShowModel(const std::string& blueprintId, int blueprintVersion) override;

private:
    Engine::Routine LoadTexture(std::string blueprintId, int blueprintVersion);
};

class PlayRandomAnimFromTimeToTime : public Engine::Behaviour
{
public:
    std::string TypeName() const override { return "PlayRandomAnimFromTimeToTime"; }

    float randomTimeFrom = 10;
    float randomTimeTo = 30;
    std::string specialAnimationTrigger;
    Engine::Ref<Engine::Animator> animator;

    void Start() override;
    void ForceSpecialAnim();

private:
    Engine::Routine PlaySpecialAnimation();
    Engine::RoutineHandle routine_;
};

class GlitchController : public Engine::Behaviour
{
public:
    static constexpr float OFFSET = 0.05f;
    std::string TypeName() const override { return "GlitchController"; }
    void Start() override;
    void Update() override;
    glm::vec3 InitialPosition() const { return _initialPosition; }

private:
    glm::vec3 _initialPosition{0.0f};
    bool started_ = false;
};

class NewBehaviourScript : public Engine::Behaviour
{
public:
    std::string TypeName() const override { return "NewBehaviourScript"; }
};

class PEDestoryTimed : public Engine::Behaviour
{
public:
    std::string TypeName() const override { return "PEDestoryTimed"; }
};

} // namespace Game::UI
