/*
 * Answers each query by calling the installed look-up afresh, so no state pointer is cached here.
 */
#include "game/contracts/GameFlow.h"

namespace Game::Logic {

namespace {
GameFlowLookup& Installed()
{
    static GameFlowLookup lookup;
    return lookup;
}
} // namespace

ILoadingState* GameFlow::Loading()
{
    return Installed().loading ? Installed().loading() : nullptr;
}

IMainState* GameFlow::Main()
{
    return Installed().main ? Installed().main() : nullptr;
}

IGamePlayState* GameFlow::GamePlay()
{
    return Installed().gamePlay ? Installed().gamePlay() : nullptr;
}

void GameFlow::Install(GameFlowLookup lookup)
{
    // Replaces all three functions together; one left empty makes its query return null.
    Installed() = std::move(lookup);
}

} // namespace Game::Logic
