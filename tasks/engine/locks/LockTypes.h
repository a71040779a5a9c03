#pragma once
// Registers the lock element types with the type registry (after the engine's and the XML library's
// own); safe to call again.
#include "engine/reflect/Registry.h"

namespace Corvane::Locks {

void RegisterTypes(Engine::Reflect::Registry& registry);

} // namespace Corvane::Locks
