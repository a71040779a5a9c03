#pragma once
// The shop for the rest of the game: the product lists, buying one product at a time behind the wait
// blocker, the completion of purchases the store delivers on its own, and the bookkeeping after each.
#include <memory>
#include <string>

#include "services/shop/ShopStrategies.h"

namespace Game::Shop {

using Strategies::ProductList;
using Strategies::ProductPtr;
using TransactionPtr = std::shared_ptr<Transaction>;

class ShopService
{
public:
    explicit ShopService(std::shared_ptr<Strategies::IShopStrategy> strategy) : strategy(std::move(strategy)) {}

    Engine::EventToken AddPendingPurchase(Strategies::PendingPurchaseEvent::Handler handler)
    {
        return strategy->AddPendingPurchase(std::move(handler));
    }
    void RemovePendingPurchase(Engine::EventToken token) { strategy->RemovePendingPurchase(token); }
    Utils::AsyncResultPtr<ProductList> GetProducts();
    Utils::AsyncResultPtr<ProductPtr> GetProductById(const std::string& productId);
    Utils::AsyncResultPtr<TransactionPtr> Purchase(const ProductPtr& product) { return strategy->Purchase(product); }
    // Sends nothing for a transaction already marked as claimed.
    Utils::AsyncResultPtr<bool> Claim(const Transaction& transaction);
    void Confirm(const Transaction& transaction) { strategy->Confirm(transaction); }
    Strategies::IShopStrategy& Strategy() { return *strategy; }

private:
    std::shared_ptr<Strategies::IShopStrategy> strategy;
};

class ShopFacade
{
public:
    static ShopFacade& Instance();
    ShopFacade();
    explicit ShopFacade(std::shared_ptr<Strategies::IShopStrategy> strategy);
    ~ShopFacade();

    // Coin packs first, then gem packs; fetched once per process unless it failed.
    Utils::AsyncResultPtr<ProductList> GetProducts();
    Utils::AsyncResultPtr<ProductList> GetGemsProducts();
    Utils::AsyncResultPtr<ProductList> GetCoinsProducts();
    Utils::AsyncResultPtr<ProductPtr> GetProductById(const std::string& productId);
    // True once paid, granted by the server and confirmed to the store.
    Utils::AsyncResultPtr<bool> Buy(const ProductPtr& product);

    void OnPendingPurchase(const PendingPurchaseEventArgs& args);
    void RegisterPurchase(const Transaction& transaction, const ShopProduct& product);
    void CountPurchase(const ShopProduct& product);
    void TrackRevenue(const Transaction& transaction, const ShopProduct& product);

    ShopService& Service() { return *shopService; }
    bool Busy() const { return semaphore; }
    // A new facade over this strategy (tests; the program uses the factory's).
    static void Reset(std::shared_ptr<Strategies::IShopStrategy> strategy = nullptr);

private:
    static ProductList FilterByProductsItem(const ProductList& products, ProductItem item);
    static Engine::Routine DoBuy(ShopFacade* self, ProductPtr product, Utils::AsyncResultPtr<bool> result);
    static Engine::Routine CompletePurchase(ShopFacade* self, Transaction transaction);
    static Engine::Routine DoGetProductById(ShopFacade* self, std::string id, Utils::AsyncResultPtr<ProductPtr> result);

    std::unique_ptr<ShopService> shopService;
    Utils::AsyncResultPtr<ProductList> getProducts;
    Engine::EventToken pendingToken = 0;
    bool semaphore = false;
};

} // namespace Game::Shop
