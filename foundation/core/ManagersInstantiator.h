#pragma once
// Start-up components that create a scene's manager objects from templates unless present.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Template.h"

namespace Corvane::Utils {

class ManagersInstantiator : public Engine::Behaviour
{
public:
    bool DontDestroy = false;
    std::vector<std::shared_ptr<Engine::Template>> templatesToInstantiate;
    std::vector<std::shared_ptr<Engine::Template>> templatesToNotNest;

    void Awake() override;
};

class ManagersInstantiatorFromResources : public Engine::Behaviour
{
public:
    bool DontDestroy = false;
    std::string ResourcesPath;

    void Awake() override;
};

} // namespace Corvane::Utils
