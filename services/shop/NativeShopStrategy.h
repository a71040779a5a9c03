/*
 * Declares a shop strategy that faces two ways: the shop calls it to list, buy and confirm
 * products, and the purchase service calls it back as its listener. Calls from the shop return
 * asynchronous results, which the callbacks complete later. The adapters turn a store's payload
 * into a common receipt and say which market it belongs to. Buying and fetching work only after
 * the store has connected.
 */
#pragma once
// Gem packs through the device's purchase service; receipts read by a per-store adapter.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "services/shop/PurchaseService.h"
#include "services/shop/ShopStrategies.h"

namespace Game::Shop::Adapters {

class IStoreAdapter
{
public:
    virtual ~IStoreAdapter() = default;
    // Has to return the shared market object itself, because Supports compares addresses.
    virtual const Market& GetMarket() const = 0;
    // Throws on a payload that is not in the store's form.
    virtual Receipt Parse(const std::string& payload) const = 0;
};

class GooglePlayAdapter : public IStoreAdapter
{
public:
    const Market& GetMarket() const override { return Market::GoogleStore; }
    Receipt Parse(const std::string& payload) const override;
};

class AmazonAppsAdapter : public IStoreAdapter
{
public:
    const Market& GetMarket() const override { return Market::AmazonStore; }
    Receipt Parse(const std::string& payload) const override;
};

class AppleStoreAdapter : public IStoreAdapter
{
public:
    const Market& GetMarket() const override { return Market::AppleStore; }
    Receipt Parse(const std::string& payload) const override;
};

// Fallback for receipts whose store name has no adapter; its market comes from the settings, not
// from the receipt.
class DefaultStoreAdapter : public IStoreAdapter
{
public:
    const Market& GetMarket() const override { return MarketSettings::NativeMarket(); }
    Receipt Parse(const std::string& payload) const override;
};

} // namespace Game::Shop::Adapters

namespace Game::Shop::Strategies {

// Passes itself by reference to the service and captures itself in fetch callbacks, so it must
// outlive both. It runs one product initialisation and one buy at a time.
class NativeShopStrategy : public IShopStrategy, public Purchasing::IStoreListener
{
public:
    // The program's purchase service (the simulated store here); none: store initialisation fails.
    static void SetServiceProvider(std::function<std::shared_ptr<Purchasing::IPurchaseService>()> provider);
    static std::shared_ptr<Purchasing::IPurchaseService> Service();
    // Seconds the store may take to initialise before the product list fails with "Timeout".
    static void SetInitTimeout(float seconds);

    NativeShopStrategy();

    // Keep the returned token: it is what RemovePendingPurchase needs to detach the handler.
    Engine::EventToken AddPendingPurchase(PendingPurchaseEvent::Handler handler) override
    {
        return pendingPurchase.Add(std::move(handler));
    }
    void RemovePendingPurchase(Engine::EventToken token) override { pendingPurchase.Remove(token); }
    bool Supports(const Market& market) const override;
    Utils::AsyncResultPtr<ProductList> InitProducts(const ProductList& products) override;
    Utils::AsyncResultPtr<ProductPtr> FetchProduct(const ProductPtr& product) override;
    Utils::AsyncResultPtr<std::shared_ptr<Transaction>> Purchase(const ProductPtr& product) override;
    void Confirm(const Transaction& transaction) override;

    void OnInitialized(Purchasing::IStoreController& controller) override;
    void OnInitializeFailed(Purchasing::InitializationFailureReason reason) override;
    Purchasing::PurchaseProcessingResult ProcessPurchase(Purchasing::StoreProduct& product) override;
    void OnPurchaseFailed(const Purchasing::StoreProduct* product, Purchasing::PurchaseFailureReason reason) override;

    // Throws when the receipt is not a JSON object with "Store" and "Payload".
    std::shared_ptr<Transaction> GetTransaction(const Purchasing::StoreProduct& product) const;
    const Adapters::IStoreAdapter& GetAdapter(const std::string& storeName) const;
    static std::string GetErrorCode(Purchasing::PurchaseFailureReason reason);

private:
    bool InitProduct(ShopProduct& product) const;
    ProductList SetupProducts() const;

    Adapters::DefaultStoreAdapter defaultAdapter;
    std::map<std::string, std::unique_ptr<Adapters::IStoreAdapter>> adapters;
    // Not owned. Null until OnInitialized, and it then marks the store as connected.
    Purchasing::IStoreController* controller = nullptr;
    // Obtained at the first InitProducts call that finds a provider, then reused for retries.
    std::shared_ptr<Purchasing::IPurchaseService> service;
    // The list of the last accepted InitProducts call; SetupProducts filters it when the store
    // answers.
    ProductList products;
    Utils::AsyncResultPtr<ProductList> initProducts;
    // Definition id of the latest buy, kept after that buy ends. ProcessPurchase uses it to tell a
    // requested purchase from one left over.
    std::string productId;
    // Result of the latest buy; a new buy is refused until it is done.
    Utils::AsyncResultPtr<std::shared_ptr<Transaction>> purchase;
    PendingPurchaseEvent pendingPurchase;
};

} // namespace Game::Shop::Strategies
