#pragma once
// Plays an animator controller: one layer of states, parameters, transitions and timed events.
//
// The animator steps once a frame after Update (scaled time, or unscaled). Play and CrossFade take
// effect at that step. An event fires on the step whose time range reaches its time: (t0, t1], and
// [0, t1] on a state's first step. A looping state fires its events again each loop; a state that does
// not loop holds at its end and fires events at its length once. A state's curves set the properties they
// bind on each step it plays; what a state leaves is kept when the next state has no curve for it.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"

namespace Engine {

struct AnimatorStateInfo
{
    std::string name;
    float length = 0;
    // Loops completed plus the share of the current one (not wrapped).
    float normalizedTime = 0;
    bool loop = false;
    float speed = 1;
    // The state's name or "Base Layer." + name.
    bool IsName(const std::string& n) const { return !name.empty() && (n == name || n == "Base Layer." + name); }
};

enum class AnimatorUpdateMode
{
    Normal,
    UnscaledTime,
};

class Animator : public Behaviour
{
public:
    Animator();
    ~Animator() override;

    const std::shared_ptr<AnimatorController>& runtimeAnimatorController() const { return controller_; }
    // Starts over in the default state with the parameters' defaults.
    void SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller);
    bool applyRootMotion() const { return applyRootMotion_; }
    void SetApplyRootMotion(bool apply) { applyRootMotion_ = apply; }
    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s; }
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }

    // Unknown states are refused with a warning.
    void Play(const std::string& stateName, int layer = -1, float normalizedTime = 0.0f);
    // Blends into the state over a share of the current state's length.
    void CrossFade(const std::string& stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = 0.0f);
    bool HasState(int layer, const std::string& stateName) const;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;

    // Moves the animator on by dt seconds now (the engine calls it once a frame).
    void Step(float dt);

private:
    struct Playing
    {
        const AnimatorStateData* state = nullptr;
        float time = 0; // seconds into the state, not wrapped
        bool fresh = true;
    };
    struct Param
    {
        AnimatorControllerParameterType type;
        float f = 0;
        int i = 0;
        bool b = false;
    };
    void Advance(Playing& p, float dt, std::vector<AnimationEvent>& fired);
    bool Conditions(const AnimatorStateTransition& t) const;
    void Enter(const AnimatorStateData* state, float normalizedTime, float blend);
    void Deliver(const std::vector<AnimationEvent>& fired);
    // Moves what the playing states' curves bind; while blending, the next state's values are mixed in.
    void ApplyCurves();
    Param* FindParam(const std::string& name, AnimatorControllerParameterType type, const char* op);
    const Param* FindParam(const std::string& name) const;

    std::shared_ptr<AnimatorController> controller_;
    std::unordered_map<std::string, Param> params_;
    Playing current_;
    Playing next_;
    bool inTransition_ = false;
    float transitionLength_ = 0; // seconds
    float transitionTime_ = 0;
    struct Request
    {
        std::string state;
        float normalizedTime = 0;
        float blend = 0;
    };
    std::vector<Request> requests_;
    bool applyRootMotion_ = false;
    float speed_ = 1;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    std::size_t index_ = 0;
    friend class AnimatorSystem;
    template <typename> friend class IndexedList;
};

} // namespace Engine
