/*
 * Forwards a component's name, tag and transform to its owning scene object, and carries out
 * destruction, enabling and routine calls. Destroying a behaviour runs its hooks while it is still
 * registered with the World; only then is it unregistered, marked dead and erased from the owner's
 * list. Enabling records the flag and leaves the World to bring the delivered state in line with
 * it.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/Guard.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/routines/RoutineScheduler.h"

namespace Engine {

Transform& Component::transform() const
{
    return owner_->transform();
}

std::string Component::name() const
{
    // With no owner the object's own name is used; transform and tag have no such fallback and
    // need an attached component.
    return owner_ ? owner_->name() : Object::name();
}

void Component::SetName(const std::string& name)
{
    if (owner_)
        owner_->SetName(name);
    else
        Object::SetName(name);
}

std::string Component::ToString() const
{
    return name() + " (" + TypeName() + ")";
}

const std::string& Component::tag() const
{
    return owner_->tag();
}

bool Component::CompareTag(const std::string& tag) const
{
    return owner_->CompareTag(tag);
}

void Component::DestroyNow()
{
    if (!IsAlive())
        return;
    if (owner_ && &owner_->transform() == this) {
        // A transform goes with its object.
        owner_->DestroyNow();
        return;
    }
    if (!BeginDestroy())
        return;
    World& w = World::Get();
    // The hooks below can destroy the owner and this component with it, so self is tested before
    // the component is touched again.
    Ref<Component> self(this);
    if (auto* b = dynamic_cast<Behaviour*>(this)) {
        if (b->enabledState_) {
            w.SetEnabledState(b, false);
            Guard("OnDisable", [b] { b->OnDisable(); });
        }
        // A behaviour that was never awoken gets no OnDestroy.
        if (self && awoken_)
            Guard("OnDestroy", [b] { b->OnDestroy(); });
        if (!self)
            return; // a hook destroyed the whole object, and this component with it
        w.UnregisterBehaviour(b);
    }
    MarkDead();
    // The owner's list holds the component, so the erase comes last and no member may be used
    // after it.
    auto& list = owner_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
    if (it != list.end())
        list.erase(it); // deletes this
}

void Behaviour::SetEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    World::Get().RefreshEnabled(this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine)
{
    if (!IsAlive() || !gameObject().activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the the game object '" + name() + "' is inactive!");
        return {};
    }
    return RoutineScheduler::Get().Start(this, std::move(routine));
}

void Behaviour::StopRoutine(const RoutineHandle& handle)
{
    RoutineScheduler::Get().Stop(handle);
}

void Behaviour::StopAllRoutines()
{
    RoutineScheduler::Get().StopAll(this);
}

} // namespace Engine
