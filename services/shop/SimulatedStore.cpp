/*
 * Plays a device store inside the process: products are registered, a purchase becomes a receipt,
 * and the listener is called back directly, before the calling method returns. Initialize must
 * come first, since it sets the listener that purchases and deliveries report to. A paid purchase
 * stays in pending_, with a copy in the preferences, from InitiatePurchase until
 * ConfirmPendingPurchase removes it. Because callbacks run in the middle of these methods, the
 * loops that deliver walk over copies of the ids.
 */
#include "services/shop/SimulatedStore.h"

#include <algorithm>
#include <charconv>

#include <nlohmann/json.hpp>

#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/core/TimeHelper.h"
#include "player/settings/LocalProperties.h"

namespace Game::Shop::Purchasing {

namespace {
// Writes two decimals with a point in any locale, so 4.5 gives "4.50"; a price too long for the
// buffer gives "0.00".
std::string PriceText(double price)
{
    char buffer[32];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, price, std::chars_format::fixed, 2);
    return ec == std::errc() ? std::string(buffer, ptr) : "0.00";
}

std::string Lower(std::string s)
{
    // The character goes through unsigned char because tolower is undefined for negative values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
} // namespace

std::optional<SimulatedOutcome> SimulatedStore::ParseOutcome(const std::string& word)
{
    std::string w = Lower(word);
    if (w == "succeed")
        return SimulatedOutcome::Succeed;
    if (w == "pending")
        return SimulatedOutcome::Pending;
    if (w == "cancel")
        return SimulatedOutcome::Cancel;
    if (w == "fail")
        return SimulatedOutcome::Fail;
    return std::nullopt;
}

// A value given to SetOutcome wins over the developer property, and an unknown word in the
// property counts as Succeed. The property is read at each purchase, so a change applies to the
// next one.
SimulatedOutcome SimulatedStore::Outcome() const
{
    if (outcome_)
        return *outcome_;
    if (auto word = Settings::LocalProperties::GetString("fakeStore.outcome"))
        if (auto parsed = ParseOutcome(*word))
            return *parsed;
    return SimulatedOutcome::Succeed;
}

void SimulatedStore::AddProducts(const std::vector<ProductDefinition>& products)
{
    for (const auto& def : products) {
        // The first definition of an id stays. Replacing it would wipe the receipt and transaction
        // id of a purchase already delivered.
        if (def.id.empty() || products_.count(def.id))
            continue;
        StoreProduct p;
        p.definitionId = def.id;
        p.isoCurrencyCode = def.currency.empty() ? "USD" : def.currency;
        p.localizedPrice = def.price;
        p.localizedPriceString = PriceText(def.price) + " " + p.isoCurrencyCode;
        products_[def.id] = std::move(p);
    }
}

void SimulatedStore::Initialize(IStoreListener& listener, const std::vector<ProductDefinition>& products)
{
    listener_ = &listener;
    if (silent_)
        return;
    if (initFailure_) {
        listener.OnInitializeFailed(*initFailure_);
        return;
    }
    AddProducts(products);
    initialized_ = true;
    // Must follow AddProducts, because LoadPending accepts only entries whose product is
    // registered. The listener then hears OnInitialized before it gets any old purchase.
    LoadPending();
    listener.OnInitialized(*this);
    // Purchases of earlier runs that were never confirmed come again.
    std::vector<std::string> again;
    // The ids are copied because the listener may confirm during Deliver, which erases from
    // pending_ and would break a loop running over it.
    for (const auto& [id, entry] : pending_)
        again.push_back(id);
    for (const auto& id : again)
        Deliver(id);
}

StoreProduct* SimulatedStore::WithId(const std::string& id)
{
    auto it = products_.find(id);
    return it == products_.end() ? nullptr : &it->second;
}

void SimulatedStore::FetchAdditionalProducts(const std::vector<ProductDefinition>& products,
                                             std::function<void()> success,
                                             std::function<void(InitializationFailureReason)> failure)
{
    if (initFailure_) {
        if (failure)
            failure(*initFailure_);
        return;
    }
    AddProducts(products);
    if (success)
        success();
}

void SimulatedStore::InitiatePurchase(const std::string& id)
{
    if (!listener_)
        return;
    StoreProduct* product = WithId(id);
    // An unknown id is reported with a null product, so the listener must not read the product
    // before checking it.
    if (!product) {
        listener_->OnPurchaseFailed(nullptr, PurchaseFailureReason::ProductUnavailable);
        return;
    }
    // One unconfirmed purchase per product: a second buy is refused until the first is confirmed.
    if (pending_.count(id)) {
        listener_->OnPurchaseFailed(product, PurchaseFailureReason::ExistingPurchasePending);
        return;
    }
    SimulatedOutcome outcome = Outcome();
    if (outcome == SimulatedOutcome::Cancel) {
        listener_->OnPurchaseFailed(product, PurchaseFailureReason::UserCancelled);
        return;
    }
    if (outcome == SimulatedOutcome::Fail) {
        listener_->OnPurchaseFailed(product, PurchaseFailureReason::PaymentDeclined);
        return;
    }
    // The counter is kept in the preferences, so two purchases with the same timestamp still get
    // different ids, such as endings ".7" and ".8".
    int counter = Engine::PlayerPrefs::GetInt(CounterKey, 0) + 1;
    Engine::PlayerPrefs::SetInt(CounterKey, counter);
    std::string transactionId = "TEST." +
                                std::to_string(Utils::TimeHelper::GetTimestamp(Utils::TimeHelper::DeviceUtcNow())) +
                                "." + std::to_string(counter);
    // The JSON is nested as text: the purchase data is a string inside the payload, and the
    // payload is a string inside the receipt. A reader has to parse once per level.
    nlohmann::ordered_json purchaseData = {{"orderId", transactionId}, {"productId", id}, {"purchaseState", 0}};
    nlohmann::ordered_json payload = {{"json", purchaseData.dump()}, {"signature", "TEST-" + transactionId}};
    nlohmann::ordered_json receipt = {
        {"Store", StoreName()}, {"TransactionID", transactionId}, {"Payload", payload.dump()}};
    pending_[id] = {transactionId, receipt.dump()};
    // Stored before delivery, so a purchase cut short while the listener handles it is still there
    // for the next Initialize.
    SavePending();
    if (outcome == SimulatedOutcome::Pending) {
        // The payment waits (for example for a parent's approval); the buy itself ends here.
        deferred_.push_back(id);
        listener_->OnPurchaseFailed(product, PurchaseFailureReason::ExistingPurchasePending);
        return;
    }
    Deliver(id);
}

// Does nothing when the purchase has been confirmed meanwhile, so a leftover id in deferred_ does
// no harm. The entry stays in pending_ until the listener confirms.
void SimulatedStore::Deliver(const std::string& id)
{
    auto it = pending_.find(id);
    StoreProduct* product = WithId(id);
    if (it == pending_.end() || !product || !listener_)
        return;
    product->hasReceipt = true;
    product->transactionId = it->second.first;
    product->receipt = it->second.second;
    listener_->ProcessPurchase(*product);
}

void SimulatedStore::DeliverPending()
{
    // The list is taken out first: a callback may start another deferred purchase, which then
    // waits for the next call instead of changing the list being walked.
    auto deferred = std::move(deferred_);
    deferred_.clear();
    for (const auto& id : deferred)
        Deliver(id);
}

void SimulatedStore::ConfirmPendingPurchase(const StoreProduct& product)
{
    // Confirming a second time finds no entry and returns without writing the preferences.
    if (pending_.erase(product.definitionId) == 0)
        return;
    if (StoreProduct* p = WithId(product.definitionId)) {
        p->hasReceipt = false;
        p->receipt.clear();
        p->transactionId.clear();
    }
    SavePending();
}

std::vector<std::string> SimulatedStore::PendingProducts() const
{
    std::vector<std::string> ids;
    for (const auto& [id, entry] : pending_)
        ids.push_back(id);
    return ids;
}

void SimulatedStore::LoadPending()
{
    std::string text = Engine::PlayerPrefs::GetString(PendingKey, "");
    if (text.empty())
        return;
    // With exceptions turned off, broken text gives a discarded value, which the object check
    // below rejects.
    auto node = nlohmann::json::parse(text, nullptr, false);
    if (!node.is_object()) {
        Engine::Debug::LogWarning("The simulated store's pending purchases are unreadable");
        return;
    }
    for (auto it = node.begin(); it != node.end(); ++it) {
        const auto& v = it.value();
        if (v.is_array() && v.size() == 2 && v[0].is_string() && v[1].is_string() && WithId(it.key()))
            pending_[it.key()] = {v[0].get<std::string>(), v[1].get<std::string>()};
    }
}

void SimulatedStore::SavePending() const
{
    nlohmann::json node = nlohmann::json::object();
    // Two strings in braces make a JSON array, the two-element shape that LoadPending checks for.
    for (const auto& [id, entry] : pending_)
        node[id] = {entry.first, entry.second};
    Engine::PlayerPrefs::SetString(PendingKey, node.dump());
    Engine::PlayerPrefs::Save();
}

} // namespace Game::Shop::Purchasing
