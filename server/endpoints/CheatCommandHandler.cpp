/*
 * Refuses a development command with NotAllowed when the profile check matches "Prod", and answers
 * Ok under other profiles.
 */
#include "server/endpoints/CheatCommandHandler.h"

#include "foundation/core/EnvironmentUtils.h"

namespace Game::Api::Cheats {

ValidationPtr ValidateCheatProfile()
{
    if (Utils::EnvironmentUtils::CheckProfiles({"Prod"}))
        return Commands::Reject(Commands::RejectCause::NotAllowed);
    return Commands::Validation::Ok();
}

} // namespace Game::Api::Cheats
