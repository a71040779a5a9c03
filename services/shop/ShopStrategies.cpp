/*
 * Routes shop operations to the strategy that supports a product's market, and implements the
 * strategy for the game's own store, where hard coins are the price. The compound strategy
 * initialises its members one after another and joins their lists; other calls go to the first
 * member that supports the market. The own store needs no outside service: it checks the balance,
 * makes a transaction id and writes its own receipt, which the claim later sends to the server.
 */
#include "services/shop/ShopStrategies.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/core/TimeHelper.h"
#include "player/facades/PlayerFacade.h"
#include "server/commands/ClientServices.h"
#include "services/shop/NativeShopStrategy.h"
#include "services/shop/ShopRoutines.h"

namespace Game::Shop::Strategies {

namespace {
// Gives a finished, failed result instead of throwing, so callers handle an unknown market like
// any other error.
template <typename T> Utils::AsyncResultPtr<T> NotSupported(const Market& market)
{
    return Utils::AsyncResult<T>::WithError("not.supported", "No strategy found for " + market.Name);
}

std::string Hex(std::uint64_t value)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    do {
        out.insert(out.begin(), digits[value % 16]);
        value /= 16;
    } while (value);
    return out;
}

// Strategies and products are copied into the routine, which keeps them alive across the yields.
// The joined list follows the order of the strategies, not that of the input.
Engine::Routine DoInitProducts(std::vector<std::shared_ptr<IShopStrategy>> strategies, ProductList products,
                               Utils::AsyncResultPtr<ProductList> result)
{
    ProductList joined;
    std::unordered_set<const ShopProduct*> seen;
    std::optional<std::pair<std::string, std::string>> firstError;
    bool anySucceeded = false;
    for (auto& strategy : strategies) {
        ProductList mine;
        std::copy_if(products.begin(), products.end(), std::back_inserter(mine),
                     [&](const ProductPtr& p) { return p && strategy->Supports(p->GetMarket()); });
        // Called even when no product matched, so each strategy is initialised.
        auto init = strategy->InitProducts(mine);
        co_yield Wait(init);
        if (!init->Success()) {
            Engine::Debug::LogWarning("Store products failed: " + init->ErrorCode() + " " + init->ErrorMessage());
            if (!firstError)
                firstError.emplace(init->ErrorCode(), init->ErrorMessage());
            continue;
        }
        anySucceeded = true;
        // A product supported by two strategies is kept once, at its first place; sameness is
        // judged by address, not by id.
        for (const auto& p : init->Data())
            if (p && seen.insert(p.get()).second)
                joined.push_back(p);
    }
    // One success is enough: if one store answers and another times out, the result holds the
    // first store's products. The first error is reported only when every strategy failed.
    if (!anySucceeded && firstError)
        result->SetError(firstError->first, firstError->second);
    else
        result->FillData(std::move(joined));
}
} // namespace

CompoundShopStrategy::CompoundShopStrategy(std::vector<std::shared_ptr<IShopStrategy>> s) : strategies(std::move(s)) {}

Engine::EventToken CompoundShopStrategy::AddPendingPurchase(PendingPurchaseEvent::Handler handler)
{
    std::vector<Engine::EventToken> added;
    for (auto& s : strategies)
        added.push_back(s->AddPendingPurchase(handler));
    tokens.push_back(std::move(added));
    // The token is the position plus one: the first handler gets 1, leaving 0 to mean no
    // registration.
    return tokens.size();
}

void CompoundShopStrategy::RemovePendingPurchase(Engine::EventToken token)
{
    if (token == 0 || token > tokens.size())
        return;
    auto& added = tokens[token - 1];
    for (std::size_t i = 0; i < added.size() && i < strategies.size(); ++i)
        strategies[i]->RemovePendingPurchase(added[i]);
    // The emptied entry stays in tokens, since erasing it would shift the positions behind later
    // tokens. Removing the same token again finds nothing to do.
    added.clear();
}

bool CompoundShopStrategy::Supports(const Market& market) const
{
    return GetStrategy(market) != nullptr;
}

IShopStrategy* CompoundShopStrategy::GetStrategy(const Market& market) const
{
    // The first match wins, so the order of the list decides between strategies that support the
    // same market.
    for (auto& s : strategies)
        if (s->Supports(market))
            return s.get();
    return nullptr;
}

Utils::AsyncResultPtr<ProductList> CompoundShopStrategy::InitProducts(const ProductList& products)
{
    auto result = std::make_shared<Utils::AsyncResult<ProductList>>();
    RunSafely(DoInitProducts(strategies, products, result), result);
    return result;
}

