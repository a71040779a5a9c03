/*
 * Completes a stage locally once Validate has found it; PreProcess looks it up again and
 * dereferences the result unchecked.
 */
#include "server/endpoints/CompleteStageCommand.h"

#include "player/model/Stage.h"

namespace Game::Api::Commands {

ValidationPtr CompleteStageCommand::Validate()
{
    return playerFacade.GetMapStage(stageId) ? Validation::Ok() : Reject(RejectCause::NotAllowed);
}

void CompleteStageCommand::PreProcess()
{
    playerFacade.GetMapStage(stageId)->Complete();
}

} // namespace Game::Api::Commands
