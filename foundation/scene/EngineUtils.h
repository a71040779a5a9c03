#pragma once
// Operations on scene objects used by the task library.
#include <string>

namespace Engine {
class SceneObject;
class Transform;
} // namespace Engine

class EngineUtils
{
public:
    // The child found by the transform lookup (a direct child of that name, or a path "a/b"), or none.
    static Engine::SceneObject* GetSceneObjectByName(Engine::SceneObject* go, const std::string& name);
    // The named layer on go and every descendant, parents first. A name that is no layer is logged as an
    // error and changes nothing.
    static void SetLayerRecursively(Engine::SceneObject* go, const std::string& layer);
    static void SetLayerRecursively(Engine::SceneObject* go, int layer);
    // Parents the child and keeps its local position, scale and rotation (not its world placement).
    static void AttachToParent(Engine::Transform* child, Engine::Transform* parent);
};
