#pragma once
// Store strategies: the contract, the compound that picks one by market, and the in-game store.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "foundation/core/AsyncResult.h"
#include "services/shop/ShopTypes.h"

namespace Game::Shop::Strategies {

using ProductPtr = std::shared_ptr<ShopProduct>;
using ProductList = std::vector<ProductPtr>;
using PendingPurchaseEvent = Engine::Event<const PendingPurchaseEventArgs&>;

class IShopStrategy
{
public:
    virtual ~IShopStrategy() = default;
    // Delivered paid purchases no running Purchase asked for.
    virtual Engine::EventToken AddPendingPurchase(PendingPurchaseEvent::Handler handler) = 0;
    virtual void RemovePendingPurchase(Engine::EventToken token) = 0;
    virtual bool Supports(const Market& market) const = 0;
    virtual Utils::AsyncResultPtr<ProductList> InitProducts(const ProductList& products) = 0;
    virtual Utils::AsyncResultPtr<ProductPtr> FetchProduct(const ProductPtr& product) = 0;
    virtual Utils::AsyncResultPtr<std::shared_ptr<Transaction>> Purchase(const ProductPtr& product) = 0;
    // After a granted claim only.
    virtual void Confirm(const Transaction& transaction) = 0;
};

class CompoundShopStrategy : public IShopStrategy
{
public:
    explicit CompoundShopStrategy(std::vector<std::shared_ptr<IShopStrategy>> strategies);
    Engine::EventToken AddPendingPurchase(PendingPurchaseEvent::Handler handler) override;
    void RemovePendingPurchase(Engine::EventToken token) override;
    bool Supports(const Market& market) const override;
    IShopStrategy* GetStrategy(const Market& market) const;
    // Each strategy gets the products of its markets, in order. A strategy that fails is left out and the
    // others' products are kept (a device store that cannot be reached keeps the coin packs on sale); the
    // list fails only when every strategy failed.
    Utils::AsyncResultPtr<ProductList> InitProducts(const ProductList& products) override;
    Utils::AsyncResultPtr<ProductPtr> FetchProduct(const ProductPtr& product) override;
    Utils::AsyncResultPtr<std::shared_ptr<Transaction>> Purchase(const ProductPtr& product) override;
    void Confirm(const Transaction& transaction) override;

private:
    std::vector<std::shared_ptr<IShopStrategy>> strategies;
    std::vector<std::vector<Engine::EventToken>> tokens;
};

// Coin packs for gems: the server's claim takes the gems and gives the coins.
class TessaryShopStrategy : public IShopStrategy
{
public:
    static constexpr const char* LastTransactionKey = "shop.lastTransactionTime";

    Engine::EventToken AddPendingPurchase(PendingPurchaseEvent::Handler handler) override
    {
        return pendingPurchase.Add(std::move(handler));
    }
    void RemovePendingPurchase(Engine::EventToken token) override { pendingPurchase.Remove(token); }
    bool Supports(const Market& market) const override { return &market == &Market::TessaryStore; }
    // The shown price is the gem price rounded up, as the server charges it.
    Utils::AsyncResultPtr<ProductList> InitProducts(const ProductList& products) override;
    Utils::AsyncResultPtr<ProductPtr> FetchProduct(const ProductPtr& product) override
    {
        return Utils::AsyncResult<ProductPtr>::WithData(product);
    }
    Utils::AsyncResultPtr<std::shared_ptr<Transaction>> Purchase(const ProductPtr& product) override;
    // Drops the claimed mark: an in-game transaction is never delivered again.
    void Confirm(const Transaction& transaction) override { transaction.ForgetClaimed(); }

    static bool CanAfford(const ProductCost* cost);
    // "T-" user id "-" hex of max(now in ms, last id's time + 1), the time kept in the preferences.
    static std::string GenerateTransactionId();

private:
    PendingPurchaseEvent pendingPurchase;
};

class ShopStrategyFactory
{
public:
    // The in-game store, then the device store.
    static std::shared_ptr<IShopStrategy> CreateStrategy();
};

} // namespace Game::Shop::Strategies
