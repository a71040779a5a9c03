/*
 * Lists the gem and coin packs and turns purchase claims into gems or coins. A claim on the
 * "tessary" market spends the player's gems on coins, while the other markets grant gems for a
 * simulated receipt in test mode. Both paths first settle on a transaction id and ask the store
 * whether it was already claimed, then change the player, and finally save the claim so that a
 * repeat grants nothing more.
 */
#include "devserver/core/Server.h"

#include <algorithm>
#include <cmath>

#include "devserver/core/ServerSupport.h"

namespace Devserver {

using nlohmann::json;

namespace {

// "none" is a known market, so its products can be listed, but ShopClaim refuses to sell on it.
const std::vector<std::string> kMarkets = {"tessary", "android", "ios", "amazon", "none"};

} // namespace

json Server::ProductDocument(const ProductDef& product) const
{
    json doc = {{"id", product.id},
                {"quantity", product.quantity},
                {"cost", {{"currency", product.currency}, {"amount", product.amount}}}};
    // The "promotion" key is left out altogether when the product has none.
    if (product.promotionId)
        doc["promotion"] = {{"id", *product.promotionId}, {"off", product.promotionOff}};
    return doc;
}

json Server::ShopList(Context& context)
{
    // The market is only checked against the list; the products returned are the same for each
    // market.
    if (std::find(kMarkets.begin(), kMarkets.end(), context.args[0]) == kMarkets.end())
        Refuse(404, "unknown_market", "No such market");
    json gems = json::array(), coins = json::array();
    for (const ProductDef& product : content_.gemPacks)
        gems.push_back(ProductDocument(product));
    for (const ProductDef& product : content_.coinPacks)
        coins.push_back(ProductDocument(product));
    return json{{"gems", gems}, {"coins", coins}};
}

json Server::ShopProduct(Context& context)
{
    if (std::find(kMarkets.begin(), kMarkets.end(), context.args[0]) == kMarkets.end())
        Refuse(404, "unknown_market", "No such market");
    // Gem packs are searched first, so an id present in both lists would give the gem pack.
    const ProductDef* product = content_.FindProduct(content_.gemPacks, context.args[1]);
    if (!product)
        product = content_.FindProduct(content_.coinPacks, context.args[1]);
    if (!product)
        Refuse(404, "unknown_product", "No such product");
    return ProductDocument(*product);
}

namespace {

bool StartsWith(const std::string& text, const std::string& prefix)
{
    // Starting at position 0, rfind can match only at the very beginning, so the rest of the text
    // is not searched. "TEST-1" gives 0 and "xTEST" gives npos.
    return text.rfind(prefix, 0) == 0;
}

// A transaction already granted: nothing more for its owner, a refusal for anyone else.
json RepeatedClaim(const std::string& owner, const std::string& userId)
{
    if (owner != userId)
        Refuse(409, "claimed_elsewhere", "This transaction was claimed by another player");
    // With no effects in the reply, a client that repeats its request after losing the answer is
    // not credited twice.
    return json::object();
}

// A receipt the simulated store made: "TEST" begins its signature, receipt id or text.
bool IsTestReceipt(const json& data)
{
    if (data.is_string())
        return StartsWith(data.get<std::string>(), "TEST");
    if (!data.is_object())
        return false;
    // One matching field is enough; a field of another type is passed over rather than refused.
    for (const char* key : {"signature", "receiptId"})
        if (data.contains(key) && data.at(key).is_string() && StartsWith(data.at(key).get<std::string>(), "TEST"))
            return true;
    return false;
}

} // namespace

// All refusals come before the first change to the player's funds, so a refused claim costs and
// grants nothing. Keep new checks above the balance updates.
json Server::ShopClaim(Context& context)
{
    PlayerRecord& player = context.player;
    const std::string& market = context.args[0];
    if (std::find(kMarkets.begin(), kMarkets.end(), market) == kMarkets.end())
        Refuse(404, "unknown_market", "No such market");
    json body = ObjectBody(context.request);
    std::string productId = TextField(body, "productId");
    if (!body.contains("data"))
        Refuse(400, "missing_field", "\"data\" is missing");
    const json& data = body.at("data");

    std::string transactionId;
    json effects = json::array();
    if (market == "tessary") {
        if (!data.is_string())
            Refuse(400, "invalid_receipt", "\"data\" must be a JSON string");
        // "data" is a string that itself holds JSON, so it is parsed a second time, with the same
        // depth limit as the body.
        json receipt = ParseJson(data.get<std::string>());
        if (!receipt.is_object())
            Refuse(400, "invalid_receipt", "The receipt must be a JSON object");
        transactionId = TextField(receipt, "transactionId");
        // TextField refuses a missing field but lets an empty one through.
        if (transactionId.empty())
            Refuse(400, "invalid_receipt", "The receipt has no transaction id");
        // Repeats are answered before the product and balance checks. A player with 10 gems who
        // buys a 10-gem pack has none left, and a retry would otherwise be refused for lack of
        // gems.
        if (auto owner = context.store->ClaimOwner(market, transactionId)) {
            // The client's ids come from its clock: one naming another product is not a repeat of the claim.
            auto claimed = context.store->ClaimProduct(market, transactionId);
            // When no product was recorded with the claim there is nothing to compare, so the
            // request counts as a plain repeat.
            if (*owner == context.userId && claimed && !claimed->empty() && *claimed != productId)
                Refuse(409, "transaction_reused", "This transaction id was used for another product");
            return RepeatedClaim(*owner, context.userId);
        }
        const ProductDef* product = content_.FindProduct(content_.coinPacks, productId);
        if (!product)
            Refuse(404, "unknown_product", "No such coin pack");
        // Prices may be fractional while gems are whole, so the cost is rounded up: 4.5 becomes 5.
        int64_t cost = (int64_t)std::ceil(product->amount);
        if (player.gems < cost)
            Refuse(409, "not_enough_gems", "Not enough gems");
        player.gems -= cost;
        player.coins += product->quantity;
        effects.push_back(Effect("DECREMENT_GEMS", Quantity(cost)));
        effects.push_back(Effect("INCREMENT_COINS", Quantity(product->quantity)));
    } else {
        if (market == "none")
            Refuse(403, "market_unavailable", "Nothing is sold on this market");
        // Real store receipts cannot be verified here; only test mode takes the simulated store's.
        if (!options_.testMode || !IsTestReceipt(data))
            Refuse(403, "receipt_unverified", "The receipt cannot be verified");
        std::string requestId = context.request.Header("Melko-Request-Id");
        // The header's text up to its last dash is the transaction id, so "abc-12-1" and
        // "abc-12-2" are both "abc-12" and count as one purchase. Without a dash, or with the only
        // one at the start, the id comes from the receipt.
        auto dash = requestId.rfind('-');
        if (dash != std::string::npos && dash > 0)
            transactionId = requestId.substr(0, dash);
        else if (data.is_object() && data.contains("receiptId") && data.at("receiptId").is_string())
            transactionId = data.at("receiptId").get<std::string>();
        else if (data.is_string())
            transactionId = data.get<std::string>();
        // The length is checked here because these sources do not pass through TextField.
        if (transactionId.empty() || transactionId.size() > kMaxTextField)
            Refuse(400, "invalid_receipt", "No transaction id");
        if (auto owner = context.store->ClaimOwner(market, transactionId))
            return RepeatedClaim(*owner, context.userId);
        const ProductDef* product = content_.FindProduct(content_.gemPacks, productId);
        if (!product)
            Refuse(404, "unknown_product", "No such gem pack");
        player.gems += product->quantity;
        effects.push_back(Effect("INCREMENT_GEMS", Quantity(product->quantity)));
        // Counted only for gem packs; purchasesCount below also includes coins bought with gems.
        ++player.stats.profitablePurchasesCount;
    }
    // Repeats return before this point, so each claim is saved and counted once, by the request
    // that was granted.
    context.store->SaveClaim(market, transactionId, context.userId, context.now, productId);
    ++player.stats.purchasesCount;
    return json{{"effects", effects}};
}

} // namespace Devserver
