#pragma once
// The base of the three state logics, and the records handed to a state when switching to it.
#include <memory>

#include "foundation/core/StateMachine.h"
#include "game/contracts/GameState.h"
#include "game/contracts/GameStateParameter.h"

namespace Game::Logic {

class GameStateLogic : public Corvane::Utils::StateLogic<GameState, GameStateLogic>
{
public:
    // Changes whenever a visit of this state ends; routines started by a visit compare it to know
    // whether their visit is still on.
    int Visit() const { return visit; }
    bool IsVisit(int value) const { return visit == value && active; }

private:
    friend class GameLogic;
    int visit = 0;
    bool active = false;
};

} // namespace Game::Logic
