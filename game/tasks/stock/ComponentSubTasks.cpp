/*
 * Runs the subtasks that work on existing objects: they find, add, change and destroy components,
 * and set active flags, layers, names, collisions, material colours and animator states. An Update
 * is a coroutine that reads its parameters, turns a loosely typed value into a scene object,
 * component or material, acts on it, and yields. The helpers at the top decide how bad input ends.
 * An unknown type name or a value of the wrong kind throws, while an object that has already been
 * destroyed is passed on as null for the caller to deal with. The colour and animation subtasks
 * run over several steps and hold their object through a Ref, which they test again after each
 * yield.
 */
#include "game/tasks/stock/ComponentSubTasks.h"

#include "engine/animation/Animator.h"
#include "engine/core/Format.h"
#include "engine/log/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "foundation/scene/EngineUtils.h"
#include "foundation/xml/ReflectionHelper.h"
#include "tasks/engine/runtime/TaskErrors.h"

namespace Corvane::Tasks::Library {

::Engine::Material* MaterialOf(const ::Engine::Reflect::Value& value)
{
    // Two tests: the value must hold a shared material pointer, and that pointer must not be
    // empty. An empty one falls through to the later tests. The raw pointer returned does not keep
    // the material alive, so a caller that yields has to hold it in a Ref.
    if (auto shared = detail::ReadAs<std::shared_ptr<::Engine::Material>>(value); shared && *shared) {
        return shared->get();
    }
    ::Engine::Object* o = value.AsEngineObject();
    // Comes before the scene object lookup, so a value that is itself a material is returned as it
    // is.
    if (auto* m = dynamic_cast<::Engine::Material*>(o)) {
        return m;
    }
    ::Engine::SceneObject* so = SceneObjectOf(value);
    if (!so) {
        return nullptr;
    }
    auto* renderer = so->GetComponentInChildren<::Engine::Renderer>();
    // Null when there is no renderer, and also when the renderer has no material.
    return renderer ? renderer->material().get() : nullptr;
}

} // namespace Corvane::Tasks::Library

