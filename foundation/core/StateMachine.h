#pragma once
// Finite-state machines: a table from state value to the state's logic.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "foundation/core/SceneBehaviourSingleton.h"

namespace Corvane::Utils {

// The text of a state for messages: EnumName(state) found by argument-dependent lookup, else its number.
template <typename TState> std::string StateText(TState state)
{
    if constexpr (requires { EnumName(state); })
        return std::string(EnumName(state));
    else
        return std::to_string(static_cast<long long>(state));
}

template <typename TState, typename TStateLogic> class StateMachineInterface
{
public:
    virtual ~StateMachineInterface() = default;
    virtual TState State() const = 0;
    virtual TStateLogic* StateLogic() const = 0;
    virtual float StateTime() const = 0;
    virtual void SwitchToState(TState newState) = 0;
};

template <typename TState, typename TStateLogic> class StateLogic
{
public:
    virtual ~StateLogic() = default;

    void Setup(StateMachineInterface<TState, TStateLogic>* machine) { stateMachine = machine; }
    void EnterState()
    {
        stateTime = 0;
        stateUpdatesCount = 0;
        OnEnterState();
    }
    void ExitState() { OnExitState(); }
    void Update(float deltaTime)
    {
        stateTime += deltaTime;
        stateUpdatesCount += 1;
        OnUpdateState();
    }
    float StateTime() const { return stateTime; }

    virtual void OnEnterState() {}
    virtual void OnExitState() {}
    virtual void OnUpdateState() {}

    StateMachineInterface<TState, TStateLogic>* stateMachine = nullptr;
    float stateTime = 0;
    int stateUpdatesCount = 0;
};

// The state table and switching shared by the component machine and the plain one.
template <typename TState, typename TStateLogic>
class StateMachineBase : public StateMachineInterface<TState, TStateLogic>
{
public:
    // OnInit, OnSetupStates, then the first state is entered.
    void Init(TState firstState)
    {
        OnInit();
        OnSetupStates();
        SwitchToState(firstState);
    }
    // A state added twice is a programming error and throws.
    template <typename T> void AddState(TState s)
    {
        if (stateLogics_.count(s))
            throw std::invalid_argument("An item with the same key has already been added. Key: " + StateText(s));
        auto logic = std::make_unique<T>();
        logic->Setup(this);
        stateLogics_.emplace(s, std::move(logic));
    }

    TState State() const override { return state_; }
    TStateLogic* StateLogic() const override { return stateLogic_; }
    float StateTime() const override { return stateLogic_ ? stateLogic_->StateTime() : 0.0f; }
    // Exits the current logic, then enters the new state's; the current state is re-entered too.
    void SwitchToState(TState newState) override
    {
        if (stateLogic_) {
            TStateLogic* old = stateLogic_;
            old->ExitState();
            stateLogic_ = nullptr;
        }
        state_ = newState;
        auto it = stateLogics_.find(newState);
        if (it != stateLogics_.end()) {
            stateLogic_ = it->second.get();
            stateLogic_->EnterState();
        } else {
            Engine::Debug::LogError("Missing GameStateLogic for state " + StateText(newState));
        }
    }

    virtual void OnInit() {}
    virtual void OnSetupStates() = 0;

protected:
    void UpdateState(float deltaTime)
    {
        if (stateLogic_)
            stateLogic_->Update(deltaTime);
    }

private:
    TState state_{};
    TStateLogic* stateLogic_ = nullptr;
    std::map<TState, std::unique_ptr<TStateLogic>> stateLogics_;
};

template <typename TStateMachine, typename TState, typename TStateLogic>
class StateMachineSceneBehaviourSingleton : public SceneBehaviourSingleton<TStateMachine>,
                                            public StateMachineBase<TState, TStateLogic>
{
public:
    void Initialize() override { this->Init(GetDefaultState()); }
    virtual TState GetDefaultState() = 0;
    // Every frame, the current logic runs with the unscaled frame time.
    void Update() override { this->UpdateState(Engine::Time::unscaledDeltaTime()); }
};

// The plain twin, updated by its owner.
template <typename TState, typename TStateLogic> class StateMachine : public StateMachineBase<TState, TStateLogic>
{
public:
    void Update(float deltaTime) { this->UpdateState(deltaTime); }
};

} // namespace Corvane::Utils
