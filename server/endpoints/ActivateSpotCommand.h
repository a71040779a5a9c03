/*
 * Describes the spot purchase request; the id given at construction fills {0} in the path and
 * finds the spot in the local map.
 */
#pragma once
// Buys a spot of the map with coins.
#include <string>
#include <vector>

#include "server/endpoints/IdPutCommand.h"

namespace Game::Api::Commands {

class ActivateSpotCommand : public IdCommandVoid
{
public:
    explicit ActivateSpotCommand(std::string spotId) : spotId(std::move(spotId)) {}
    std::string ToString() const override { return "ActivateSpotCommand"; }
    bool WaitForResponse() const override { return false; }
    ValidationPtr Validate() override;
    // Activates and charges together, so it must run once, after a passing Validate().
    void PreProcess() override;

protected:
    std::string Path() const override { return "users/{userId}/spots/{0}/activate?access_token={accessToken}"; }
    std::vector<std::string> Args() const override { return {spotId}; }
    std::string spotId;
};

} // namespace Game::Api::Commands
