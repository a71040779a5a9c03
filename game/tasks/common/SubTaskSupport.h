#pragma once
// What the library's subtasks share: the class shape, object references and the game clock.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registry.h"
#include "tasks/engine/subtasks/AbstractSubTask.h"
#include "tasks/engine/subtasks/SubTaskTypes.h"

// Opens the declaration of a leaf subtask class: the parameter-map constructor, its registration
// binding, AtOnce and Update. The body goes on after the macro and closes with "};".
#define LIBRARY_SUBTASK(ClassName, atOnce)                                                                             \
    class ClassName : public ::Corvane::Tasks::AbstractSubTask                                                         \
    {                                                                                                                  \
    public:                                                                                                            \
        using ::Corvane::Tasks::AbstractSubTask::AbstractSubTask;                                                      \
        static void Bind(::Engine::Reflect::ClassBuilder<ClassName>& b)                                                \
        {                                                                                                              \
            ::Corvane::Tasks::SubTaskTypes::BindLeaf<::Corvane::Tasks::AbstractSubTask>(b);                            \
        }                                                                                                              \
        bool AtOnce() const override { return atOnce; }                                                                \
        ::Engine::Routine Update() override;

namespace Corvane::Tasks::Library {

// The engine object a value holds (null when none, destroyed, or another kind).
::Engine::Object* EngineObjectOf(const ::Engine::Reflect::Value& value);
// A transform as itself, a scene object's transform, a component's scene object's transform; else null.
::Engine::Transform* TransformOf(const ::Engine::Reflect::Value& value);
// A scene object as itself, a component's scene object; else null.
::Engine::SceneObject* SceneObjectOf(const ::Engine::Reflect::Value& value);
// True when the value holds an engine object that has been destroyed.
bool IsDestroyedObject(const ::Engine::Reflect::Value& value);
// The elements of a list value, or none for a value that is no list.
const std::vector<::Engine::Reflect::Value>* ListItems(const ::Engine::Reflect::Value& value);

// The game clock: scaled time since start.
float GameTime();
// Scaled duration of the last frame.
float FrameTime();

// Splits at every comma; no trimming, empty pieces kept.
std::vector<std::string> SplitList(const std::string& text, char separator = ',');
std::string ToLower(std::string text);

// The scene's components by registered type: engine and game components alike.
class ComponentTypes
{
public:
    using Adder = std::function<::Engine::Component*(::Engine::SceneObject&)>;
    // Lets AddComponentSubTask add T by its registered name.
    template <typename T> static void AllowAdding()
    {
        Adders()[std::type_index(typeid(T))] = [](::Engine::SceneObject& o) -> ::Engine::Component* {
            return o.AddComponent<T>();
        };
    }
    // The registered type of that full name (or alias), or null.
    static const ::Engine::Reflect::TypeInfo* Find(const std::string& fullName);
    // Whether the component is of the type (or derived from it through registered bases).
    static bool IsOf(const ::Engine::Component& component, const ::Engine::Reflect::TypeInfo& type);
    // The engine's search: depth first, the object first, inactive objects skipped.
    static ::Engine::Component* FindInChildren(const ::Engine::SceneObject& object,
                                               const ::Engine::Reflect::TypeInfo& type);
    // A new component of the type; null when the type can not be added.
    static ::Engine::Component* Add(::Engine::SceneObject& object, const ::Engine::Reflect::TypeInfo& type);
    // The component whose C++ class name (without namespace) is that name, on the object itself.
    static ::Engine::Component* FindByClassName(const ::Engine::SceneObject& object, const std::string& name);

private:
    static std::map<std::type_index, Adder>& Adders();
};

} // namespace Corvane::Tasks::Library

namespace Corvane::Tasks::Library {
// A copy of a live object, without parent: its name + "(Clone)", placement, flags, children, and the
// components whose types can be added, with their writable registered members copied.
::Engine::SceneObject* CloneObject(const ::Engine::SceneObject& original);
// The same at a world position and rotation.
::Engine::SceneObject* CloneObject(const ::Engine::SceneObject& original, const glm::vec3& position,
                                   const glm::quat& rotation);
} // namespace Corvane::Tasks::Library
