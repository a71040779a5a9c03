#pragma once
// Installs the shop and analytics where the game asks for them: the game flow's product list and store,
// the server client's analytics sink, the player's user properties.
#include <memory>
#include <string>
#include <vector>

#include "game/flow/FlowServices.h"

namespace Game::Services {

class ShopFlowServices : public Logic::IFlowServices
{
public:
    // The shop's product ids, coin packs first.
    std::shared_ptr<Utils::AsyncResult<std::vector<std::string>>> GetProducts() override;
    std::string Market() const override;
    std::string StorePage() const override;
};

class ServicesWiring
{
public:
    // The device store is the simulated one when the developer property "fakeStore" is true (read when the
    // shop first lists its products); safe to call again.
    static void Install();
};

} // namespace Game::Services
