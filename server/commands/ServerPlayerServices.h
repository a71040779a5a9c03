#pragma once
// The player model's calls into the server client (random challenges, blueprint preloads);
// analytics and triggers go to the functions the program sets, or do nothing.
#include <functional>
#include <string>

#include "player/model/IPlayerServices.h"

namespace Game::Api::Commands {

class ServerPlayerServices : public PlayerData::IPlayerServices
{
public:
    void SetInitialUserProperties() override
    {
        if (onInitialUserProperties)
            onInitialUserProperties();
    }
    void CheckTriggers() override
    {
        if (onCheckTriggers)
            onCheckTriggers();
    }
    // Asks the blueprints manager when one is running; nothing otherwise.
    void PreloadBlueprint(const std::string& blueprintId, int blueprintVersion) override;
    void GetRandomChallenge(ChallengeCallback onReceived) override;

    std::function<void()> onInitialUserProperties;
    std::function<void()> onCheckTriggers;
};

} // namespace Game::Api::Commands
