/*
 * Checks that a stage can be bought, then activates it and charges its price to the local coins.
 */
#include "server/endpoints/ActivateStageCommand.h"

#include "player/model/Stage.h"

namespace Game::Api::Commands {

// Virtual and separate from Validate(), so a derived command can change the payment rule alone;
// PreProcess() would still charge ActivationCost.
bool ActivateStageCommand::ValidatePayment(const PlayerData::Stage& stage) const
{
    return playerFacade.GetSoftCoins() >= stage.ActivationCost;
}

ValidationPtr ActivateStageCommand::Validate()
{
    auto stage = playerFacade.GetMapStage(stageId);
    if (!stage)
        return Reject(RejectCause::NotAllowed);
    // An active or completed stage is not bought again.
    if (stage->State != PlayerData::StageState::Deactivated)
        return Reject(RejectCause::InvalidState);
    if (stage->IsLocked())
        return Reject(RejectCause::StageLocked);
    // Comes last, so a locked stage is reported as locked even when the player is also short of
    // coins.
    if (!ValidatePayment(*stage))
        return Reject(RejectCause::NotEnoughCoins);
    return Validation::Ok();
}

void ActivateStageCommand::PreProcess()
{
    auto stage = playerFacade.GetMapStage(stageId);
    stage->Activate();
    playerFacade.UpdateCoins(-stage->ActivationCost);
}

} // namespace Game::Api::Commands
