#include "server/endpoints/SellModelCommand.h"

namespace Game::Api::Commands {

ValidationPtr SellModelCommand::Validate()
{
    auto item = playerFacade.GetItemByModelId(modelId);
    if (!item || item->Quantity() <= 0 || !playerFacade.GetItemSellPrice(item->Rarity()))
        return Reject(RejectCause::NotAllowed);
    return Validation::Ok();
}

void SellModelCommand::PreProcess()
{
    // The item is looked up before its unit is removed; the price follows its rarity.
    auto item = playerFacade.GetItemByModelId(modelId);
    playerFacade.RemoveItem(item);
    playerFacade.UpdateCoins(playerFacade.GetItemSellPrice(item->Rarity()).value_or(0));
}

} // namespace Game::Api::Commands
