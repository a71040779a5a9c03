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
template <typename TState>
std::string StateText(TState state)
{
    if constexpr (requires { EnumName(state); })
        return std::string(EnumName(state));
    else
        return std::to_string(static_cast<long long>(state));
}

template <typename TState, typename TStateLogic>
class StateMachineInterface
{
public:
    virtual ~StateMachineInterface() = default;
    virtual TState State() const = 0;
    virtual TStateLogic* StateLogic() const = 0;
    virtual float StateTime() const = 0;
    virtual void SwitchToState(TState newState) = 0;
};

template <typename TState, typename TStateLogic>
class StateLogic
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

namespace detail {
// The switching shared by the component machine and the plain one.
template <typename TState, typename TStateLogic>
struct StateTable
{
    TState state{};
    TStateLogic* stateLogic = nullptr;
    std::map<TState, std::unique_ptr<TStateLogic>> stateLogics;

    void Switch(TState newState)
    {
        if (stateLogic) {
            TStateLogic* old = stateLogic;
            old->ExitState();
            stateLogic = nullptr;
        }
        state = newState;
        auto it = stateLogics.find(newState);
        if (it != stateLogics.end()) {
            stateLogic = it->second.get();
            stateLogic->EnterState();
        } else {
            Engine::Debug::LogError("Missing GameStateLogic for state " + StateText(newState));
        }
    }
    template <typename T>
    void Add(TState s, StateMachineInterface<TState, TStateLogic>* machine)
    {
        if (stateLogics.count(s))
            throw std::invalid_argument("An item with the same key has already been added. Key: " + StateText(s));
        auto logic = std::make_unique<T>();
        logic->Setup(machine);
        stateLogics.emplace(s, std::move(logic));
    }
};
} // namespace detail

template <typename TStateMachine, typename TState, typename TStateLogic>
class StateMachineSceneBehaviourSingleton : public SceneBehaviourSingleton<TStateMachine>,
                                            public StateMachineInterface<TState, TStateLogic>
{
public:
    void Initialize() override { Init(GetDefaultState()); }

    void Init(TState firstState)
    {
        OnInit();
        OnSetupStates();
        SwitchToState(firstState);
    }
    template <typename T>
    void AddState(TState s)
    {
        table_.template Add<T>(s, this);
    }

    TState State() const override { return table_.state; }
    TStateLogic* StateLogic() const override { return table_.stateLogic; }
    float StateTime() const override { return table_.stateLogic ? table_.stateLogic->StateTime() : 0.0f; }
    void SwitchToState(TState newState) override { table_.Switch(newState); }

    virtual TState GetDefaultState() = 0;
    virtual void OnInit() {}
    virtual void OnSetupStates() = 0;

    void Update() override
    {
        if (table_.stateLogic)
            table_.stateLogic->Update(Engine::Time::unscaledDeltaTime());
    }

private:
    detail::StateTable<TState, TStateLogic> table_;
};

// The plain twin, updated by its owner.
template <typename TState, typename TStateLogic>
class StateMachine : public StateMachineInterface<TState, TStateLogic>
{
public:
    void Init(TState firstState)
    {
        OnInit();
        OnSetupStates();
        SwitchToState(firstState);
    }
    template <typename T>
    void AddState(TState s)
    {
        table_.template Add<T>(s, this);
    }
    TState State() const override { return table_.state; }
    TStateLogic* StateLogic() const override { return table_.stateLogic; }
    float StateTime() const override { return table_.stateLogic ? table_.stateLogic->StateTime() : 0.0f; }
    void SwitchToState(TState newState) override { table_.Switch(newState); }
    void Update(float deltaTime)
    {
        if (table_.stateLogic)
            table_.stateLogic->Update(deltaTime);
    }
    virtual void OnInit() {}
    virtual void OnSetupStates() = 0;

private:
    detail::StateTable<TState, TStateLogic> table_;
};

} // namespace Corvane::Utils