Utils::AsyncResultPtr<ProductPtr> CompoundShopStrategy::FetchProduct(const ProductPtr& product)
{
    if (auto* s = GetStrategy(product->GetMarket()))
        return s->FetchProduct(product);
    return NotSupported<ProductPtr>(product->GetMarket());
}

Utils::AsyncResultPtr<std::shared_ptr<Transaction>> CompoundShopStrategy::Purchase(const ProductPtr& product)
{
    if (auto* s = GetStrategy(product->GetMarket()))
        return s->Purchase(product);
    return NotSupported<std::shared_ptr<Transaction>>(product->GetMarket());
}

void CompoundShopStrategy::Confirm(const Transaction& transaction)
{
    if (auto* s = GetStrategy(transaction.GetMarket()))
        s->Confirm(transaction);
}

Utils::AsyncResultPtr<ProductList> TessaryShopStrategy::InitProducts(const ProductList& products)
{
    ProductList out;
    for (const auto& p : products) {
        // Markets are compared by address: another object with equal fields does not count as
        // TessaryStore.
        if (!p || &p->GetMarket() != &Market::TessaryStore)
            continue;
        // Rounds up for display only: a cost of 4.2 is shown as "5" while Cost keeps 4.2.
        // CanAfford then refuses a balance of 4 and accepts 5, in line with the text.
        double shown = std::ceil(p->Cost.Value);
        p->LocalizedCost = ProductCost(p->Cost.Currency, p->Cost.Value, std::to_string(static_cast<long long>(shown)));
        out.push_back(p);
    }
    return Utils::AsyncResult<ProductList>::WithData(std::move(out));
}

bool TessaryShopStrategy::CanAfford(const ProductCost* cost)
{
    if (!cost)
        return false;
    return static_cast<double>(Facades::PlayerFacade::Instance().GetHardCoins()) >= cost->Value;
}

std::string TessaryShopStrategy::GenerateTransactionId()
{
    std::int64_t now = Utils::TimeHelper::GetTimestamp(Utils::TimeHelper::DeviceUtcNow());
    std::int64_t last = 0;
    try {
        last = std::stoll(Engine::PlayerPrefs::GetString(LastTransactionKey, "0"));
    } catch (const std::exception&) {
        last = 0;
    }
    // Keeps the times strictly rising, even for two purchases at one timestamp or a clock set
    // back. With last 1000, a now of 1000 or 900 gives 1001, and 1500 gives 1500. Unreadable
    // stored text counts as 0. The value is saved before the id is handed out, so a restart does
    // not repeat it; 1001 ends the id in "3E9".
    std::int64_t time = std::max(now, last + 1);
    Engine::PlayerPrefs::SetString(LastTransactionKey, std::to_string(time));
    Engine::PlayerPrefs::Save();
    return "T-" + Facades::PlayerFacade::Instance().GetUserId() + "-" + Hex(static_cast<std::uint64_t>(time));
}

Utils::AsyncResultPtr<std::shared_ptr<Transaction>> TessaryShopStrategy::Purchase(const ProductPtr& product)
{
    using Result = Utils::AsyncResult<std::shared_ptr<Transaction>>;
    if (CanAfford(&product->Cost)) {
        std::string id = GenerateTransactionId();
        Json receipt = Json::object();
        receipt["transactionId"] = id;
        receipt["purchaseTime"] = std::to_string(Utils::TimeHelper::GetTimestamp(Utils::TimeHelper::ServerTime()));
        std::string text = receipt.dump();
        // The payload is the receipt as a JSON string, not an object, so Stringify passes it to
        // the server unchanged. No coins are deducted here.
        auto transaction = std::make_shared<Transaction>(Market::TessaryStore, id, product->PurchaseId(),
                                                         Receipt(Json(text), text, std::nullopt));
        return Result::WithData(std::move(transaction));
    }
    auto result = std::make_shared<Result>();
    // The result stays open until the popup calls back, and any answer ends it as "cancel". The
    // lambda's shared pointer keeps it alive until then.
    Api::Commands::ClientServices::ShowMessage("NO_GEMS", "NO_GEMS", [result](Api::Commands::PopupResult) {
        result->SetError("cancel", "Cannot afford product");
    });
    return result;
}

std::shared_ptr<IShopStrategy> ShopStrategyFactory::CreateStrategy()
{
    // The own store stands first, which puts its coin packs ahead of the native products in the
    // joined list.
    return std::make_shared<CompoundShopStrategy>(std::vector<std::shared_ptr<IShopStrategy>>{
        std::make_shared<TessaryShopStrategy>(), std::make_shared<NativeShopStrategy>()});
}

} // namespace Game::Shop::Strategies
