#pragma once
// What the player model asks of the subsystems above it. The program installs
// one implementation on the player; without one these calls do nothing.
#include <functional>
#include <memory>
#include <string>

namespace Game::GameData {
class ChallengeDefinition;
}

namespace Game::PlayerData {

class IPlayerServices
{
public:
    using ChallengeCallback = std::function<void(std::shared_ptr<GameData::ChallengeDefinition>)>;

    virtual ~IPlayerServices() = default;
    // Analytics: send the user properties of the freshly filled model and follow its events.
    virtual void SetInitialUserProperties() = 0;
    // Task triggers manager: look at the trigger conditions again (after a level-up).
    virtual void CheckTriggers() = 0;
    // Blueprints manager: fetch and cache a blueprint ahead of need; the result is not awaited.
    virtual void PreloadBlueprint(const std::string& blueprintId, int blueprintVersion) = 0;
    // Commands manager: ask the server for the next random challenge; onReceived runs on success.
    virtual void GetRandomChallenge(ChallengeCallback onReceived) = 0;
};

} // namespace Game::PlayerData
