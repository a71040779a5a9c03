/*
 * Passes blueprint preloads to the function held by BlueprintPreloader() and random challenge
 * requests to the commands manager, dropping a call whose target is absent.
 */
#include "server/commands/ServerPlayerServices.h"

#include "engine/log/Debug.h"
#include "server/commands/CommandsManager.h"
#include "server/commands/IBlueprintPreloader.h"

namespace Game::Api::Commands {

void ServerPlayerServices::PreloadBlueprint(const std::string& blueprintId, int blueprintVersion)
{
    if (auto& preloader = BlueprintPreloader())
        preloader(blueprintId, blueprintVersion);
}

void ServerPlayerServices::GetRandomChallenge(ChallengeCallback onReceived)
{
    auto* commands = CommandsManager::Instance();
    // onReceived is not called in this case, so a caller must not depend on it to continue.
    if (!commands)
        return;
    commands->GetRandomChallenge([onReceived](const ChallengePtr& challenge) {
        if (onReceived)
            onReceived(challenge);
    });
}

} // namespace Game::Api::Commands
