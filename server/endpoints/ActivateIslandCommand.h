/*
 * Describes the island activation request, whose check and local change look the island up by the
 * id that also fills the path.
 */
#pragma once
// Activates an island of the map.
#include <string>
#include <vector>

#include "server/endpoints/IdPutCommand.h"

namespace Game::Api::Commands {

class ActivateIslandCommand : public IdCommandVoid
{
public:
    explicit ActivateIslandCommand(std::string islandId) : islandId(std::move(islandId)) {}
    std::string ToString() const override { return "ActivateIslandCommand"; }
    bool WaitForResponse() const override { return false; }
    // Accepts only a known, deactivated and unlocked island; unlike spots and stages, no coins are
    // involved.
    ValidationPtr Validate() override;
    void PreProcess() override;

protected:
    std::string Path() const override { return "users/{userId}/islands/{0}/activate?access_token={accessToken}"; }
    std::vector<std::string> Args() const override { return {islandId}; }
    std::string islandId;
};

} // namespace Game::Api::Commands
