/*
 * Spawns copies of effect templates, and stops, retargets or schedules the removal of particle
 * systems that already exist. The two spawning routines build each copy through SpawnFrom, and can
 * then keep yielding until the particle systems they found are gone or no longer alive. The later
 * routines look up an existing effect from their source parameter and do nothing to it when no
 * particle system is found. Waiting code holds particle systems through Ref handles rather than
 * raw pointers, because an effect can be destroyed between two resumptions of the routine.
 */
#include "game/tasks/stock/ParticleSubTasks.h"

#include "engine/core/Template.h"
#include "engine/particles/ParticleSystem.h"
#include "foundation/core/AssetsManager.h"
#include "foundation/scene/AutoDestroyParticle.h"
#include "foundation/scene/EngineUtils.h"
#include "foundation/scene/ParticlesDestroyer.h"
#include "tasks/engine/runtime/TaskErrors.h"

namespace Corvane::Tasks::Subtasks::Misc {

using Value = ::Engine::Reflect::Value;
using Utils::Assets::AssetsManager;

namespace {

float Lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

// A template value: a template asset, or a live object to copy.
::Engine::SceneObject* SpawnFrom(const Value& source, const glm::vec3& position)
{
    // A template asset is tried first. An empty shared pointer does not count as a match and falls
    // through to the tests for live objects.
    if (auto t = detail::ReadAs<std::shared_ptr<::Engine::Template>>(source); t && *t) {
        return ::Engine::Instantiate(**t, position, glm::quat(1, 0, 0, 0));
    }
    ::Engine::Object* o = source.AsEngineObject();
    if (auto* so = Library::SceneObjectOf(source)) {
        return Library::CloneObject(*so, position, glm::quat(1, 0, 0, 0));
    }
    // Separates two failures: a source that holds some object of the wrong kind is a cast error,
    // while a source that holds nothing ends in the null reference below.
    if (o || (source.AsObject() && source.AsObject()->ptr)) {
        throw InvalidCastException("Specified cast is not valid: the template is no scene object.");
    }
    throw NullReferenceException("Object reference not set to an instance of an object.");
}

} // namespace

::Engine::Routine SpawnParticlesSubTask::Update()
{
    ::Engine::Transform* anchor = dynamic_cast<::Engine::Transform*>(GetParameterValue("anchor").AsEngineObject());
    const glm::vec3 center = TryGetParameterValue<glm::vec3>("center", glm::vec3(0.0f));
    const glm::vec3 size = TryGetParameterValue<glm::vec3>("size", glm::vec3(0.0f));
    const Value source = GetParameterValue("template");
    const int stepX = TryGetParameterValue<int>("stepX", 0);
    const int stepY = TryGetParameterValue<int>("stepY", 0);
    const int stepZ = TryGetParameterValue<int>("stepZ", 0);
    const bool wait = TryGetParameterValue<bool>("waitForCompletion", true);
    if (!anchor) {
        throw NullReferenceException("Object reference not set to an instance of an object.");
    }
    // The anchor supplies only the directions of the grid axes. The grid is placed around center,
    // and the position of the anchor is not used.
    const glm::vec3 right = anchor->right();
    const glm::vec3 up = anchor->up();
    const glm::vec3 forward = anchor->forward();
    // Weak handles: an effect that removes itself counts as finished. An effect without a particle system
    // fails only the completion check.
    std::vector<::Engine::Ref<::Engine::ParticleSystem>> systems;
    bool missingSystem = false;
    // Step counts are intervals with both ends included, so steps of 2, 0 and 1 give 3 * 1 * 2 = 6
    // copies. A negative count on one axis suppresses the whole grid, not just that axis.
    const bool any = stepX >= 0 && stepY >= 0 && stepZ >= 0;
    for (int i = 0; any && i <= stepX; ++i) {
        for (int j = 0; j <= stepY; ++j) {
            for (int k = 0; k <= stepZ; ++k) {
                // The max keeps a step count of 0 from dividing by zero. The fraction is then 0,
                // which puts the single copy of that axis at the -size/2 edge.
                const float tx = static_cast<float>(i) / static_cast<float>(std::max(stepX, 1));
                const float ty = static_cast<float>(j) / static_cast<float>(std::max(stepY, 1));
                const float tz = static_cast<float>(k) / static_cast<float>(std::max(stepZ, 1));
                // Each fraction maps to an offset from -size/2 to size/2 along the anchor's axis.
                // With size.x = 4 and stepX = 2 the fractions 0, 0.5 and 1 give offsets of -2, 0
                // and 2.
                const glm::vec3 position = center + right * Lerp(-size.x / 2, size.x / 2, tx) +
                                           up * Lerp(-size.y / 2, size.y / 2, ty) +
                                           forward * Lerp(-size.z / 2, size.z / 2, tz);
                ::Engine::SceneObject* instance = SpawnFrom(source, position);
                instance->AddComponent<AutoDestroyParticle>();
                if (auto* system = instance->GetComponent<::Engine::ParticleSystem>()) {
                    systems.emplace_back(system);
                } else {
                    missingSystem = true;
                }
            }
        }
    }
    // Without waiting the routine ends here without having yielded, and a copy that lacks a
    // particle system raises no error.
    if (!wait) {
        co_return;
    }
    for (;;) {
        // Tested after the whole grid has been spawned, so the copies already made stay in the
        // scene when this throws.
        if (missingSystem) {
            throw NullReferenceException("The spawned effect has no particle system.");
        }
        bool finished = true;
        for (const auto& system : systems) {
            if (system && system->IsAlive(true)) {
                finished = false;
            }
        }
        // The yield comes before the exit test, so a waiting run yields at least once even when
        // nothing was spawned or everything is already dead.
        co_yield nullptr;
        if (finished) {
            co_return;
        }
    }
}

::Engine::Routine SpawnSinlgeParticleSubTask::Update()
{
    const std::string path = TryGetParameterValue<std::string>("path", "");
    Value source = TryGetParameterValue<Value>("template", Value());
    const glm::vec3 position = TryGetParameterValue<glm::vec3>("position", glm::vec3(0.0f));
    auto* container =
        dynamic_cast<::Engine::Transform*>(TryGetParameterValue<Value>("container", Value()).AsEngineObject());
    const std::string layer = TryGetParameterValue<std::string>("layer", "");
    const float autoDestroyTime = TryGetParameterValue<float>("autoDestroyTime", 0.0f);
    const bool selfDestruct = TryGetParameterValue<bool>("selfDestruct", true);
    const bool wait = TryGetParameterValue<bool>("waitForCompletion", false);
    // A given template takes precedence. The path is loaded only when the template value is null.
    if (source.IsNull()) {
        source = Value::From(AssetsManager::LoadTemplate(path));
    }
    ::Engine::SceneObject* instance = SpawnFrom(source, position);
    if (!layer.empty()) {
        EngineUtils::SetLayerRecursively(instance, layer);
    }
    // Published before any waiting, so the instance can be read while the effect is still playing.
    TrySetParameterValue("instance", instance);
    ::Engine::ParticleSystem* own = instance->GetComponent<::Engine::ParticleSystem>();
    ::Engine::Ref<::Engine::ParticleSystem> system(own ? own
                                                       : instance->GetComponentInChildren<::Engine::ParticleSystem>());
    if (container) {
        EngineUtils::AttachToParent(&instance->transform(), container);
    }
    // A positive autoDestroyTime wins over selfDestruct, so at most one of the two removal
    // mechanisms is set up. With no positive time and selfDestruct off, this routine leaves the
    // instance in the scene.
    if (autoDestroyTime > 0) {
        ::Engine::Object::Destroy(instance, autoDestroyTime);
    } else if (selfDestruct) {
        ParticlesDestroyer::Create(instance, system.get(), true, 50.0f);
    }
    if (!wait) {
        co_return;
    }
    // The first liveness test happens only after one yield. An effect with no particle system
    // leaves the handle empty and ends the wait right there.
    co_yield nullptr;
    while (system && system->IsAlive(true)) {
        co_yield nullptr;
    }
}

} // namespace Corvane::Tasks::Subtasks::Misc

