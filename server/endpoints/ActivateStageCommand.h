#pragma once
// Buys a stage of the map with coins.
#include <string>
#include <vector>

#include "server/endpoints/IdPutCommand.h"

namespace Game::Api::Commands {

class ActivateStageCommand : public IdCommandVoid
{
public:
    explicit ActivateStageCommand(std::string stageId) : stageId(std::move(stageId)) {}
    std::string ToString() const override { return "ActivateStageCommand"; }
    bool WaitForResponse() const override { return false; }
    // Refuses an unknown, already active, locked or unaffordable stage.
    ValidationPtr Validate() override;
    void PreProcess() override;
    virtual bool ValidatePayment(const PlayerData::Stage& stage) const;

protected:
    std::string Path() const override { return "users/{userId}/stages/{0}/activate?access_token={accessToken}"; }
    std::vector<std::string> Args() const override { return {stageId}; }
    std::string stageId;
};

} // namespace Game::Api::Commands
