#include "server/endpoints/AccelerateCapsuleCommand.h"

#include "player/model/CapsuleSlot.h"
#include "player/model/PlayerCapsules.h"

namespace Game::Api::Commands {

std::optional<RejectCause> AccelerateCapsuleCommand::GetPlayerValidations(const PlayerData::CapsuleSlot& capsule) const
{
    // Priced at the execution time, as the server prices it, against the gems earlier commands left.
    return PlayerData::PlayerCapsules::ValidateCapsuleAcceleration(&capsule, playerFacade.GetSpendableGems(),
                                                                   executionTime);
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
    auto capsule = playerFacade.GetCapsule(capsuleId);
    // The gems come off through the answer's effects; until then later checks must not spend them.
    if (auto wallet = playerFacade.GetWallet())
        reservation = wallet->ReserveGems(PlayerData::PlayerCapsules::CalculateCost(*capsule, executionTime));
    capsule->Accelerate();
}

void AccelerateCapsuleCommand::ProcessDirectives(const Json* response)
{
    reservation.reset();
    IdEffectsCommand::ProcessDirectives(response);
}

} // namespace Game::Api::Commands
