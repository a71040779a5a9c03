#pragma once
// What a map object shows in each animator state: one child of its looks object at a time, chosen by
// the state's animation event "ShowLook" with the child's name (an empty name hides them all).
#include <string>

#include "engine/animation/AnimationEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine::Reflect {
template <typename T> class ClassBuilder;
}

namespace Game::Map {

class MapStateLooks : public Engine::Behaviour, public Engine::AnimationEventReceiver
{
public:
    std::string TypeName() const override { return "MapStateLooks"; }

    // The looks' parent; this object when not set.
    Engine::Ref<Engine::SceneObject> looks;

    void Show(const std::string& look);
    const std::string& Current() const { return current; }
    bool OnAnimationEvent(const Engine::AnimationEvent& e) override;

    static void Bind(Engine::Reflect::ClassBuilder<MapStateLooks>& b);

private:
    std::string current;
};

} // namespace Game::Map
