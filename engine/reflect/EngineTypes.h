#pragma once
// Registers the built-in kinds, their short names and the engine's own types.
namespace Engine {

namespace Reflect {
class Registry;
}

// "bool", "sbyte", "byte", "short", "ushort", "int", "uint", "long", "ulong", "float", "double" (also
// "decimal"), "string", "object", "Engine.Type", "Engine.Vector2/3/4", "Engine.Quaternion",
// "Engine.Color", "Engine.LogType", "Engine.Ease", and the engine objects "Engine.Object", "Engine.SceneObject",
// "Engine.Component", "Engine.Behaviour", "Engine.Transform" with their main properties, the asset types
// (engine/data/AssetTypes.h) and the interface components (engine/ui/UIComponentTypes.h).
// Safe to call more than once.
void RegisterTypes(Reflect::Registry& registry);

} // namespace Engine
