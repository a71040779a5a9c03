#pragma once
// The types a triggers file needs in the registry, and a clean lock and trigger state between tests.
#include <memory>

#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/Registry.h"
#include "foundation/core/SessionFlags.h"
#include "foundation/xml/XmlAttribute.h"
#include "tasks/engine/locks/LockService.h"
#include "tasks/engine/locks/LockSettings.h"
#include "tasks/engine/triggers/TaskTriggerTypes.h"
#include "tasks/engine/triggers/TaskTriggersSettings.h"

namespace Corvane::TaskTriggers::Testing {

inline void RegisterTriggerTypes()
{
    auto& registry = Engine::Reflect::Registry::Instance();
    Engine::RegisterTypes(registry);
    Xml::RegisterTypes(registry);
    RegisterTypes(registry);
}

// No checkers, no locks, an empty trigger list and no session flags.
inline void ClearTriggerState()
{
    Locks::LockService::Instance().SetCheckers({});
    Locks::LockSettings::Instance().Clear();
    TaskTriggersSettings::Instance().SetDefinitions(std::make_shared<TaskTriggerDefinitionMap>());
    Utils::SessionFlags::Flags().clear();
}

} // namespace Corvane::TaskTriggers::Testing
