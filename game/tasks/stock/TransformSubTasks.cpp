/*
 * Places, turns, scales and re-parents transforms, and does small sums on vectors and rotations
 * held in parameters. Each routine reads its parameters, applies its change and yields; the
 * look-at routine can instead spread its turn over several yields. The arithmetic routines touch
 * no scene transform and write their result back to a parameter. Rotations are added as Euler
 * angles, converted by way of short-lived scratch objects so that the engine's own angle
 * convention applies.
 */
#include "game/tasks/stock/TransformSubTasks.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "foundation/scene/EngineUtils.h"
#include "foundation/xml/ReflectionHelper.h"
#include "tasks/engine/runtime/TaskErrors.h"

namespace Corvane::Tasks::Subtasks::Engine {

using Library::TransformOf;
using Value = ::Engine::Reflect::Value;

namespace {

// Turns the direction through an even share of the angle while the length changes linearly. From
// (1,0,0) to (0,3,0) at t = 0.5 the angle is 45 degrees and the length 2, which gives about (1.41,
// 1.41, 0).
glm::vec3 Slerp(const glm::vec3& from, const glm::vec3& to, float t)
{
    const float lf = glm::length(from);
    const float lt = glm::length(to);
    // A zero vector has no direction and would divide by zero below, so the plain linear mix is
    // used instead.
    if (lf == 0 || lt == 0) {
        return glm::mix(from, to, t);
    }
    const glm::vec3 a = from / lf;
    const glm::vec3 b = to / lt;
    // Rounding can push the dot product of two unit vectors slightly past 1, for which acos would
    // return NaN.
    const float dot = glm::clamp(glm::dot(a, b), -1.0f, 1.0f);
    const float angle = std::acos(dot);
    const float length = lf + (lt - lf) * t;
    // For nearly parallel vectors the cross product is too short to give a usable axis, and a
    // normalized mix is practically the same as the arc.
    if (angle < 1e-5f) {
        return glm::normalize(glm::mix(a, b, t)) * length;
    }
    glm::vec3 axis = glm::cross(a, b);
    // The 0.9 test picks a helper axis that is not close to parallel with a; otherwise this second
    // cross product could vanish too.
    if (glm::length(axis) < 1e-6f) {
        // Opposite directions: any axis at right angles.
        axis = glm::cross(a, std::abs(a.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0));
    }
    return glm::angleAxis(angle * t, glm::normalize(axis)) * a * length;
}

// A zero direction leaves the rotation as it is, since normalizing it would divide by zero.
void SetForward(::Engine::Transform& t, const glm::vec3& direction)
{
    if (glm::length(direction) == 0) {
        return;
    }
    t.LookAt(t.position() + glm::normalize(direction));
}

// Euler angles in the engine's convention, through a scratch object.
glm::vec3 EulerOf(const glm::quat& q)
{
    ::Engine::SceneObject* scratch = ::Engine::SceneObject::Create("_euler");
    // The rotation goes in as a quaternion and is read back as angles. The scratch object is
    // destroyed before returning, so none builds up over repeated calls.
    scratch->transform().SetLocalRotation(q);
    const glm::vec3 e = scratch->transform().localEulerAngles();
    ::Engine::Object::DestroyImmediate(scratch);
    return e;
}

// The inverse of EulerOf, by the same scratch object method: degrees go in and the quaternion is
// read back.
glm::quat FromEuler(const glm::vec3& degrees)
{
    ::Engine::SceneObject* scratch = ::Engine::SceneObject::Create("_euler");
    scratch->transform().SetLocalEulerAngles(degrees);
    const glm::quat q = scratch->transform().localRotation();
    ::Engine::Object::DestroyImmediate(scratch);
    return q;
}

} // namespace

::Engine::Routine SetPositionSubTask::Update()
{
    const Value target = GetParameterValue("target");
    const glm::vec3 to = GetParameterValue<glm::vec3>("to");
    const bool local = TryGetParameterValue<bool>("local", false);
    ::Engine::Transform* t = TransformOf(target);
    if (!t) {
        throw NullReferenceException("Object reference not set to an instance of an object.");
    }
    if (local) {
        t->SetLocalPosition(to);
    } else {
        t->SetPosition(to);
    }
    co_yield nullptr;
}

::Engine::Routine AddPositionSubTask::Update()
{
    const glm::vec3 target = GetParameterValue<glm::vec3>("target");
    const glm::vec3 value = GetParameterValue<glm::vec3>("value");
    // Here target is a vector parameter, not a transform. It is both input and output, so every
    // run adds value once more.
    SetParameterValue("target", target + value);
    co_yield nullptr;
}

::Engine::Routine SetLocalRotationSubTask::Update()
{
    const Value target = GetParameterValue("target");
    // Only a value that holds no object at all is an error. An object for which no transform is
    // found is passed over below without effect.
    if (!target.AsEngineObject() && !target.AsObject()) {
        throw InvalidCastException("Specified cast is not valid: the target is no engine object.");
    }
    const glm::quat rotation = TryGetParameterValue<glm::quat>("rotation", glm::quat(1, 0, 0, 0));
    if (::Engine::Transform* t = TransformOf(target)) {
        t->SetLocalRotation(rotation);
    }
    co_yield nullptr;
}

::Engine::Routine SetLocalScaleSubTask::Update()
{
    const Value target = GetParameterValue("target");
    if (::Engine::Transform* t = TransformOf(target)) {
        const glm::vec3 scale = TryGetParameterValue<glm::vec3>("scale", glm::vec3(0.0f));
        // A zero vector means that no usable vector was read, and the parameter is then read again
        // in raw form. An absent value gives scale 1, and one that converts to the number 2 gives
        // (2, 2, 2).
        if (scale != glm::vec3(0.0f)) {
            t->SetLocalScale(scale);
        } else {
            const Value raw = TryGetParameterValue<Value>("scale", Value());
            if (raw.IsAbsent()) {
                t->SetLocalScale(glm::vec3(1.0f));
            } else {
                const float factor = Xml::Utils::ReflectionHelper::ConvertTo<float>(raw);
                t->SetLocalScale(glm::vec3(1.0f) * factor);
            }
        }
    }
    co_yield nullptr;
}

::Engine::Routine SetParentSubTask::Update()
{
    // The casts accept only a Transform itself. Any other engine object becomes null and ends in
    // the exception below, whereas the routines above go through TransformOf.
    auto* target = dynamic_cast<::Engine::Transform*>(GetParameterValue("target").AsEngineObject());
    auto* root = dynamic_cast<::Engine::Transform*>(GetParameterValue("root").AsEngineObject());
    if (!target || !root) {
        throw TypeLoadException("The T Type [Engine.Transform] provided by the client mismatch with the object "
                                "Type for the parameter \"target\" or \"root\" asked by subtask [" +
                                ClassName() + "]");
    }
    if (TryGetParameterValue<bool>("maintainPosition", false)) {
        EngineUtils::AttachToParent(target, root);
    } else {
        target->SetParent(root, true);
    }
    co_yield nullptr;
}

::Engine::Routine TransformLookAtSubTask::Update()
{
    const Value source = GetParameterValue("source");
    const Value target = GetParameterValue("target");
    const bool animated = TryGetParameterValue<bool>("animated", false);
    const float rotationTime = TryGetParameterValue<float>("rotationTime", 0.2f);
    const glm::vec3 mask = TryGetParameterValue<glm::vec3>("mask", glm::vec3(1.0f));
    ::Engine::Ref<::Engine::Transform> t(TransformOf(source));
    // The handle is tested again after each yield of the animation, because the object can be
    // destroyed in between.
    if (!t) {
        co_yield nullptr;
        co_return;
    }
    glm::vec3 point(0.0f);
    if (const auto* v = target.GetIf<glm::vec3>()) {
        point = *v;
    } else if (auto* tt = TransformOf(target)) {
        point = tt->position();
    }
    // The zero vector doubles as the mark for no target, so a target point exactly at the world
    // origin causes no turn either.
    if (point == glm::vec3(0.0f)) {
        co_yield nullptr;
        co_return;
    }
    const glm::vec3 own = t->position();
    for (int i = 0; i < 3; ++i) {
        // Taking over the object's own coordinate makes that component of the direction 0. A mask
        // of (1, 0, 1) thus turns the object level, whatever the height of the target.
        if (mask[i] == 0) {
            point[i] = own[i];
        }
    }
    // Computed once, before the animation. A target that moves meanwhile is not followed.
    const glm::vec3 direction = point - own;
    if (animated && rotationTime > 0) {
        float elapsed = 0;
        const glm::vec3 start = t->forward();
        // The fraction starts at 0 and stays below 1. With rotationTime 0.2 and frames of 0.08 the
        // steps are 0, 0.4 and 0.8, and the assignment after the loop completes the turn.
        while (rotationTime > elapsed) {
            if (!t) {
                co_return;
            }
            SetForward(*t, Slerp(start, direction, elapsed / rotationTime));
            elapsed += Library::FrameTime();
            co_yield nullptr;
        }
    }
    if (t) {
        SetForward(*t, direction);
    }
    co_yield nullptr;
}

::Engine::Routine IncrementVector3SubTask::Update()
{
    const glm::vec3 source = GetParameterValue<glm::vec3>("source");
    const glm::vec3 increment = GetParameterValue<glm::vec3>("increment");
    SetParameterValue("result", source + increment);
    co_yield nullptr;
}

::Engine::Routine MultiplyVector3SubTask::Update()
{
    const glm::vec3 source = GetParameterValue<glm::vec3>("source");
    const glm::vec3 value = GetParameterValue<glm::vec3>("value");
    // The product is taken per component: (1, 2, 3) times (2, 2, 0) gives (2, 4, 0).
    SetParameterValue("result", source * value);
    co_yield nullptr;
}

::Engine::Routine IncrementQuaternionSubTask::Update()
{
    const glm::quat source = GetParameterValue<glm::quat>("source");
    const Value increment = TryGetParameterValue<Value>("increment", Value());
    std::optional<glm::quat> by;
    // The increment may be a vector of Euler degrees or a quaternion. With any other type by stays
    // empty and result is not written.
    if (const auto* v = increment.GetIf<glm::vec3>()) {
        by = FromEuler(*v);
    } else if (const auto* q = increment.GetIf<glm::quat>()) {
        by = *q;
    }
    if (by) {
        // The angles are added per axis, which is not the same as multiplying the quaternions. A
        // turn of 30 degrees about y plus one of 60 about y gives 90.
        SetParameterValue("result", FromEuler(EulerOf(source) + EulerOf(*by)));
    }
    co_yield nullptr;
}

} // namespace Corvane::Tasks::Subtasks::Engine