namespace Corvane::Tasks::Subtasks::Engine {

namespace {
// The result of Resolve. A set system implies a set object, but the object can be set while system
// is null.
struct Effect
{
    ::Engine::ParticleSystem* system = nullptr;
    ::Engine::SceneObject* object = nullptr;
};

Effect Resolve(const ::Engine::Reflect::Value& source)
{
    Effect e;
    e.object = Library::SceneObjectOf(source);
    if (e.object) {
        e.system = e.object->GetComponentInChildren<::Engine::ParticleSystem>();
    }
    return e;
}
} // namespace

::Engine::Routine StopParticleSystemSubTask::Update()
{
    // A source without a particle system is skipped without an error, and the routine still yields
    // once.
    const Effect effect = Resolve(GetParameterValue("source"));
    const bool destroyOnDead = TryGetParameterValue<bool>("destroyOnDead", false);
    const float timeout = TryGetParameterValue<float>("timeout", 0.0f);
    if (effect.system) {
        effect.system->Stop(true);
        // The cleanup is registered after the stop, and only on request. Otherwise the stopped
        // effect stays in the scene.
        if (destroyOnDead) {
            ParticlesDestroyer::Create(effect.object, effect.system, true, timeout);
        }
    }
    co_yield nullptr;
}

::Engine::Routine DestroyParticlesOnDead::Update()
{
    // Unlike StopParticleSystemSubTask, this does not stop the system; it only hands it to the
    // destroyer and lets it play on.
    const Effect effect = Resolve(GetParameterValue("source"));
    const float timeout = GetParameterValue<float>("timeout");
    if (effect.system) {
        ParticlesDestroyer::Create(effect.object, effect.system, true, timeout);
    }
    co_yield nullptr;
}

::Engine::Routine SetParticleSystemSimulationSpaceSubTask::Update()
{
    const ::Engine::Reflect::Value source = GetParameterValue("source");
    const std::string space = GetParameterValue<std::string>("simulationSpace");
    // The source is resolved to a scene object after this yield, so the systems changed are those
    // present at that later moment.
    co_yield nullptr;
    if (::Engine::SceneObject* so = Library::SceneObjectOf(source)) {
        for (auto* system : so->GetComponentsInChildren<::Engine::ParticleSystem>()) {
            // The comparison is exact and case-sensitive: "world" selects World, and any other
            // text, "World" included, selects Local.
            system->SetSimulationSpace(space == "world" ? ::Engine::ParticleSystemSimulationSpace::World
                                                        : ::Engine::ParticleSystemSimulationSpace::Local);
        }
    }
    co_yield nullptr;
}

} // namespace Corvane::Tasks::Subtasks::Engine