namespace Corvane::Tasks::Subtasks::Engine {

using Library::ComponentTypes;
using Library::SceneObjectOf;
using Value = ::Engine::Reflect::Value;

namespace {

// Turns a failed lookup into an exception, so callers get a reference and need no null test.
const ::Engine::Reflect::TypeInfo& TypeNamed(const std::string& name)
{
    const auto* type = ComponentTypes::Find(name);
    if (!type) {
        throw TypeLoadException(::Engine::Format("Could not load type '{0}'.", name));
    }
    return *type;
}

// The destroy subtasks know only the maker's library types ("Corvane.") and the core kinds (no
// namespace); an engine or game type is not found there.
const ::Engine::Reflect::TypeInfo& LibraryTypeNamed(const std::string& name)
{
    const auto* type = ComponentTypes::Find(name);
    const std::string fullName = type ? type->FullName() : std::string();
    // The rfind call with position 0 is a prefix test. "Corvane.A.B" passes by its prefix and
    // "Collider" passes because it has no dot, while "Game.A" is refused with the same message as
    // an unknown name. The null test comes first because fullName is empty without a type.
    if (!type || (fullName.rfind("Corvane.", 0) != 0 && fullName.find('.') != std::string::npos)) {
        throw TypeLoadException(::Engine::Format("Could not load type '{0}'.", name));
    }
    return *type;
}

// The scene object of a value that must be a scene object or a component.
::Engine::SceneObject* RequireSceneObject(const Value& v)
{
    ::Engine::SceneObject* so = SceneObjectOf(v);
    // A destroyed object comes back as null and a value of the wrong kind throws. Callers must
    // therefore still test the result: most skip their work on null, while
    // SetComponentPropertySubTask reports the component as not found.
    if (!so && !Library::IsDestroyedObject(v)) {
        throw InvalidCastException("Specified cast is not valid: the value is no scene object or component.");
    }
    return so;
}

// Destroys one matching component, not the scene object that carries it. With no match, or a
// source already destroyed, it does nothing.
void DestroyFirst(const Value& source, const ::Engine::Reflect::TypeInfo& type)
{
    if (::Engine::SceneObject* so = RequireSceneObject(source)) {
        if (::Engine::Component* c = ComponentTypes::FindInChildren(*so, type)) {
            ::Engine::Object::Destroy(c);
        }
    }
}

} // namespace

::Engine::Routine AddComponentSubTask::Update()
{
    const Value target = GetParameterValue("target");
    const std::string name = GetParameterValue<std::string>("componentName");
    ::Engine::SceneObject* so = SceneObjectOf(target);
    // Uses SceneObjectOf and not RequireSceneObject, so whatever gives no scene object ends in
    // this one exception.
    if (!so) {
        throw ArgumentException("Target SceneObject not found.");
    }
    const auto& type = TypeNamed(name);
    // The type can exist and still not be addable. A null result from Add is that case, reported
    // apart from the unknown name that TypeNamed refuses.
    if (!ComponentTypes::Add(*so, type)) {
        throw ArgumentException(::Engine::Format("Type {0} is no component that can be added.", name));
    }
    co_yield nullptr;
}

::Engine::Routine GetComponentSubTask::Update()
{
    const Value source = GetParameterValue("source");
    const std::string name = GetParameterValue<std::string>("componentName");
    const std::string childPath = TryGetParameterValue<std::string>("childPath", "");
    ::Engine::SceneObject* so = RequireSceneObject(source);
    // With a destroyed source the whole block is skipped: the type name is not looked up and
    // "output" is not written.
    if (so) {
        // An empty path means the source object itself. Otherwise the search starts at the child
        // found by that path, and a path that leads nowhere throws.
        if (!childPath.empty()) {
            ::Engine::Transform* child = so->transform().Find(childPath);
            if (!child) {
                throw NullReferenceException("Object reference not set to an instance of an object.");
            }
            so = &child->gameObject();
        }
        const auto& type = TypeNamed(name);
        ::Engine::Component* found = ComponentTypes::FindInChildren(*so, type);
        // Finding nothing is a valid result. An empty value is written, so "output" does not keep
        // a component from before.
        SetParameterValue("output", found ? Value::From(found) : Value());
    }
    co_yield nullptr;
}

::Engine::Routine DestroyComponentSubTask::Update()
{
    const Value source = GetParameterValue("source");
    const std::string name = GetParameterValue<std::string>("componentName");
    DestroyFirst(source, LibraryTypeNamed(name));
    co_yield nullptr;
}

::Engine::Routine DestroyComponentsSubTask::Update()
{
    const Value sources = GetParameterValue("sources");
    const std::string name = GetParameterValue<std::string>("componentName");
    // Looked up before the loop, so an unknown or refused type name throws before a component has
    // been destroyed.
    const auto& type = LibraryTypeNamed(name);
    const auto* items = Library::ListItems(sources);
    if (!items) {
        throw InvalidCastException("Specified cast is not valid: \"sources\" is no array.");
    }
    // Walks a copy of the list, so a change to the original list while components are destroyed
    // cannot invalidate the iteration.
    for (const auto& item : std::vector<Value>(*items)) {
        DestroyFirst(item, type);
    }
    co_yield nullptr;
}

::Engine::Routine SetComponentPropertySubTask::Update()
{
    const Value target = GetParameterValue("target");
    const std::string name = GetParameterValue<std::string>("componentName");
    const std::string property = GetParameterValue<std::string>("propertyName");
    const Value value = GetParameterValue("propertyValue");
    ::Engine::SceneObject* so = RequireSceneObject(target);
    ::Engine::Component* c = so ? ComponentTypes::FindByClassName(*so, name) : nullptr;
    // Covers two cases, a destroyed target and a target without such a component. The component is
    // found by class name and not through TypeNamed, so a misspelt name ends here too and not in a
    // TypeLoadException.
    if (!c) {
        throw ArgumentException(::Engine::Format("component {0} not found in object.", name));
    }
    Xml::Utils::ReflectionHelper::SetProperty(Value::From(c), property, value);
    co_yield nullptr;
}

::Engine::Routine SetActiveSubTask::Update()
{
    const bool active = GetParameterValue<bool>("active");
    const Value target = TryGetParameterValue<Value>("target", Value());
    // The target is optional: with none, nothing happens. One that is given must be a scene object
    // or a component, or RequireSceneObject throws.
    if (!target.IsAbsent()) {
        ::Engine::SceneObject* so = RequireSceneObject(target);
        if (so) {
            so->SetActive(active);
        }
    }
    co_yield nullptr;
}

::Engine::Routine SetLayerSubTask::Update()
{
    const Value target = TryGetParameterValue<Value>("target", Value());
    const std::string layer = GetParameterValue<std::string>("layer");
    ::Engine::Object* o = target.AsEngineObject();
    ::Engine::SceneObject* so = dynamic_cast<::Engine::SceneObject*>(o);
    // A transform stands for its scene object. Other components are not translated, so for them so
    // stays null and no layer is set.
    if (auto* t = dynamic_cast<::Engine::Transform*>(o)) {
        so = &t->gameObject();
    }
    if (so) {
        EngineUtils::SetLayerRecursively(so, layer);
    }
    co_yield nullptr;
}

::Engine::Routine SetSceneObjectNameSubTask::Update()
{
    const Value target = TryGetParameterValue<Value>("sceneObject", Value());
    const std::string name = TryGetParameterValue<std::string>("name", "_undef");
    if (::Engine::SceneObject* so = SceneObjectOf(target)) {
        so->SetName(name);
    }
    co_yield nullptr;
}

::Engine::Routine GetMainCameraSubTask::Update()
{
    ::Engine::Camera* camera = ::Engine::Camera::main();
    // Without a main camera an empty value is written, so a later subtask can test for it.
    TrySetParameterValue("camera", camera ? Value::From(camera) : Value());
    co_yield nullptr;
}

namespace {
::Engine::Collider* ColliderOf(const Value& v)
{
    ::Engine::Object* o = v.AsEngineObject();
    // Tested first because TransformOf is dereferenced right after. Null and other kinds of engine
    // object leave here.
    if (!dynamic_cast<::Engine::SceneObject*>(o) && !dynamic_cast<::Engine::Component*>(o)) {
        return nullptr;
    }
    ::Engine::SceneObject& so = Library::TransformOf(v)->gameObject();
    // The collider on the object itself is preferred, and the children are searched when it has
    // none.
    if (auto* own = so.GetComponent<::Engine::Collider>()) {
        return own;
    }
    return so.GetComponentInChildren<::Engine::Collider>();
}
} // namespace

::Engine::Routine IgnoreCollisionSubTask::Update()
{
    ::Engine::Collider* first = ColliderOf(TryGetParameterValue<Value>("first", Value()));
    ::Engine::Collider* last = ColliderOf(TryGetParameterValue<Value>("last", Value()));
    // Does nothing unless both sides have a collider.
    if (first && last) {
        ::Engine::Physics::IgnoreCollision(first, last, true);
    }
    co_yield nullptr;
}

::Engine::Routine SetShaderColorSubTask::Update()
{
    const Value target = GetParameterValue("target");
    const std::string parameter = GetParameterValue<std::string>("parameter");
    const ::Engine::Color color = GetParameterValue<::Engine::Color>("color");
    const float seconds = TryGetParameterValue<float>("seconds", 0.0f);
    float elapsed = 0;
    ::Engine::Ref<::Engine::Material> material(Library::MaterialOf(target));
    // Tests the Ref at each use, because the material can be destroyed between two yields. The
    // failure is then an exception and not a write through a dead pointer.
    auto require = [&material]() -> ::Engine::Material& {
        if (!material) {
            throw NullReferenceException("Object reference not set to an instance of an object.");
        }
        return *material;
    };
    if (seconds > 0) {
        // Read once, before the loop. Reading it again in each step would blend from a colour that
        // is already partly changed, and the fade would no longer be linear.
        const ::Engine::Color start = require().GetColor(parameter);
        while (elapsed < seconds) {
            // With seconds = 1 and steps of 0.25, t is 0, 0.25, 0.5 and 0.75. A channel going from
            // 0 to 1 takes those values, and the write after the loop sets 1.
            const float t = elapsed / seconds;
            require().SetColor(parameter,
                               ::Engine::Color(start.r + (color.r - start.r) * t, start.g + (color.g - start.g) * t,
                                               start.b + (color.b - start.b) * t, start.a + (color.a - start.a) * t));
            elapsed += Library::FrameTime();
            co_yield nullptr;
        }
    }
    // Sets the exact end colour, which the loop does not reach because it stops once elapsed is at
    // or past seconds. It is also the whole work when seconds is 0 or less.
    require().SetColor(parameter, color);
    co_yield nullptr;
}

::Engine::Routine PlayEngineAnimationSubTask::Update()
{
    const Value target = GetParameterValue("target");
    const std::string animation = GetParameterValue<std::string>("animationName");
    const bool wait = TryGetParameterValue<bool>("waitForCompletion", true);
    const auto blending = TryGetParameterValue<std::optional<float>>("blendingTime", std::nullopt);
    ::Engine::SceneObject* so = SceneObjectOf(target);
    if (!so) {
        // Ends without a yield and without an error when there is no scene object. A missing
        // animator, below, ends the same way but logs an error.
        co_return;
    }
    ::Engine::Ref<::Engine::Animator> animator(so->GetComponentInChildren<::Engine::Animator>());
    if (!animator) {
        ::Engine::Debug::LogError("No animator in target");
        co_return;
    }
    // A state the animator does not have is never entered: an error, not a wait without end.
    if (!animator->HasState(0, animation)) {
        throw ArgumentException(::Engine::Format("The animator of {0} has no state {1}.", so->name(), animation));
    }
    // Read before the new state starts, because the length needed below is that of the state being
    // left.
    const ::Engine::AnimatorStateInfo current = animator->GetCurrentAnimatorStateInfo(0);
    // CrossFade gets the blend as a share of the current state: 0.5 seconds out of a length of 2
    // gives 0.25. The length test avoids a division by zero, and such a state is left through
    // Play.
    if (blending && *blending > 0 && current.length > 0) {
        animator->CrossFade(animation, *blending / current.length);
    } else {
        animator->Play(animation);
    }
    if (!wait) {
        co_return;
    }
    // Waits for the state to be entered. Without this loop, the next one could end at once while
    // the animator still reports the old state. A destroyed animator ends both loops.
    while (animator && !animator->GetCurrentAnimatorStateInfo(0).IsName(animation)) {
        co_yield nullptr;
    }
    // Completion means that the animator has left the state, not that the clip has reached its
    // end. A state that is not left keeps the subtask waiting.
    while (animator && animator->GetCurrentAnimatorStateInfo(0).IsName(animation)) {
        co_yield nullptr;
    }
}

} // namespace Corvane::Tasks::Subtasks::Engine

namespace Corvane::Tasks::Subtasks::Misc {

::Engine::Routine GetChildSubTask::Update()
{
    const ::Engine::Reflect::Value target = GetParameterValue("target");
    const std::string name = GetParameterValue<std::string>("propertyName");
    ::Engine::SceneObject* so = Library::SceneObjectOf(target);
    ::Engine::SceneObject* child = so ? EngineUtils::GetSceneObjectByName(so, name) : nullptr;
    // Also reached when the target has no scene object, so the message carries both the name and
    // the target.
    if (!child) {
        throw NullReferenceException(
            ::Engine::Format("There is no property with the name [{0}] for [{1}]", name, target.ToString()));
    }
    SetParameterValue("output", &child->transform());
    co_yield nullptr;
}

} // namespace Corvane::Tasks::Subtasks::Misc
