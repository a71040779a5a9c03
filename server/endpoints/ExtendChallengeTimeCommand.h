/*
 * Ties an optional time extension to its price: the cost is compared with the player's gems, then
 * deducted locally, while the request itself names neither cost nor duration.
 */
#pragma once
// Buys extra time in a random challenge with gems.
#include <memory>
#include <optional>
#include <string>

#include "player/challenges/TimeExtension.h"
#include "server/commands/Command.h"

namespace Game::Api::Commands {

class ExtendChallengeTimeCommand : public CommandVoid
{
public:
    explicit ExtendChallengeTimeCommand(std::optional<Logic::Gameplay::GameRules::TimeExtension> extension)
        : extension(std::move(extension))
    {}
    std::string ToString() const override { return "ExtendChallengeTimeCommand"; }
    bool WaitForResponse() const override { return false; }
    ValidationPtr Validate() override;
    void PreProcess() override;
    std::shared_ptr<Utils::Http::IHttpRequest> CreateRequest() override;

private:
    // Empty means there is nothing to buy, which Validate refuses; PreProcess reads the cost
    // without testing again.
    std::optional<Logic::Gameplay::GameRules::TimeExtension> extension;
};

} // namespace Game::Api::Commands
