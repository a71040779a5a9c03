/*
 * Runs in-app purchases as a chain of requests and store callbacks. InitProducts hands the product
 * ids to the purchase service, which answers through OnInitialized with the controller that later
 * lookups, fetches, buys and confirmations need. Purchase records the product and a pending
 * result, then ProcessPurchase or OnPurchaseFailed completes that result. Receipts are unwrapped
 * by GetTransaction, which picks an adapter by store name. A processed purchase is reported as
 * Pending, so it stays open in the store until Confirm is called.
 */
#include "services/shop/NativeShopStrategy.h"

#include "engine/log/Debug.h"
#include "services/shop/ShopRoutines.h"

namespace Game::Shop::Purchasing {

// The returned name doubles as the error code of a failed product list or fetch, so changing a
// string changes what callers receive.
const char* ReasonName(InitializationFailureReason reason)
{
    switch (reason) {
    case InitializationFailureReason::PurchasingUnavailable:
        return "PurchasingUnavailable";
    case InitializationFailureReason::NoProductsAvailable:
        return "NoProductsAvailable";
    case InitializationFailureReason::AppNotKnown:
        return "AppNotKnown";
    case InitializationFailureReason::Timeout:
        return "Timeout";
    }
    // Reached only when the value matches none of the cases above.
    return "Unknown";
}

const char* ReasonName(PurchaseFailureReason reason)
{
    switch (reason) {
    case PurchaseFailureReason::PurchasingUnavailable:
        return "PurchasingUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending:
        return "ExistingPurchasePending";
    case PurchaseFailureReason::ProductUnavailable:
        return "ProductUnavailable";
    case PurchaseFailureReason::SignatureInvalid:
        return "SignatureInvalid";
    case PurchaseFailureReason::UserCancelled:
        return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined:
        return "PaymentDeclined";
    case PurchaseFailureReason::DuplicateTransaction:
        return "DuplicateTransaction";
    case PurchaseFailureReason::Unknown:
        return "Unknown";
    }
    return "Unknown";
}

} // namespace Game::Shop::Purchasing

namespace Game::Shop::Adapters {

namespace {
// Reads a field without throwing: a non-object node, a missing key or a null gives an empty
// string. A value that is not a string comes back as its JSON text, so the number 42 becomes "42".
std::string TextOf(const Json& node, const char* key)
{
    if (!node.is_object() || !node.contains(key) || node.at(key).is_null())
        return "";
    const Json& v = node.at(key);
    return v.is_string() ? v.get<std::string>() : v.dump();
}

// Malformed text throws inside the parser. Valid JSON of another kind, such as "[1]", parses but
// is rejected by the check, so callers can rely on having an object.
Json ParseObject(const std::string& payload)
{
    Json node = Json::parse(payload);
    if (!node.is_object())
        throw std::invalid_argument("The store receipt is not a JSON object");
    return node;
}
} // namespace

// Keeps the whole object as well as its two fields. A missing "json" or "signature" gives an empty
// string here, not an exception.
Receipt GooglePlayAdapter::Parse(const std::string& payload) const
{
    Json node = ParseObject(payload);
    return Receipt(node, TextOf(node, "json"), TextOf(node, "signature"));
}

Receipt AmazonAppsAdapter::Parse(const std::string& payload) const
{
    Json node = ParseObject(payload);
    return Receipt(node, TextOf(node, "receiptId"), std::nullopt);
}

// The payload is not parsed: it is wrapped as a JSON string value, so text that is not JSON is
// accepted too.
Receipt AppleStoreAdapter::Parse(const std::string& payload) const
{
    return Receipt(Json(payload), payload, std::nullopt);
}

Receipt DefaultStoreAdapter::Parse(const std::string& payload) const
{
    return Receipt(Json(payload), payload, std::nullopt);
}

} // namespace Game::Shop::Adapters

