#pragma once
// The shop's records: products with their prices and promotions, markets, transactions and receipts.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Game::Shop {

using Json = nlohmann::ordered_json;

enum class ProductItem
{
    Coins = 0,
    Gems = 1,
};

// A place where products are sold; the five instances are compared by identity.
class Market
{
public:
    static const Market TessaryStore;
    static const Market GoogleStore;
    static const Market AppleStore;
    static const Market AmazonStore;
    static const Market None;

    const std::string Id;
    const std::string Name;
    const bool Profitable;

    Market(const Market&) = delete;
    Market& operator=(const Market&) = delete;

private:
    Market(std::string id, std::string name, bool profitable)
        : Id(std::move(id)), Name(std::move(name)), Profitable(profitable)
    {}
};

class MarketSettings
{
public:
    // The device's store: set by the program from the purchase service's store setting; None by default.
    static const Market& NativeMarket();
    static void SetNativeMarket(const Market& market);
    // Asked at each use when set (the program's store choice is read with the developer properties).
    static void SetNativeMarketProvider(std::function<const Market&()> provider);
    // The game's page in the native store; the web-search link for markets without one.
    static std::string AppUrl();
};

class ProductCost
{
public:
    ProductCost() = default;
    ProductCost(std::string currency, double value, std::string formattedValue)
        : Currency(std::move(currency)), Value(value), FormattedValue(std::move(formattedValue))
    {}
    // {"currency", "amount"}: the amount read with a point as separator, whatever the device's locale.
    explicit ProductCost(const Json& priceNode);

    std::string Currency;
    double Value = 0;
    std::string FormattedValue;
};

struct Promotion
{
    Promotion() = default;
    explicit Promotion(const Json& node);
    std::string ProductId;
    float Discount = 0;
};

class ShopProduct
{
public:
    ShopProduct(ProductItem item, const Market& market, const Json& productNode);

    std::string Id;
    ProductItem Item = ProductItem::Coins;
    int Quantity = 0;
    const Market* MarketOf = nullptr;
    ProductCost Cost;
    std::optional<ProductCost> LocalizedCost;
    std::optional<Promotion> Promo;

    const Market& GetMarket() const { return *MarketOf; }
    const std::string& PurchaseId() const { return Promo ? Promo->ProductId : Id; }
    std::vector<std::string> GetAllIds() const;

    // Equal by id; hashed by id too.
    friend bool operator==(const ShopProduct& a, const ShopProduct& b) { return a.Id == b.Id; }
};

struct Receipt
{
    Receipt() = default;
    Receipt(Json payload, std::string data, std::optional<std::string> signature)
        : Payload(std::move(payload)), Data(std::move(data)), Signature(std::move(signature))
    {}
    Json Payload;
    std::string Data;
    std::optional<std::string> Signature;
};

class Transaction
{
public:
    Transaction(const Market& market, std::string transactionId, std::string productId, Receipt receipt)
        : MarketOf(&market), TransactionId(std::move(transactionId)), ProductId(std::move(productId)),
          ReceiptOf(std::move(receipt))
    {}

    const Market* MarketOf;
    std::string TransactionId;
    std::string ProductId;
    Receipt ReceiptOf;

    const Market& GetMarket() const { return *MarketOf; }
    std::string ClaimedKey() const { return "claimed." + TransactionId; }
    // The device mark: 1 once the server granted the transaction.
    bool Claimed() const;
    void SetClaimed() const;
    // Drops the mark (the in-game store's, once confirmed: those are never delivered again).
    void ForgetClaimed() const;
};

struct PendingPurchaseEventArgs
{
    Transaction transaction;
};

} // namespace Game::Shop

template <> struct std::hash<Game::Shop::ShopProduct>
{
    std::size_t operator()(const Game::Shop::ShopProduct& p) const noexcept { return std::hash<std::string>{}(p.Id); }
};
