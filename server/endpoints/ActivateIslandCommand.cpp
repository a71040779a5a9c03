/*
 * Checks an island and activates it locally; the first failing test, in the order unknown, state,
 * lock, decides the cause.
 */
#include "server/endpoints/ActivateIslandCommand.h"

#include "player/model/Island.h"

namespace Game::Api::Commands {

ValidationPtr ActivateIslandCommand::Validate()
{
    auto island = playerFacade.GetMapIsland(islandId);
    if (!island)
        return Reject(RejectCause::NotAllowed);
    if (island->State != PlayerData::IslandState::Deactivated)
        return Reject(RejectCause::InvalidState);
    if (island->IsLocked())
        return Reject(RejectCause::IslandLocked);
    return Validation::Ok();
}

void ActivateIslandCommand::PreProcess()
{
    // Relies on Validate() having found the island, as the lookup is not checked again.
    playerFacade.GetMapIsland(islandId)->Activate();
}

} // namespace Game::Api::Commands
