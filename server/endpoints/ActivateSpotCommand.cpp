/*
 * Checks that a spot can be bought, then activates it and takes its price from the local coins.
 */
#include "server/endpoints/ActivateSpotCommand.h"

#include "player/model/Spot.h"

namespace Game::Api::Commands {

ValidationPtr ActivateSpotCommand::Validate()
{
    auto spot = playerFacade.GetMapSpot(spotId);
    if (!spot)
        return Reject(RejectCause::NotAllowed);
    if (spot->State != PlayerData::SpotState::Deactivated)
        return Reject(RejectCause::InvalidState);
    if (spot->IsLocked())
        return Reject(RejectCause::SpotLocked);
    // An exact match is enough: with 100 coins a spot costing 100 passes, and PreProcess() leaves
    // 0.
    if (playerFacade.GetSoftCoins() < spot->ActivationCost)
        return Reject(RejectCause::NotEnoughCoins);
    return Validation::Ok();
}

void ActivateSpotCommand::PreProcess()
{
    auto spot = playerFacade.GetMapSpot(spotId);
    spot->Activate();
    // UpdateCoins() is given a change, not a new balance, hence the minus sign.
    playerFacade.UpdateCoins(-spot->ActivationCost);
}

} // namespace Game::Api::Commands
