/*
 * Takes a model's item from the inventory and puts it on a map spot in the local player model,
 * after a check that both can be found.
 */
#include "server/endpoints/PlaceModelCommand.h"

#include "player/model/Spot.h"

namespace Game::Api::Commands {

ValidationPtr PlaceModelCommand::Validate()
{
    auto item = playerFacade.GetItemByModelId(modelId);
    if (!item || item->Quantity() <= 0 || !playerFacade.GetMapSpot(spotId))
        return Reject(RejectCause::NotAllowed);
    return Validation::Ok();
}

// Relies on Validate having passed: item and spot are used here without a null check.
void PlaceModelCommand::PreProcess()
{
    auto item = playerFacade.GetItemByModelId(modelId);
    playerFacade.RemoveItem(item);
    playerFacade.GetMapSpot(spotId)->PlaceItem(item);
}

} // namespace Game::Api::Commands
