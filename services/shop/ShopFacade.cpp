/*
 * Runs purchases as routines: a strategy makes the purchase, the server claims the transaction and
 * returns its effects, and only after that is it confirmed to the store and counted. A purchase
 * started by Buy and one delivered by the store end in the same claim, confirm and register steps,
 * in that order. Both paths take turns through one semaphore flag, so their steps do not
 * interleave. The product list is kept as one shared result, which the gem and coin lists filter.
 * Failures travel as a code and message in the AsyncResult.
 */
#include "services/shop/ShopFacade.h"

#include "engine/log/Debug.h"
#include "player/effects/IEffect.h"
#include "player/facades/PlayerFacade.h"
#include "server/commands/ClientServices.h"
#include "server/commands/RequestsManager.h"
#include "services/metrics/Analytics.h"
#include "services/shop/ShopHandlers.h"
#include "services/shop/ShopRoutines.h"

namespace Game::Shop {

using Api::Commands::ClientServices;
using Api::Commands::RequestsManager;

namespace {
std::unique_ptr<ShopFacade>& facadeInstance();

// Throws when there is no queue. The routines that call it run under RunSafely, so the waiting
// caller gets a failed result with the code "exception".
Api::Commands::IRequestsManager& Requests()
{
    auto* manager = RequestsManager::Instance();
    if (!manager)
        throw std::runtime_error("No request queue");
    return *manager;
}

// Works in two stages: the server lists the native market's products, then the strategy prepares
// them with its stores. Success is filled from the second stage, so a product the strategy leaves
// out is missing from the final list.
Engine::Routine DoGetProducts(ShopService* service, Utils::AsyncResultPtr<ProductList> result)
{
    auto list = Requests().SendRequest<Handlers::Products>(
        std::make_shared<Handlers::GetProductsHandler>(MarketSettings::NativeMarket()));
    co_yield Wait(list);
    if (!list->Success()) {
        result->SetError(list->ErrorCode(), list->ErrorMessage());
        co_return;
    }
    auto init = service->Strategy().InitProducts(list->Data());
    co_yield Wait(init);
    if (init->Success())
        result->FillData(init->Data());
    else
        result->SetError(init->ErrorCode(), init->ErrorMessage());
}

// The id is taken by value because the routine lives on after the call that starts it; a reference
// could dangle after the first yield.
Engine::Routine DoServiceProductById(ShopService* service, std::string id, Utils::AsyncResultPtr<ProductPtr> result)
{
    auto one = Requests().SendRequest<std::shared_ptr<ShopProduct>>(
        std::make_shared<Handlers::GetProductByIdHandler>(MarketSettings::NativeMarket(), id));
    co_yield Wait(one);
    if (!one->Success()) {
        result->SetError(one->ErrorCode(), one->ErrorMessage());
        co_return;
    }
    auto fetch = service->Strategy().FetchProduct(one->Data());
    co_yield Wait(fetch);
    if (fetch->Success())
        result->FillData(fetch->Data());
    else
        result->SetError(fetch->ErrorCode(), fetch->ErrorMessage());
}

Engine::Routine DoClaim(Transaction transaction, Utils::AsyncResultPtr<bool> result)
{
    auto claim =
        Requests().SendRequest<Handlers::Effects>(std::make_shared<Handlers::ClaimProductHandler>(transaction));
    co_yield Wait(claim);
    if (!claim->Success()) {
        result->SetError(claim->ErrorCode(), claim->ErrorMessage());
        co_return;
    }
    transaction.SetClaimed();
    // Effects are applied before the result is filled, so a caller waiting on the claim confirms
    // the purchase with its grants already in place.
    for (const auto& effect : claim->Data())
        if (effect)
            effect->Apply();
    result->FillData(true);
}

// Shows the wait blocker once and hides it once, however the routine ends.
struct Blocker
{
    bool& semaphore;
    explicit Blocker(bool& s) : semaphore(s)
    {
        semaphore = true;
        ClientServices::ShowWaitBlocker();
    }
    ~Blocker()
    {
        semaphore = false;
        ClientServices::HideWaitBlocker();
    }
    // A copy would clear the flag and hide the blocker a second time, while the first owner's
    // purchase is still running.
    Blocker(const Blocker&) = delete;
    Blocker& operator=(const Blocker&) = delete;
};
} // namespace

Utils::AsyncResultPtr<ProductList> ShopService::GetProducts()
{
    auto result = std::make_shared<Utils::AsyncResult<ProductList>>();
    RunSafely(DoGetProducts(this, result), result);
    return result;
}

Utils::AsyncResultPtr<ProductPtr> ShopService::GetProductById(const std::string& productId)
{
    auto result = std::make_shared<Utils::AsyncResult<ProductPtr>>();
    RunSafely(DoServiceProductById(this, productId, result), result);
    return result;
}

Utils::AsyncResultPtr<bool> ShopService::Claim(const Transaction& transaction)
{
    // A claimed transaction gets a finished result, so callers go on to Confirm by the same path
    // as after a server claim.
    if (transaction.Claimed())
        return Utils::AsyncResult<bool>::WithData(true);
    auto result = std::make_shared<Utils::AsyncResult<bool>>();
    RunSafely(DoClaim(transaction, result), result);
    return result;
}

ShopFacade::ShopFacade() : ShopFacade(Strategies::ShopStrategyFactory::CreateStrategy()) {}

ShopFacade::ShopFacade(std::shared_ptr<Strategies::IShopStrategy> strategy)
    : shopService(std::make_unique<ShopService>(std::move(strategy)))
{
    // The handler captures this, so the token must be kept and the handler removed in the
    // destructor; the strategy is shared and may outlive the facade.
    pendingToken =
        shopService->AddPendingPurchase([this](const PendingPurchaseEventArgs& args) { OnPendingPurchase(args); });
}

ShopFacade::~ShopFacade()
{
    shopService->RemovePendingPurchase(pendingToken);
}

namespace {
std::unique_ptr<ShopFacade>& facadeInstance()
{
    static std::unique_ptr<ShopFacade> instance;
    return instance;
}
} // namespace

ShopFacade& ShopFacade::Instance()
{
    if (!facadeInstance())
        facadeInstance() = std::make_unique<ShopFacade>();
    return *facadeInstance();
}

void ShopFacade::Reset(std::shared_ptr<Strategies::IShopStrategy> strategy)
{
    // The old facade goes first, so its handler is off the strategy before a new one is added.
    // With a null strategy the slot stays empty and the next Instance() builds a facade from the
    // factory.
    facadeInstance().reset();
    if (strategy)
        facadeInstance() = std::make_unique<ShopFacade>(std::move(strategy));
}

Utils::AsyncResultPtr<ProductList> ShopFacade::GetProducts()
{
    // A result still in progress has not failed either, so calls made meanwhile share one request.
    // A failed one is replaced on the next call.
    if (getProducts && !getProducts->Failed())
        return getProducts;
    getProducts = shopService->GetProducts();
    return getProducts;
}

ProductList ShopFacade::FilterByProductsItem(const ProductList& products, ProductItem item)
{
    ProductList out;
    for (const auto& p : products)
        if (p && p->Item == item)
            out.push_back(p);
    return out;
}

Utils::AsyncResultPtr<ProductList> ShopFacade::GetGemsProducts()
{
    return std::make_shared<Utils::MapAsyncResultWrapper<ProductList, ProductList>>(
        GetProducts(), [](const ProductList& l) { return FilterByProductsItem(l, ProductItem::Gems); });
}

Utils::AsyncResultPtr<ProductList> ShopFacade::GetCoinsProducts()
{
    return std::make_shared<Utils::MapAsyncResultWrapper<ProductList, ProductList>>(
        GetProducts(), [](const ProductList& l) { return FilterByProductsItem(l, ProductItem::Coins); });
}

Engine::Routine ShopFacade::DoGetProductById(ShopFacade* self, std::string id, Utils::AsyncResultPtr<ProductPtr> result)
{
    // Searches the cached list first, comparing against all ids of a product. A failed list is no
    // error here: the routine goes on to ask the server for the single product.
    auto all = self->GetProducts();
    co_yield Wait(all);
    if (all->Success()) {
        for (const auto& p : all->Data()) {
            auto ids = p->GetAllIds();
            if (std::find(ids.begin(), ids.end(), id) != ids.end()) {
                result->FillData(p);
                co_return;
            }
        }
    }
    auto one = self->shopService->GetProductById(id);
    co_yield Wait(one);
    if (one->Success())
        result->FillData(one->Data());
    else
        result->SetError(one->ErrorCode(), one->ErrorMessage());
}

Utils::AsyncResultPtr<ProductPtr> ShopFacade::GetProductById(const std::string& productId)
{
    auto result = std::make_shared<Utils::AsyncResult<ProductPtr>>();
    RunSafely(DoGetProductById(this, productId, result), result);
    return result;
}

Engine::Routine ShopFacade::DoBuy(ShopFacade* self, ProductPtr product, Utils::AsyncResultPtr<bool> result)
{
    // Polls once per step until the running purchase ends. No yield stands between leaving this
    // loop and building the Blocker, so two waiting routines cannot both get through.
    while (self->semaphore)
        co_yield nullptr;
    Blocker blocker(self->semaphore);
    auto purchase = self->shopService->Purchase(product);
    co_yield Wait(purchase);
    if (!purchase->Success()) {
        result->SetError(purchase->ErrorCode(), purchase->ErrorMessage());
        co_return;
    }
    // The reference stays valid across the yields below because purchase, a local of the routine,
    // holds the shared transaction.
    const Transaction& transaction = *purchase->Data();
    auto claim = self->shopService->Claim(transaction);
    co_yield Wait(claim);
    // Leaving here skips Confirm: the store must not be told a purchase is finished before the
    // server has granted it.
    if (!claim->Success()) {
        result->SetError(claim->ErrorCode(), claim->ErrorMessage());
        co_return;
    }
    self->shopService->Confirm(transaction);
    self->RegisterPurchase(transaction, *product);
    result->FillData(true);
}

Utils::AsyncResultPtr<bool> ShopFacade::Buy(const ProductPtr& product)
{
    if (!product)
        return Utils::AsyncResult<bool>::WithError("not.found", "Product not found");
    auto result = std::make_shared<Utils::AsyncResult<bool>>();
    RunSafely(DoBuy(this, product, result), result);
    return result;
}

void ShopFacade::OnPendingPurchase(const PendingPurchaseEventArgs& args)
{
    // Nobody waits for a delivered purchase, so there is no result to fail. The transaction is
    // copied into the routine, as args belongs to the event call.
    Utils::RoutineRunner::Execute(Utils::SafeEnumerator(CompletePurchase(this, args.transaction)));
}

Engine::Routine ShopFacade::CompletePurchase(ShopFacade* self, Transaction transaction)
{
    // The player comes first, since the claim's address is built from the user id and token. The
    // flag is tested last, right before the Blocker takes it; testing it before this wait would
    // let another purchase start in between.
    while (!Facades::PlayerFacade::Instance().GetPlayer().IsInitialized())
        co_yield nullptr;
    while (self->semaphore)
        co_yield nullptr;
    Blocker blocker(self->semaphore);
    auto product = self->GetProductById(transaction.ProductId);
    co_yield Wait(product);
    // An unknown product is neither claimed nor confirmed.
    if (!product->Success()) {
        Engine::Debug::LogWarning("Delivered purchase of an unknown product " + transaction.ProductId);
        co_return;
    }
    auto claim = self->shopService->Claim(transaction);
    co_yield Wait(claim);
    if (!claim->Success())
        co_return;
    self->shopService->Confirm(transaction);
    self->RegisterPurchase(transaction, *product->Data());
}

void ShopFacade::RegisterPurchase(const Transaction& transaction, const ShopProduct& product)
{
    // Counting comes before tracking, so IsFirstPurchase is asked when this purchase is already in
    // the counters.
    CountPurchase(product);
    TrackRevenue(transaction, product);
}

void ShopFacade::CountPurchase(const ShopProduct& product)
{
    auto& player = Facades::PlayerFacade::Instance();
    // A purchase in a profitable market moves both counters, any other just the second one.
    if (product.GetMarket().Profitable)
        player.IncrementProfitablePurchases();
    player.IncrementPurchases();
}

void ShopFacade::TrackRevenue(const Transaction& transaction, const ShopProduct& product)
{
    auto& analytics = Metrics::AnalyticsManager::Instance();
    auto& player = Facades::PlayerFacade::Instance();
    const std::string& id = transaction.ProductId;
    // Revenue is reported for profitable markets alone, while the buy event below goes out for
    // every purchase. A receipt without a signature is sent with an empty one.
    if (product.GetMarket().Profitable)
        analytics.SendRevenue(id, 1, product.Cost.Value, transaction.ReceiptOf.Data, "",
                              transaction.ReceiptOf.Signature.value_or(""));
    if (player.IsFirstPurchase())
        analytics.SendEvent(Metrics::MetricEvents::EVENT_SH_FIRST_PURCHASE,
                            Metrics::MetricsDataGenerator::DataForFirstPurchase(
                                id, product.Cost.Currency, product.Cost.Value, player.GetStagesCompleted()));
    analytics.SendEvent(Metrics::MetricEvents::EVENT_SH_BUY_ITEM,
                        Metrics::MetricsDataGenerator::FillCommonDictionaryShopProducts(
                            id, product.Quantity, product.Cost.Currency, product.Cost.Value));
}

} // namespace Game::Shop
