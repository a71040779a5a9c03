#pragma once
// Makes its object follow the turns of another object, smoothed: 90 % of each turn in the same frame.
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class RotationFollow : public Engine::Behaviour
{
public:
    static constexpr float FOLLOW_FACTOR = 0.9f;

    std::string TypeName() const override { return "RotationFollow"; }

    Engine::Ref<Engine::SceneObject> RotationTarget;

    void Awake() override;
    void Update() override;

private:
    glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool seen = false;
};
