#pragma once
// Installs the shop and analytics where the game asks for them: the game flow's product list and store,
// the server client's analytics sink, the player's user properties.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/contracts/FlowServices.h"

namespace Game::Shop {
class ShopProduct;
}

namespace Game::Services {

class ShopFlowServices : public Logic::IFlowServices
{
public:
    // The shop's product ids, coin packs first.
    std::shared_ptr<Utils::AsyncResult<std::vector<std::string>>> GetProducts() override;
    // The shop tab's lists; the products listed are the ones BuyProduct can buy.
    std::shared_ptr<Utils::AsyncResult<Logic::ShopProductList>> GetGemsProducts() override;
    std::shared_ptr<Utils::AsyncResult<Logic::ShopProductList>> GetCoinsProducts() override;
    std::shared_ptr<Utils::AsyncResult<bool>> BuyProduct(const Logic::ShopProductInfo& product) override;
    void SendBuyIntent(const Logic::ShopProductInfo& product) override;
    std::string Market() const override;
    std::string StorePage() const override;

private:
    std::shared_ptr<Utils::AsyncResult<Logic::ShopProductList>>
    Listed(const std::shared_ptr<Utils::AsyncResult<std::vector<std::shared_ptr<Shop::ShopProduct>>>>& source);

    std::shared_ptr<std::map<std::string, std::shared_ptr<Shop::ShopProduct>>> listed =
        std::make_shared<std::map<std::string, std::shared_ptr<Shop::ShopProduct>>>();
};

class ServicesWiring
{
public:
    // The device store is the simulated one when the developer property "fakeStore" is true (read when the
    // shop first lists its products); safe to call again.
    static void Install();
};

} // namespace Game::Services
