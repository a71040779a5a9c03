#pragma once
// Places a model of the inventory on a spot of the map.
#include <string>
#include <vector>

#include "server/endpoints/IdPutCommand.h"

namespace Game::Api::Commands {

class PlaceModelCommand : public IdEffectsCommand
{
public:
    PlaceModelCommand(std::string modelId, std::string spotId) : modelId(std::move(modelId)), spotId(std::move(spotId))
    {}
    std::string ToString() const override { return "PlaceModelCommand"; }
    // An unknown spot, or a model the inventory holds no unit of, is refused with NotAllowed.
    ValidationPtr Validate() override;
    void PreProcess() override;

protected:
    std::string Path() const override { return "users/{userId}/inventory/{0}/place/{1}?access_token={accessToken}"; }
    std::vector<std::string> Args() const override { return {modelId, spotId}; }
    std::string modelId;
    std::string spotId;
};

} // namespace Game::Api::Commands
