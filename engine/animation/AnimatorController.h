#pragma once
// The data an animator plays: states with length, loop and events, parameters, and transitions.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/animation/AnimationEvent.h"
#include "engine/core/Object.h"

namespace Engine {

enum class AnimatorControllerParameterType
{
    Float,
    Int,
    Bool,
    Trigger,
};

struct AnimatorControllerParameter
{
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Bool;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode
{
    If,      // bool or trigger set
    IfNot,   // bool not set
    Greater, // number above the threshold
    Less,
    Equals,
    NotEqual,
};

struct AnimatorCondition
{
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorStateTransition
{
    std::string from; // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    // Also waits until the source has run to exitTime (a share of its length).
    bool hasExitTime = false;
    float exitTime = 1.0f;
    // The blend, as a share of the source state's length; 0 switches at once.
    float duration = 0.0f;
    bool canTransitionToSelf = false;
};

// What a state's curve moves on the animator's object or a child of it.
enum class AnimatedProperty
{
    LocalScale, // all three axes
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalEulerX,
    LocalEulerY,
    LocalEulerZ,
};

struct AnimatorCurveBinding
{
    std::string path; // "" is the animator's own object, else a child path "a/b"
    AnimatedProperty property = AnimatedProperty::LocalScale;
    AnimationCurve curve;
};

struct AnimatorStateData
{
    std::string name;
    float length = 1.0f; // seconds
    bool loop = false;
    float speed = 1.0f;
    std::vector<AnimationEvent> events;
    // Sampled at the state's time (wrapped when it loops) on every step while the state plays.
    std::vector<AnimatorCurveBinding> curves;
};

class AnimatorController : public Object
{
public:
    std::string defaultState;
    std::vector<AnimatorStateData> states;
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorStateTransition> transitions;

    const AnimatorStateData* FindState(const std::string& name) const;
    const AnimatorControllerParameter* FindParameter(const std::string& name) const;

    // From JSON text (the data file conventions of engine/data/DataConventions.h; "kind": "animator"):
    // "defaultState", "states" [{name, length, loop, speed, events [{time, function,
    // string, float, int}], curves [{path, property, keys [[time, value] or {time, value, inTangent,
    // outTangent}]}]}] (property: localScale, localScale.x|y|z, localPosition.x|y|z, localEulerAngles.x|y|z),
    // "parameters" [{name, type, default}], "transitions" [{from, to, conditions
    // [{parameter, mode, threshold}], hasExitTime, exitTime, duration}]. Throws std::runtime_error
    // naming what is wrong.
    static std::shared_ptr<AnimatorController> Parse(const std::string& name, const std::string& text);
    // Registers the loader (text resources read with Parse) with Resources; later calls do nothing.
    static void RegisterLoader();
};

} // namespace Engine