namespace Game::Shop::Strategies {

using namespace Purchasing;

namespace {
// Shared by all strategies in the process. Each strategy keeps the service it first obtains, so a
// new provider reaches only those that have none yet.
std::function<std::shared_ptr<IPurchaseService>()> serviceProvider;
float initTimeout = 15.0f;

// Fails a store initialisation that has not answered in time.
Engine::Routine InitTimeout(Utils::AsyncResultPtr<ProductList> result, float seconds)
{
    // The wait holds its own share of the result, so the result outlives a newer initialisation.
    // The check matters because the timer is not cancelled: a store that answers after 3 seconds
    // still sees this routine wake at 15 with the default setting.
    co_yield Engine::WaitForSecondsRealtime{seconds};
    if (!result->IsDone())
        result->SetError(ReasonName(InitializationFailureReason::Timeout), "Products initialization failed");
}
} // namespace

void NativeShopStrategy::SetServiceProvider(std::function<std::shared_ptr<IPurchaseService>()> provider)
{
    serviceProvider = std::move(provider);
}

std::shared_ptr<IPurchaseService> NativeShopStrategy::Service()
{
    return serviceProvider ? serviceProvider() : nullptr;
}

void NativeShopStrategy::SetInitTimeout(float seconds)
{
    initTimeout = seconds;
}

// The keys must equal the "Store" text of the receipts exactly, since GetAdapter looks them up
// unchanged.
NativeShopStrategy::NativeShopStrategy()
{
    adapters["AppleAppStore"] = std::make_unique<Adapters::AppleStoreAdapter>();
    adapters["GooglePlay"] = std::make_unique<Adapters::GooglePlayAdapter>();
    adapters["AmazonApps"] = std::make_unique<Adapters::AmazonAppsAdapter>();
}

// Markets are compared by address, so a copy of a market would not match. The default adapter is
// outside the map and does not count.
bool NativeShopStrategy::Supports(const Market& market) const
{
    for (const auto& [name, adapter] : adapters)
        if (&adapter->GetMarket() == &market)
            return true;
    return false;
}

Utils::AsyncResultPtr<ProductList> NativeShopStrategy::InitProducts(const ProductList& list)
{
    // Refusing before any member is touched leaves the running initialisation with its own list
    // and result.
    if (initProducts && !initProducts->IsDone())
        return Utils::AsyncResult<ProductList>::WithError("concurrency",
                                                          "Previous products initialization in progress");
    products = list;
    initProducts = std::make_shared<Utils::AsyncResult<ProductList>>();
    // The callbacks hold this copy because the member may point to a later initialisation by the
    // time they run.
    auto result = initProducts;
    if (controller) {
        // Already connected: the new products are fetched in addition.
        std::vector<ProductDefinition> defs;
        for (const auto& p : products)
            for (const auto& id : p->GetAllIds())
                defs.push_back({id, p->Cost.Currency, p->Cost.Value});
        // No timeout is started on this path; the result ends only when the controller calls back.
        // The callbacks use this strategy, so it must still exist then.
        controller->FetchAdditionalProducts(
            defs, [this, result] { result->FillData(SetupProducts()); },
            [result](InitializationFailureReason r) {
                result->SetError(ReasonName(r), "Products initialization failed");
            });
        return result;
    }
    if (!service)
        service = Service();
    if (!service) {
        initProducts->SetError(ReasonName(InitializationFailureReason::PurchasingUnavailable),
                               "Products initialization failed");
        return initProducts;
    }
    std::vector<ProductDefinition> defs;
    // Each id gets its own definition with the product's cost: a product with two ids adds two
    // entries.
    for (const auto& p : products)
        for (const auto& id : p->GetAllIds())
            defs.push_back({id, p->Cost.Currency, p->Cost.Value});
    // The timer shares its result with the store callbacks. After a timeout the controller is
    // still null, so a further InitProducts call goes through the service's Initialize again.
    Utils::RoutineRunner::Execute(InitTimeout(result, initTimeout));
    service->Initialize(*this, defs);
    return result;
}

void NativeShopStrategy::OnInitialized(IStoreController& c)
{
    // Must be set before SetupProducts, which looks products up through it and would otherwise
    // return an empty list.
    controller = &c;
    if (initProducts)
        initProducts->FillData(SetupProducts());
}

void NativeShopStrategy::OnInitializeFailed(InitializationFailureReason reason)
{
    if (initProducts)
        initProducts->SetError(ReasonName(reason), "Products initialization failed");
}

// Overwrites only the localized cost with the store's currency, price and price text; Cost stays
// as it was. False means there is no controller or the store does not know the purchase id.
bool NativeShopStrategy::InitProduct(ShopProduct& product) const
{
    StoreProduct* sp = controller ? controller->WithId(product.PurchaseId()) : nullptr;
    if (!sp)
        return false;
    product.LocalizedCost = ProductCost(sp->isoCurrencyCode, sp->localizedPrice, sp->localizedPriceString);
    return true;
}

// Products the store does not know are left out and the order is kept: five products with three
// known give a list of three. If none is known, the empty list still counts as success.
ProductList NativeShopStrategy::SetupProducts() const
{
    ProductList out;
    for (const auto& p : products)
        if (p && InitProduct(*p))
            out.push_back(p);
    return out;
}

// Asks only for the purchase id, not for all ids, and does not add the product to the stored list.
// It needs a finished initialisation, because the controller comes from there.
Utils::AsyncResultPtr<ProductPtr> NativeShopStrategy::FetchProduct(const ProductPtr& product)
{
    using Result = Utils::AsyncResult<ProductPtr>;
    if (!controller)
        return Result::WithError("not.initilized", "IAP not initialized");
    auto result = std::make_shared<Result>();
    controller->FetchAdditionalProducts(
        {{product->PurchaseId(), product->Cost.Currency, product->Cost.Value}},
        [this, product, result] {
            if (InitProduct(*product))
                result->FillData(product);
            else
                result->SetError("not.found", "Product not found");
        },
        [result](InitializationFailureReason r) { result->SetError(ReasonName(r), "Product fetch failed"); });
    return result;
}

Utils::AsyncResultPtr<std::shared_ptr<Transaction>> NativeShopStrategy::Purchase(const ProductPtr& product)
{
    using Result = Utils::AsyncResult<std::shared_ptr<Transaction>>;
    if (purchase && !purchase->IsDone())
        return Result::WithError("concurrency", "Previous purchase in progress");
    StoreProduct* sp = controller ? controller->WithId(product->PurchaseId()) : nullptr;
    if (!sp)
        return Result::WithError("not.found", "Product not found");
    if (!sp->availableToPurchase)
        return Result::WithError("not.available", "Product not available for purchase");
    // Both members are set before the buy starts, so a callback arriving during InitiatePurchase
    // already finds them. The store's own definition id is kept because ProcessPurchase compares
    // against it.
    productId = sp->definitionId;
    purchase = std::make_shared<Result>();
    // The caller gets the result of this buy even if a callback starts another one and replaces
    // the member.
    auto running = purchase;
    controller->InitiatePurchase(productId);
    return running;
}

// A product matching the last requested id completes the running buy; any other one is announced
// through the pending-purchase event. Both paths return Pending, leaving the acknowledgement to
// Confirm.
PurchaseProcessingResult NativeShopStrategy::ProcessPurchase(StoreProduct& product)
{
    if (product.definitionId == productId) {
        if (purchase && !purchase->IsDone()) {
            std::shared_ptr<Transaction> transaction;
            if (product.hasReceipt) {
                try {
                    transaction = GetTransaction(product);
                } catch (const std::exception& e) {
                    Engine::Debug::LogWarning(std::string("Unreadable store receipt: ") + e.what());
                }
            }
            // A receipt missing or unreadable ends the buy: it must not wait behind the blocker.
            if (transaction)
                purchase->FillData(std::move(transaction));
            else
                purchase->SetError("no.receipt", "Product has not receipt");
        }
        return PurchaseProcessingResult::Pending;
    }
    // Without a handler the receipt is not even parsed.
    if (product.hasReceipt && !pendingPurchase.Empty()) {
        try {
            auto transaction = GetTransaction(product);
            pendingPurchase.Invoke(PendingPurchaseEventArgs{*transaction});
        } catch (const std::exception& e) {
            Engine::Debug::LogWarning(std::string("Unreadable store receipt: ") + e.what());
        }
    }
    return PurchaseProcessingResult::Pending;
}

// The product argument is ignored: the failure goes to the latest buy, whichever product the store
// names.
void NativeShopStrategy::OnPurchaseFailed(const StoreProduct*, PurchaseFailureReason reason)
{
    if (purchase)
        purchase->SetError(GetErrorCode(reason), "Purchase failed");
}

// The receipt is JSON within JSON: the outer object names the store, and "Payload" is a string
// that the chosen adapter reads itself. With "Store" set to "GooglePlay", the payload text is
// parsed a second time for its "json" and "signature" fields.
std::shared_ptr<Transaction> NativeShopStrategy::GetTransaction(const StoreProduct& product) const
{
    Json receipt = Json::parse(product.receipt);
    if (!receipt.is_object() || !receipt.contains("Store") || !receipt.contains("Payload") ||
        !receipt.at("Store").is_string() || !receipt.at("Payload").is_string())
        throw std::invalid_argument("The receipt has no store or payload");
    const auto& adapter = GetAdapter(receipt.at("Store").get<std::string>());
    return std::make_shared<Transaction>(adapter.GetMarket(), product.transactionId, product.definitionId,
                                         adapter.Parse(receipt.at("Payload").get<std::string>()));
}

// An unlisted store name falls back to the default adapter. The reference points into this
// strategy and is valid only as long as it lives.
const Adapters::IStoreAdapter& NativeShopStrategy::GetAdapter(const std::string& storeName) const
{
    auto it = adapters.find(storeName);
    if (it != adapters.end())
        return *it->second;
    return defaultAdapter;
}

// A cancelled buy gets the short code "cancel", which lets callers tell it from real failures;
// other reasons use their plain names.
std::string NativeShopStrategy::GetErrorCode(PurchaseFailureReason reason)
{
    return reason == PurchaseFailureReason::UserCancelled ? "cancel" : ReasonName(reason);
}

// Finds the product by the definition id that GetTransaction stored. With no controller or an
// unknown id, nothing is sent and the caller is not told.
void NativeShopStrategy::Confirm(const Transaction& transaction)
{
    if (!controller)
        return;
    if (StoreProduct* sp = controller->WithId(transaction.ProductId))
        controller->ConfirmPendingPurchase(*sp);
}

} // namespace Game::Shop::Strategies
