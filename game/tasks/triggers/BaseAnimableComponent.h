#pragma once
// An animable scene component: registers itself under its id, tweens its tween components, pulses.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/tween/Tween.h"
#include "game/contracts/IAnimableComponent.h"

namespace Game::TaskTriggers {

class BaseAnimableComponent : public Engine::Behaviour, public IAnimableComponent
{
public:
    static void Bind(Engine::Reflect::ClassBuilder<BaseAnimableComponent>& b);

    void Awake() override;
    void OnDestroy() override;

    // Id, or the scene object's name when Id is empty.
    std::string ComponentId() const override;
    void RegisterComponent() override;
    void UnregisterComponent() override;
    void OnTap() override;
    Engine::SceneObject* GetSceneObject() override;
    void RunTweens(bool forward, std::function<void()> onComplete) override;
    void StopTweens() override;
    // "none" stops the pulse and restores the scale, "hide" and "show" switch the object, anything else pulses.
    void DoAnimation(const std::string& animId) override;

    std::string Id;
    bool ManualRegister = false;

protected:
    bool registered = false;
    glm::vec3 initialScale{1.0f};
    Engine::TweenPtr tweener;
    std::string registeredId_;
};

} // namespace Game::TaskTriggers
