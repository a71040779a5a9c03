#pragma once
// Sells one unit of a model of the inventory for coins.
#include <string>
#include <vector>

#include "server/endpoints/IdPutCommand.h"

namespace Game::Api::Commands {

class SellModelCommand : public IdCommandVoid
{
public:
    explicit SellModelCommand(std::string modelId) : modelId(std::move(modelId)) {}
    std::string ToString() const override { return "SellModelCommand"; }
    bool WaitForResponse() const override { return false; }
    // A model the inventory holds no unit of, or one without a sell price, is refused with NotAllowed.
    ValidationPtr Validate() override;
    void PreProcess() override;

protected:
    std::string Path() const override { return "users/{userId}/inventory/{0}/sell?access_token={accessToken}"; }
    std::vector<std::string> Args() const override { return {modelId}; }
    std::string modelId;
};

} // namespace Game::Api::Commands
