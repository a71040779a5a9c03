/*
 * Drives animators once a frame through a shared list that each one joins when constructed and
 * leaves when destroyed. Calls such as Play only queue a request; Step applies the queue, moves
 * the playing states on, writes their curves to transforms, looks for a transition out and hands
 * out events last. Events are gathered as copies along the way, because their handlers are free to
 * change or destroy the animator. The playing states point into the controller, which the animator
 * shares ownership of for as long as it uses them.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Format.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/physics/IndexedList.h"

namespace Engine {

class AnimatorSystem
{
public:
    static AnimatorSystem& Get()
    {
        // Allocated and never deleted, so an animator destroyed during program exit can still take
        // itself off the list.
        static AnimatorSystem* s = new AnimatorSystem();
        return *s;
    }
    IndexedList<Animator> list;

private:
    AnimatorSystem()
    {
        // Runs when the first Animator is constructed, so the controller loader and the frame hook
        // are set up once and only if animators are used.
        AnimatorController::RegisterLoader();
        Application::AddFrameHook(FramePhase::AfterUpdate, [] {
            // Steps over a snapshot of references: a handler called from Step may create or
            // destroy animators, which would upset a loop over the live list. Each reference is
            // checked again just before its turn.
            std::vector<Ref<Animator>> refs(Get().list.items().begin(), Get().list.items().end());
            for (auto& r : refs)
                if (Animator* a = r.get(); a && a->isActiveAndEnabled())
                    a->Step(a->updateMode() == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime()
                                                                                : Time::deltaTime());
        });
    }
};

Animator::Animator()
{
    AnimatorSystem::Get().list.Add(this);
}

Animator::~Animator()
{
    AnimatorSystem::Get().list.Remove(this);
}

void Animator::SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller)
{
    controller_ = std::move(controller);
    params_.clear();
    requests_.clear();
    inTransition_ = false;
    // The old state pointers lead into the previous controller, so both are dropped before
    // anything can step with them. A null controller leaves the animator idle, with no parameters.
    current_ = Playing{};
    next_ = Playing{};
    if (!controller_)
        return;
    for (auto& p : controller_->parameters)
        params_[p.name] = Param{p.type, p.defaultFloat, p.defaultInt, p.defaultBool};
    current_.state = controller_->FindState(controller_->defaultState);
}

bool Animator::HasState(int, const std::string& stateName) const
{
    return controller_ && controller_->FindState(stateName);
}

void Animator::Play(const std::string& stateName, int, float normalizedTime)
{
    if (!HasState(0, stateName)) {
        Debug::LogWarning(Format("Animator.Play: State '{0}' could not be found on {1}", stateName, name()));
        return;
    }
    // Queued rather than applied, so calling this from an event handler does not disturb the step
    // in progress. A start time that is not finite becomes 0.
    requests_.push_back({stateName, std::isfinite(normalizedTime) ? normalizedTime : 0.0f, 0.0f});
}

void Animator::CrossFade(const std::string& stateName, float duration, int, float offset)
{
    if (!HasState(0, stateName)) {
        Debug::LogWarning(Format("Animator.CrossFade: State '{0}' could not be found on {1}", stateName, name()));
        return;
    }
    // A duration that is zero, negative or NaN becomes 0, which Enter treats as an immediate
    // switch.
    requests_.push_back({stateName, std::isfinite(offset) ? offset : 0.0f, duration > 0 ? duration : 0.0f});
}

// Used by the setters: the type must match as well as the name, so SetBool on a Trigger warns and
// changes nothing. The returned pointer leads into params_ and is good until a controller is set.
Animator::Param* Animator::FindParam(const std::string& n, AnimatorControllerParameterType type, const char* op)
{
    auto it = params_.find(n);
    if (it == params_.end() || it->second.type != type) {
        Debug::LogWarning(Format("Animator.{0}: parameter '{1}' does not exist on {2}", op, n, name()));
        return nullptr;
    }
    return &it->second;
}

// Used by the getters and by Conditions: looks at the name alone and gives no warning. A getter of
// the wrong type therefore reads a field no setter of that parameter touches.
const Animator::Param* Animator::FindParam(const std::string& n) const
{
    auto it = params_.find(n);
    return it == params_.end() ? nullptr : &it->second;
}

// The trigger stays raised over later steps until a transition that tests it is taken,
// ResetTrigger lowers it or a controller is set.
void Animator::SetTrigger(const std::string& n)
{
    if (Param* p = FindParam(n, AnimatorControllerParameterType::Trigger, "SetTrigger"))
        p->b = true;
}

void Animator::ResetTrigger(const std::string& n)
{
    if (Param* p = FindParam(n, AnimatorControllerParameterType::Trigger, "ResetTrigger"))
        p->b = false;
}

void Animator::SetBool(const std::string& n, bool v)
{
    if (Param* p = FindParam(n, AnimatorControllerParameterType::Bool, "SetBool"))
        p->b = v;
}

bool Animator::GetBool(const std::string& n) const
{
    const Param* p = FindParam(n);
    return p && p->b;
}

void Animator::SetFloat(const std::string& n, float v)
{
    if (Param* p = FindParam(n, AnimatorControllerParameterType::Float, "SetFloat"))
        p->f = v;
}

float Animator::GetFloat(const std::string& n) const
{
    const Param* p = FindParam(n);
    return p ? p->f : 0.0f;
}

void Animator::SetInteger(const std::string& n, int v)
{
    if (Param* p = FindParam(n, AnimatorControllerParameterType::Int, "SetInteger"))
        p->i = v;
}

int Animator::GetInteger(const std::string& n) const
{
    const Param* p = FindParam(n);
    return p ? p->i : 0;
}

namespace {
AnimatorStateInfo Info(const AnimatorStateData* s, float time)
{
    AnimatorStateInfo info;
    if (!s)
        return info;
    info.name = s->name;
    info.length = s->length;
    info.loop = s->loop;
    info.speed = s->speed;
    // Not wrapped: a looping state of length 2 at 5 seconds gives 2.5. A state without length
    // counts as finished, so it reports 1.
    info.normalizedTime = s->length > 0 ? time / s->length : 1.0f;
    return info;
}
} // namespace

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const
{
    return Info(current_.state, current_.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int) const
{
    return inTransition_ ? Info(next_.state, next_.time) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int) const
{
    return inTransition_;
}

// Moves one playing state on and appends copies of the events it passes to fired, without calling
// handlers. The range excludes t0 so that an event exactly on the border of two steps fires once;
// only a fresh state includes its starting time.
void Animator::Advance(Playing& p, float dt, std::vector<AnimationEvent>& fired)
{
    const AnimatorStateData* s = p.state;
    if (!s)
        return;
    float t0 = p.time;
    float t1 = t0 + dt * s->speed;
    bool fresh = p.fresh;
    p.fresh = false;
    // There is no time range to cross here, so the events all fire on the first step and never
    // again for this entry.
    if (s->length <= 0) {
        if (fresh)
            for (auto& e : s->events)
                fired.push_back(e);
        p.time = 0;
        return;
    }
    if (!s->loop) {
        t1 = std::min(t1, s->length);
        for (auto& e : s->events) {
            // Clamping lets an event placed beyond the end fire at the end. Once the state holds
            // there, t0 equals the length and the test fails, so nothing repeats.
            float et = std::clamp(e.time, 0.0f, s->length);
            if ((et > t0 || (fresh && et >= t0)) && et <= t1)
                fired.push_back(e);
        }
        p.time = t1;
        return;
    }
    // Looping: walk each pass of the range over the loop.
    const float len = s->length;
    // With length 2, a step from 1.5 to 4.5 covers passes 0 to 2. An event at 1 is tried at 1, 3
    // and 5, and only 3 lies in the range. The cap of 1000 passes bounds the work of a single huge
    // step.
    long firstLoop = static_cast<long>(std::floor(t0 / len));
    long lastLoop = static_cast<long>(std::floor(t1 / len));
    for (long loop = firstLoop; loop <= lastLoop && loop - firstLoop < 1000; ++loop) {
        float base = static_cast<float>(loop) * len;
        for (auto& e : s->events) {
            float et = base + std::clamp(e.time, 0.0f, len);
            if (e.time >= len && loop > firstLoop)
                continue; // an event at the very end fires once per pass, at the pass's end
            if ((et > t0 || (fresh && et >= t0)) && et <= t1)
                fired.push_back(e);
        }
    }
    p.time = t1;
}

// All conditions must hold, and one that names an unknown parameter fails. An empty list passes,
// which leaves the decision to the exit time.
bool Animator::Conditions(const AnimatorStateTransition& t) const
{
    for (auto& c : t.conditions) {
        const Param* p = FindParam(c.parameter);
        if (!p)
            return false;
        // Ints are compared as floats so that one threshold field serves both types. Bool and
        // Trigger are tested through b instead.
        float v = p->type == AnimatorControllerParameterType::Int ? static_cast<float>(p->i) : p->f;
        switch (c.mode) {
        case AnimatorConditionMode::If:
            if (!p->b)
                return false;
            break;
        case AnimatorConditionMode::IfNot:
            if (p->b)
                return false;
            break;
        case AnimatorConditionMode::Greater:
            if (!(v > c.threshold))
                return false;
            break;
        case AnimatorConditionMode::Less:
            if (!(v < c.threshold))
                return false;
            break;
        case AnimatorConditionMode::Equals:
            if (v != c.threshold)
                return false;
            break;
        case AnimatorConditionMode::NotEqual:
            if (v == c.threshold)
                return false;
            break;
        }
    }
    return true;
}

// Converts the normalized start to seconds and either switches or begins a blend. The blend is a
// share of the current state's length: 0.25 of a 2 second state lasts 0.5 seconds. Without a
// current state, or with one of no length, there is nothing to measure against and the switch is
// immediate. A blend begun during another replaces its target and restarts the clock. The state
// must not be null.
void Animator::Enter(const AnimatorStateData* state, float normalizedTime, float blend)
{
    Playing p;
    p.state = state;
    p.time = normalizedTime * state->length;
    float sourceLength = current_.state ? current_.state->length : 0.0f;
    if (blend > 0 && current_.state && sourceLength > 0) {
        next_ = p;
        inTransition_ = true;
        transitionLength_ = blend * sourceLength;
        transitionTime_ = 0;
    } else {
        current_ = p;
        inTransition_ = false;
        next_ = Playing{};
    }
}

void Animator::Deliver(const std::vector<AnimationEvent>& fired)
{
    if (fired.empty())
        return;
    Ref<Animator> self(this);
    for (auto& e : fired) {
        // An earlier handler may have destroyed this animator, so it is checked before each event
        // touches a member.
        if (!self || !IsAlive())
            return;
        bool handled = false;
        // Receivers are collected before any is called, since a handler may add or remove
        // components while the list would be walked.
        std::vector<Ref<Component>> receivers;
        for (auto& c : gameObject().components())
            if (c->IsAlive() && dynamic_cast<AnimationEventReceiver*>(c.get()))
                receivers.emplace_back(c.get());
        for (auto& r : receivers)
            if (Component* c = r.get())
                handled = dynamic_cast<AnimationEventReceiver*>(c)->OnAnimationEvent(e) || handled;
        if (!handled)
            Debug::LogError(Format("AnimationEvent '{0}' on state '{1}' of {2} has no receiver", e.functionName,
                                   e.stateName, name()));
    }
}

namespace {
float SampleTime(const AnimatorStateData& s, float time)
{
    if (s.length <= 0)
        return 0.0f;
    if (!s.loop)
        return std::clamp(time, 0.0f, s.length);
    // A looping state of length 2 at 5 seconds samples at 1. The unwrapped time is kept in Playing
    // because Advance and exit times need it.
    float t = std::fmod(time, s.length);
    return t < 0 ? t + s.length : t;
}

float Read(const Transform& t, AnimatedProperty p)
{
    switch (p) {
    case AnimatedProperty::LocalScale:
    // Uniform scale is read back from x alone, while Write sets all three axes.
    case AnimatedProperty::LocalScaleX:
        return t.localScale().x;
    case AnimatedProperty::LocalScaleY:
        return t.localScale().y;
    case AnimatedProperty::LocalScaleZ:
        return t.localScale().z;
    case AnimatedProperty::LocalPositionX:
        return t.localPosition().x;
    case AnimatedProperty::LocalPositionY:
        return t.localPosition().y;
    case AnimatedProperty::LocalPositionZ:
        return t.localPosition().z;
    case AnimatedProperty::LocalEulerX:
        return t.localEulerAngles().x;
    case AnimatedProperty::LocalEulerY:
        return t.localEulerAngles().y;
    case AnimatedProperty::LocalEulerZ:
        return t.localEulerAngles().z;
    }
    return 0.0f;
}

void Write(Transform& t, AnimatedProperty p, float v)
{
    switch (p) {
    case AnimatedProperty::LocalScale:
        t.SetLocalScale(glm::vec3(v));
        return;
    case AnimatedProperty::LocalScaleX:
    case AnimatedProperty::LocalScaleY:
    case AnimatedProperty::LocalScaleZ: {
        glm::vec3 s = t.localScale();
        // The distance from the X member is the vector index, 2 for Z, so the X, Y and Z members
        // must stay consecutive in the enum. Position and rotation below rely on the same.
        s[static_cast<int>(p) - static_cast<int>(AnimatedProperty::LocalScaleX)] = v;
        t.SetLocalScale(s);
        return;
    }
    case AnimatedProperty::LocalPositionX:
    case AnimatedProperty::LocalPositionY:
    case AnimatedProperty::LocalPositionZ: {
        glm::vec3 s = t.localPosition();
        s[static_cast<int>(p) - static_cast<int>(AnimatedProperty::LocalPositionX)] = v;
        t.SetLocalPosition(s);
        return;
    }
    case AnimatedProperty::LocalEulerX:
    case AnimatedProperty::LocalEulerY:
    case AnimatedProperty::LocalEulerZ: {
        glm::vec3 s = t.localEulerAngles();
        s[static_cast<int>(p) - static_cast<int>(AnimatedProperty::LocalEulerX)] = v;
        t.SetLocalEulerAngles(s);
        return;
    }
    }
}
} // namespace

// The current state writes at full weight first, then the next state mixes over what the transform
// now holds. If they give 10 and 20 and the blend is a quarter done, the result is 10 + (20 - 10)
// * 0.25 = 12.5. Reversing the two calls would wipe out the blend. A path that finds no transform
// is skipped.
void Animator::ApplyCurves()
{
    auto apply = [this](const Playing& p, float weight) {
        if (!p.state)
            return;
        for (auto& b : p.state->curves) {
            Transform* t = b.path.empty() ? &transform() : transform().Find(b.path);
            if (!t)
                continue;
            float v = b.curve.Evaluate(SampleTime(*p.state, p.time));
            if (weight < 1.0f)
                v = Read(*t, b.property) + (v - Read(*t, b.property)) * weight;
            Write(*t, b.property, v);
        }
    };
    apply(current_, 1.0f);
    if (inTransition_ && transitionLength_ > 0)
        apply(next_, std::clamp(transitionTime_ / transitionLength_, 0.0f, 1.0f));
}

void Animator::Step(float dt)
{
    if (!controller_)
        return;
    dt *= speed_;
    // Requests apply in call order, so a CrossFade queued after a Play blends out of the state
    // just played.
    for (auto& r : requests_)
        if (const AnimatorStateData* s = controller_->FindState(r.state))
            Enter(s, r.normalizedTime, r.blend);
    requests_.clear();
    if (!current_.state)
        return;

    std::vector<AnimationEvent> fired;
    Advance(current_, dt, fired);
    if (inTransition_) {
        Advance(next_, dt, fired);
        transitionTime_ += dt;
        // The small tolerance absorbs rounding in the summed time. The next state moves over with
        // its time and its cleared fresh flag, so it carries on without firing its opening events
        // again.
        if (transitionTime_ >= transitionLength_ - 1e-6f) {
            current_ = next_;
            next_ = Playing{};
            inTransition_ = false;
        }
    }
    // Before a transition out, so a state that ends on this step leaves its last keys.
    ApplyCurves();
    if (!inTransition_) {
        const AnimatorStateData* s = current_.state;
        // Not wrapped, so an exit time of 1 on a looping state is reached after the first pass and
        // stays reached.
        float nt = s->length > 0 ? current_.time / s->length : 1.0f;
        // List order is priority: the first transition that passes is taken and the rest are not
        // looked at.
        for (auto& t : controller_->transitions) {
            bool fromHere = t.from.empty() ? (t.canTransitionToSelf || t.to != s->name) : t.from == s->name;
            if (!fromHere)
                continue;
            if (t.hasExitTime) {
                if (nt + 1e-6f < t.exitTime)
                    continue;
            }
            if (!Conditions(t))
                continue;
            // Triggers are used up only after every condition has passed, so a transition that
            // fails leaves them raised for others.
            for (auto& c : t.conditions)
                if (auto it = params_.find(c.parameter);
                    it != params_.end() && it->second.type == AnimatorControllerParameterType::Trigger)
                    it->second.b = false;
            Enter(controller_->FindState(t.to), 0.0f, t.duration);
            break;
        }
    }
    // Last, because a handler may replace the controller or destroy this animator, and nothing
    // after this touches either.
    Deliver(fired);
}

} // namespace Engine
