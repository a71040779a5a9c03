#include "server/endpoints/ActivateCapsuleCommand.h"

#include "player/model/CapsuleSlot.h"
#include "player/model/PlayerCapsules.h"

namespace Game::Api::Commands {

using PlayerData::CapsuleSlotStatus;

ValidationPtr ActivateCapsuleCommand::Validate()
{
    auto capsule = playerFacade.GetCapsule(capsuleId);
    if (!capsule)
        return Reject(RejectCause::NotAllowed);
    if (capsule->Status() != CapsuleSlotStatus::INACTIVE)
        return Reject(RejectCause::InvalidCapsuleState);
    // One capsule opens at a time; the server reads the others' clocks at this command's time.
    for (const auto& [slotId, other] : playerFacade.GetCapsules())
        if (other != capsule && PlayerData::PlayerCapsules::IsOpening(*other, executionTime))
            return Reject(RejectCause::InvalidCapsuleState);
    return Validation::Ok();
}

void ActivateCapsuleCommand::PreProcess()
{
    playerFacade.GetCapsule(capsuleId)->Activate(executionTime);
}

} // namespace Game::Api::Commands
