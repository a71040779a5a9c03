#include "server/endpoints/AccelerateCapsuleCommand.h"

#include "player/model/CapsuleSlot.h"
#include "player/model/PlayerCapsules.h"

namespace Game::Api::Commands {

std::optional<RejectCause> AccelerateCapsuleCommand::GetPlayerValidations(const PlayerData::CapsuleSlot& capsule) const
{
    return PlayerData::PlayerCapsules::ValidateCapsuleAcceleration(&capsule, playerFacade.GetHardCoins());
}

ValidationPtr AccelerateCapsuleCommand::Validate()
{
    auto capsule = playerFacade.GetCapsule(capsuleId);
    if (!capsule)
        return Reject(RejectCause::NotAllowed);
    auto cause = GetPlayerValidations(*capsule);
    if (cause == RejectCause::InvalidCapsuleState || cause == RejectCause::NotEnoughGems)
        return Reject(*cause);
    return Validation::Ok();
}

void AccelerateCapsuleCommand::PreProcess()
{
    playerFacade.GetCapsule(capsuleId)->Accelerate();
}

} // namespace Game::Api::Commands
