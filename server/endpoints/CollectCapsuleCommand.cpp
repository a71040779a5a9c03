/*
 * Collects a capsule locally once Validate has found it; PreProcess looks it up again and
 * dereferences the result unchecked.
 */
#include "server/endpoints/CollectCapsuleCommand.h"

#include "player/model/CapsuleSlot.h"

namespace Game::Api::Commands {

ValidationPtr CollectCapsuleCommand::Validate()
{
    return playerFacade.GetCapsule(capsuleId) ? Validation::Ok() : Reject(RejectCause::NotAllowed);
}

void CollectCapsuleCommand::PreProcess()
{
    playerFacade.GetCapsule(capsuleId)->Collect();
}

} // namespace Game::Api::Commands
