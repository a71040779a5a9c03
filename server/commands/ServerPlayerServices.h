#pragma once
// The player model's calls into the server client (random challenges, blueprint preloads);
// the other services go to the functions the program sets, or do nothing.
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
    void SetSessionFlag(const std::string& name, bool value) override
    {
        if (onSessionFlag)
            onSessionFlag(name, value);
    }
    // Asks the blueprints manager when one is running; nothing otherwise.
    void PreloadBlueprint(const std::string& blueprintId, int blueprintVersion) override;
    void GetRandomChallenge(ChallengeCallback onReceived) override;

    std::function<void()> onInitialUserProperties;
    std::function<void()> onCheckTriggers;
    std::function<void(const std::string&, bool)> onSessionFlag;
};

} // namespace Game::Api::Commands
