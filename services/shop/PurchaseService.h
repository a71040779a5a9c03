#pragma once
// The device's in-app purchase service as the shop sees it: consumable products, a controller once
// initialised, purchases delivered to a listener and kept pending until confirmed.
#include <functional>
#include <string>
#include <vector>

namespace Game::Shop::Purchasing {

struct StoreProduct
{
    std::string definitionId;
    bool availableToPurchase = true;
    bool hasReceipt = false;
    // A JSON object: "Store" (the store's name) and "Payload" (the store's own receipt, as text).
    std::string receipt;
    std::string transactionId;
    std::string isoCurrencyCode;
    double localizedPrice = 0;
    std::string localizedPriceString;
};

enum class InitializationFailureReason
{
    PurchasingUnavailable,
    NoProductsAvailable,
    AppNotKnown,
    Timeout,
};

enum class PurchaseFailureReason
{
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};

const char* ReasonName(InitializationFailureReason reason);
const char* ReasonName(PurchaseFailureReason reason);

// A product the shop registers: the id, and the server's price (the simulated store shows it).
struct ProductDefinition
{
    std::string id;
    std::string currency;
    double price = 0;
};

class IStoreController
{
public:
    virtual ~IStoreController() = default;
    // Null when the store does not list the id.
    virtual StoreProduct* WithId(const std::string& id) = 0;
    virtual void FetchAdditionalProducts(const std::vector<ProductDefinition>& products, std::function<void()> success,
                                         std::function<void(InitializationFailureReason)> failure) = 0;
    virtual void InitiatePurchase(const std::string& id) = 0;
    virtual void ConfirmPendingPurchase(const StoreProduct& product) = 0;
};

enum class PurchaseProcessingResult
{
    Complete,
    Pending,
};

class IStoreListener
{
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized(IStoreController& controller) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(StoreProduct& product) = 0;
    virtual void OnPurchaseFailed(const StoreProduct* product, PurchaseFailureReason reason) = 0;
};

class IPurchaseService
{
public:
    virtual ~IPurchaseService() = default;
    // Registers the products as consumables; the listener hears the outcome, later deliveries too.
    virtual void Initialize(IStoreListener& listener, const std::vector<ProductDefinition>& products) = 0;
    // The store the service stands for ("GooglePlay", "AmazonApps", ...).
    virtual std::string StoreName() const = 0;
};

} // namespace Game::Shop::Purchasing
