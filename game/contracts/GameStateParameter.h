#pragma once
// The records handed to a state when switching to it, and the states that take them.
#include <memory>

namespace Game::Logic {

class IGameStateParameter
{
public:
    virtual ~IGameStateParameter() = default;
};

using GameStateParameterPtr = std::shared_ptr<IGameStateParameter>;

class IGameStateParametrizable
{
public:
    virtual ~IGameStateParametrizable() = default;
    virtual void SetGameStateParameters(GameStateParameterPtr parameters) = 0;
};

} // namespace Game::Logic
