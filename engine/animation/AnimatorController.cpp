/*
 * Builds an animator controller from JSON text and makes it loadable as a resource. Parse reads
 * states, then parameters, then transitions, then the default state, because each later part is
 * checked against names read before it. The helpers throw on the first bad value, so a caller gets
 * either a complete controller or an exception. The registered loader turns that exception into a
 * log entry and a null result.
 */
#include "engine/animation/AnimatorController.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/assets/Resources.h"
#include "engine/data/DataConventions.h"
#include "engine/log/Debug.h"

namespace Engine {

// Walks the list and matches the exact name. The pointer leads into the states vector, so adding
// or removing states can leave it dangling; Animator holds such pointers while it plays.
const AnimatorStateData* AnimatorController::FindState(const std::string& name) const
{
    for (auto& s : states)
        if (s.name == name)
            return &s;
    return nullptr;
}

const AnimatorControllerParameter* AnimatorController::FindParameter(const std::string& name) const
{
    for (auto& p : parameters)
        if (p.name == name)
            return &p;
    return nullptr;
}

namespace {
using nlohmann::json;

[[noreturn]] void Fail(const std::string& what)
{
    throw std::runtime_error(what);
}

// An optional key may be absent, which gives an empty string, but a value of the wrong type fails
// even then. Number and Flag follow the same rule with their fallbacks, so a mistyped value is
// reported rather than replaced by a default.
std::string Text(const json& j, const char* key, const std::string& where, bool required = true)
{
    if (!j.contains(key)) {
        if (required)
            Fail(where + ": \"" + key + "\" is missing");
        return "";
    }
    if (!j[key].is_string())
        Fail(where + ": \"" + key + "\" must be a text");
    return j[key].get<std::string>();
}

float Number(const json& j, const char* key, float fallback, const std::string& where)
{
    if (!j.contains(key))
        return fallback;
    if (!j[key].is_number())
        Fail(where + ": \"" + key + "\" must be a number");
    return j[key].get<float>();
}

bool Flag(const json& j, const char* key, bool fallback, const std::string& where)
{
    if (!j.contains(key))
        return fallback;
    if (!j[key].is_boolean())
        Fail(where + ": \"" + key + "\" must be true or false");
    return j[key].get<bool>();
}

// Matches the full name, including case. On failure out keeps its former value, so the caller must
// check the result.
bool PropertyByName(const std::string& n, AnimatedProperty& out)
{
    static const std::pair<const char*, AnimatedProperty> names[] = {
        {"localScale", AnimatedProperty::LocalScale},          {"localScale.x", AnimatedProperty::LocalScaleX},
        {"localScale.y", AnimatedProperty::LocalScaleY},       {"localScale.z", AnimatedProperty::LocalScaleZ},
        {"localPosition.x", AnimatedProperty::LocalPositionX}, {"localPosition.y", AnimatedProperty::LocalPositionY},
        {"localPosition.z", AnimatedProperty::LocalPositionZ}, {"localEulerAngles.x", AnimatedProperty::LocalEulerX},
        {"localEulerAngles.y", AnimatedProperty::LocalEulerY}, {"localEulerAngles.z", AnimatedProperty::LocalEulerZ},
    };
    for (auto& [name, p] : names)
        if (n == name) {
            out = p;
            return true;
        }
    return false;
}

const json& List(const json& doc, const char* key)
{
    // Static because a reference is returned: it gives callers an empty array that outlives the
    // call, and an absent list simply loops zero times.
    static const json empty = json::array();
    if (!doc.contains(key))
        return empty;
    if (!doc[key].is_array())
        Fail(std::string("\"") + key + "\" must be a list");
    return doc[key];
}
} // namespace

// Throws std::runtime_error when the text or its content is refused. The name serves for the
// controller and for error messages; the loader passes the resource path.
std::shared_ptr<AnimatorController> AnimatorController::Parse(const std::string& name, const std::string& text)
{
    using Data::DataConventions;
    json doc;
    try {
        doc = DataConventions::Parse(text, name + ".json");
    } catch (const std::runtime_error& e) {
        // This try stands apart from the large one below, which adds its own prefix, so a syntax
        // error is not labelled twice.
        Fail("animator controller " + std::string(e.what()));
    }
    if (!doc.is_object())
        Fail("animator controller " + name + " is not a JSON object");
    auto c = std::make_shared<AnimatorController>();
    c->SetName(name);
    try {
        DataConventions::CheckKind(doc, "animator");
        for (auto& s : List(doc, "states")) {
            if (!s.is_object())
                Fail("a state must be an object");
            AnimatorStateData st;
            st.name = Text(s, "name", "state");
            std::string where = "state " + st.name + DataConventions::LineNote(s);
            st.length = Number(s, "length", 1.0f, where);
            // Written as a negated comparison so that NaN is refused too. Zero is allowed, and
            // Animator treats such a state as finished at once.
            if (!(st.length >= 0))
                Fail(where + ": \"length\" must not be negative");
            st.loop = Flag(s, "loop", false, where);
            st.speed = Number(s, "speed", 1.0f, where);
            for (auto& e : List(s, "events")) {
                if (!e.is_object())
                    Fail(where + ": an event must be an object");
                AnimationEvent ev;
                ev.functionName = Text(e, "function", where + " event");
                ev.time = Number(e, "time", 0.0f, where + " event " + ev.functionName);
                ev.stringParameter = Text(e, "string", where, false);
                ev.floatParameter = Number(e, "float", 0.0f, where);
                // Read as a number and cut toward zero, so 2.9 becomes 2.
                ev.intParameter = static_cast<int>(Number(e, "int", 0.0f, where));
                // Each event carries its state's name, since by the time Animator delivers it
                // another state may already be current.
                ev.stateName = st.name;
                st.events.push_back(ev);
            }
            for (auto& k : List(s, "curves")) {
                if (!k.is_object())
                    Fail(where + ": a curve must be an object");
                AnimatorCurveBinding b;
                b.path = Text(k, "path", where, false);
                std::string prop = Text(k, "property", where + " curve");
                if (!PropertyByName(prop, b.property))
                    Fail(where + ": unknown curve property \"" + prop + "\"");
                // The empty check matters because Evaluate would give 0 for a curve without keys,
                // and the animator would write that 0 to the property.
                const json& keys = List(k, "keys");
                if (keys.empty())
                    Fail(where + ": curve " + prop + " has no keys");
                for (auto& key : keys) {
                    Keyframe f;
                    // The short form leaves both tangents at 0: [0.5, 2] is value 2 at time 0.5,
                    // with the curve flat there. Other slopes need the object form.
                    if (key.is_array() && key.size() == 2 && key[0].is_number() && key[1].is_number()) {
                        f.time = key[0].get<float>();
                        f.value = key[1].get<float>();
                    } else if (key.is_object()) {
                        f.time = Number(key, "time", 0.0f, where);
                        f.value = Number(key, "value", 0.0f, where);
                        f.inTangent = Number(key, "inTangent", 0.0f, where);
                        f.outTangent = Number(key, "outTangent", 0.0f, where);
                    } else {
                        Fail(where + ": a key of curve " + prop + " must be [time, value] or an object");
                    }
                    // Evaluate takes a tangent that is not finite as a step, so this check also
                    // means a loaded curve has no stepped keys.
                    if (!std::isfinite(f.time) || !std::isfinite(f.value) || !std::isfinite(f.inTangent) ||
                        !std::isfinite(f.outTangent))
                        Fail(where + ": a key of curve " + prop + " is not a finite number");
                    // AddKey sorts as it inserts, so keys may be listed in any order. Its only
                    // other refusal, a time that is not finite, was ruled out just above, so a
                    // negative result here means a duplicate time.
                    if (b.curve.AddKey(f) < 0)
                        Fail(where + ": curve " + prop + " has two keys at the same time");
                }
                st.curves.push_back(std::move(b));
            }
            // Transitions and Play find states by name, so a second state of the same name could
            // never be reached.
            if (c->FindState(st.name))
                Fail("state " + st.name + " is defined twice");
            c->states.push_back(std::move(st));
        }
        for (auto& p : List(doc, "parameters")) {
            if (!p.is_object())
                Fail("a parameter must be an object");
            AnimatorControllerParameter par;
            par.name = Text(p, "name", "parameter");
            std::string type = Text(p, "type", "parameter " + par.name);
            std::string where = "parameter " + par.name + DataConventions::LineNote(p);
            if (type == "Float") {
                par.type = AnimatorControllerParameterType::Float;
                par.defaultFloat = Number(p, "default", 0.0f, where);
            } else if (type == "Int") {
                par.type = AnimatorControllerParameterType::Int;
                par.defaultInt = static_cast<int>(Number(p, "default", 0.0f, where));
            } else if (type == "Bool") {
                par.type = AnimatorControllerParameterType::Bool;
                par.defaultBool = Flag(p, "default", false, where);
            } else if (type == "Trigger") {
                // A "default" given for a trigger is not read; triggers start lowered.
                par.type = AnimatorControllerParameterType::Trigger;
            } else {
                Fail(where + ": unknown type \"" + type + "\"");
            }
            c->parameters.push_back(par);
        }
        for (auto& t : List(doc, "transitions")) {
            if (!t.is_object())
                Fail("a transition must be an object");
            AnimatorStateTransition tr;
            // A missing "from" and the word "Any" both end up as an empty string, which
            // Animator::Step takes as leaving from whichever state is current.
            tr.from = Text(t, "from", "transition", false);
            if (tr.from == "Any")
                tr.from.clear();
            tr.to = Text(t, "to", "transition");
            std::string where = "transition " + (tr.from.empty() ? std::string("Any") : tr.from) + " -> " + tr.to +
                                DataConventions::LineNote(t);
            // Step passes the target straight to Enter, which needs a real state, so an unknown
            // name has to be stopped here. This is why all states are read before the first
            // transition.
            if (!c->FindState(tr.to) || (!tr.from.empty() && !c->FindState(tr.from)))
                Fail(where + ": no such state");
            tr.hasExitTime = Flag(t, "hasExitTime", false, where);
            // Counted in lengths of the state being left: 1 is its end, and 0.5 in a 2 second
            // state is reached after 1 second. It has an effect only together with hasExitTime.
            tr.exitTime = Number(t, "exitTime", 1.0f, where);
            tr.duration = Number(t, "duration", 0.0f, where);
            tr.canTransitionToSelf = Flag(t, "canTransitionToSelf", false, where);
            for (auto& k : List(t, "conditions")) {
                if (!k.is_object())
                    Fail(where + ": a condition must be an object");
                AnimatorCondition cond;
                cond.parameter = Text(k, "parameter", where);
                // Conditions would treat an unknown parameter as a failed test, and the transition
                // would silently never happen.
                if (!c->FindParameter(cond.parameter))
                    Fail(where + ": no parameter \"" + cond.parameter + "\"");
                std::string mode = Text(k, "mode", where, false);
                // Without a mode the condition is If, so naming a trigger or bool is enough to
                // test that it is set.
                if (mode.empty() || mode == "If")
                    cond.mode = AnimatorConditionMode::If;
                else if (mode == "IfNot")
                    cond.mode = AnimatorConditionMode::IfNot;
                else if (mode == "Greater")
                    cond.mode = AnimatorConditionMode::Greater;
                else if (mode == "Less")
                    cond.mode = AnimatorConditionMode::Less;
                else if (mode == "Equals")
                    cond.mode = AnimatorConditionMode::Equals;
                else if (mode == "NotEqual")
                    cond.mode = AnimatorConditionMode::NotEqual;
                else
                    Fail(where + ": unknown condition mode \"" + mode + "\"");
                cond.threshold = Number(k, "threshold", 0.0f, where);
                tr.conditions.push_back(cond);
            }
            // With neither, nothing would hold the transition back and Step would take it the
            // first time it looked.
            if (!tr.hasExitTime && tr.conditions.empty())
                Fail(where + ": needs a condition or an exit time");
            c->transitions.push_back(std::move(tr));
        }
        // Without this key the first listed state becomes the default. A controller with no states
        // is accepted and keeps an empty default, which leaves an animator with nothing to play.
        c->defaultState = Text(doc, "defaultState", "controller", false);
        if (c->defaultState.empty() && !c->states.empty())
            c->defaultState = c->states.front().name;
        if (!c->defaultState.empty() && !c->FindState(c->defaultState))
            Fail("default state " + c->defaultState + " does not exist");
    } catch (const std::runtime_error& e) {
        // Adds the controller's name in one place, so the checks above need to describe only the
        // part that failed.
        throw std::runtime_error("animator controller " + name + ": " + e.what());
    }
    return c;
}

// The flag makes repeated calls harmless. AnimatorSystem calls this when the first Animator is
// constructed; code that loads controllers earlier has to call it itself.
void AnimatorController::RegisterLoader()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Resources::RegisterLoader<AnimatorController>([](const std::string& path) -> std::shared_ptr<AnimatorController> {
        // Missing text returns null without a log entry, while text that fails to parse is logged
        // below. Callers see null in both cases.
        auto text = Resources::LoadText(path);
        if (!text)
            return nullptr;
        try {
            return Parse(path, *text);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Cannot load ") + e.what());
            return nullptr;
        }
    });
}

} // namespace Engine
