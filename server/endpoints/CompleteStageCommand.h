#pragma once
// Reports a won story stage; answers with its prizes.
#include <string>
#include <vector>

#include "server/endpoints/IdPutCommand.h"

namespace Game::Api::Commands {

class CompleteStageCommand : public IdEffectsCommand
{
public:
    explicit CompleteStageCommand(std::string stageId) : stageId(std::move(stageId)) {}
    std::string ToString() const override { return "CompleteStageCommand"; }
    // An unknown stage is refused with NotAllowed.
    ValidationPtr Validate() override;
    void PreProcess() override;

protected:
    std::string Path() const override { return "users/{userId}/stages/{0}/complete?access_token={accessToken}"; }
    std::vector<std::string> Args() const override { return {stageId}; }
    std::string stageId;
};

} // namespace Game::Api::Commands
