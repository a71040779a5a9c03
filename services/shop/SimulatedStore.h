#pragma once
// A purchase service of our own for development: it lists the registered products at the server's
// price, and each purchase succeeds, stays pending (delivered later), is cancelled or fails, as the
// developer property "fakeStore.outcome" or a test says. Receipts are test receipts ("TEST" signature)
// that the local game server accepts only in test mode. Unconfirmed purchases are kept in the
// preferences and delivered again after the next initialisation.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "services/shop/PurchaseService.h"

namespace Game::Shop::Purchasing {

enum class SimulatedOutcome
{
    Succeed,
    Pending,
    Cancel,
    Fail,
};

class SimulatedStore : public IPurchaseService, public IStoreController
{
public:
    static constexpr const char* PendingKey = "fakeStore.pending";
    static constexpr const char* CounterKey = "fakeStore.counter";

    // "succeed", "pending", "cancel" or "fail" (case ignored); none for an unknown word.
    static std::optional<SimulatedOutcome> ParseOutcome(const std::string& word);

    void Initialize(IStoreListener& listener, const std::vector<ProductDefinition>& products) override;
    std::string StoreName() const override { return "GooglePlay"; }

    StoreProduct* WithId(const std::string& id) override;
    void FetchAdditionalProducts(const std::vector<ProductDefinition>& products, std::function<void()> success,
                                 std::function<void(InitializationFailureReason)> failure) override;
    void InitiatePurchase(const std::string& id) override;
    void ConfirmPendingPurchase(const StoreProduct& product) override;

    // The outcome of the next purchases; by default the developer property, else Succeed.
    void SetOutcome(std::optional<SimulatedOutcome> outcome) { outcome_ = outcome; }
    // Initialisation fails with this reason (tests); none connects.
    void SetInitFailure(std::optional<InitializationFailureReason> reason) { initFailure_ = reason; }
    // Initialisation never answers (tests of the time-out).
    void SetSilent(bool silent) { silent_ = silent; }
    // Delivers the purchases left pending (as the store does once a deferred payment went through).
    void DeliverPending();
    // Purchases paid and not yet confirmed, by product id.
    std::vector<std::string> PendingProducts() const;

private:
    void AddProducts(const std::vector<ProductDefinition>& products);
    SimulatedOutcome Outcome() const;
    void LoadPending();
    void SavePending() const;
    void Deliver(const std::string& id);

    IStoreListener* listener_ = nullptr;
    std::map<std::string, StoreProduct> products_;
    // Paid, unconfirmed: product id to (transaction id, receipt).
    std::map<std::string, std::pair<std::string, std::string>> pending_;
    // Paid while deferred: delivered by DeliverPending.
    std::vector<std::string> deferred_;
    std::optional<SimulatedOutcome> outcome_;
    std::optional<InitializationFailureReason> initFailure_;
    bool silent_ = false;
    bool initialized_ = false;
};

} // namespace Game::Shop::Purchasing
