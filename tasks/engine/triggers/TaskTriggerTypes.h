#pragma once
// Registers the library's lock element types and the task-triggers file types read with them (after the
// engine's and the XML library's own); safe to call again.
#include "engine/reflect/Registry.h"

namespace Corvane::TaskTriggers {

void RegisterTypes(Engine::Reflect::Registry& registry);

} // namespace Corvane::TaskTriggers
