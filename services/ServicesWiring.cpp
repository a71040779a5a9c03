/*
 * Connects the shop and the analytics to the game's flows, commands and screens by installing
 * callbacks and one services object. ShopFlowServices translates shop products into the plain
 * records the flows use, and remembers the real products by id. A purchase goes back through that
 * memory, so a product has to come from a gems or coins listing before it can be bought.
 */
#include "services/ServicesWiring.h"

#include "game/screens/ScreenMetrics.h"
#include "player/model/Player.h"
#include "player/settings/LocalProperties.h"
#include "server/commands/ClientServices.h"
#include "server/commands/ServerPlayerServices.h"
#include "services/metrics/Analytics.h"
#include "services/shop/NativeShopStrategy.h"
#include "services/shop/ShopFacade.h"
#include "services/shop/SimulatedStore.h"

namespace Game::Services {

namespace {
// Holds the one store of the process, null until ChooseService first needs it. The reference lets
// ChooseService fill it in place.
std::shared_ptr<Shop::Purchasing::SimulatedStore>& SimulatedStoreInstance()
{
    static std::shared_ptr<Shop::Purchasing::SimulatedStore> store;
    return store;
}

// This desktop has no device store: the simulated one (standing for Google Play) when asked for.
bool FakeStore()
{
    // Looked up at each call, so nothing here holds on to an earlier answer; a missing setting
    // means no.
    return Settings::LocalProperties::GetBool("fakeStore").value_or(false);
}

std::shared_ptr<Shop::Purchasing::IPurchaseService> ChooseService()
{
    // Null stands for no purchase service. A store made earlier is kept, so later calls with the
    // setting on get the same one with its state.
    if (!FakeStore())
        return nullptr;
    auto& store = SimulatedStoreInstance();
    if (!store)
        store = std::make_shared<Shop::Purchasing::SimulatedStore>();
    return store;
}
} // namespace

std::shared_ptr<Utils::AsyncResult<std::vector<std::string>>> ShopFlowServices::GetProducts()
{
    // Hands out ids alone and records nothing in the listed map, so BuyProduct does not know a
    // product seen just through this call.
    return std::make_shared<Utils::MapAsyncResultWrapper<Shop::ProductList, std::vector<std::string>>>(
        Shop::ShopFacade::Instance().GetProducts(), [](const Shop::ProductList& products) {
            std::vector<std::string> ids;
            for (const auto& p : products)
                ids.push_back(p->Id);
            return ids;
        });
}

std::shared_ptr<Utils::AsyncResult<Logic::ShopProductList>> ShopFlowServices::Listed(
    const std::shared_ptr<Utils::AsyncResult<std::vector<std::shared_ptr<Shop::ShopProduct>>>>& source)
{
    // Copies the pointer, not the map: the callback writes to the same map that BuyProduct reads,
    // and it need not capture this.
    auto known = listed;
    return std::make_shared<Utils::MapAsyncResultWrapper<Shop::ProductList, Logic::ShopProductList>>(
        source, [known](const Shop::ProductList& products) {
            Logic::ShopProductList list;
            for (const auto& p : products) {
                if (!p)
                    continue;
                Logic::ShopProductInfo info;
                info.Id = p->Id;
                // Any item kind other than gems is shown as coins, so a new kind in the shop needs
                // its own case here.
                info.item = p->Item == Shop::ProductItem::Gems ? Logic::ShopProductInfo::Item::Gems
                                                               : Logic::ShopProductInfo::Item::Coins;
                info.Quantity = p->Quantity;
                info.CostCurrency = p->Cost.Currency;
                info.CostValue = p->Cost.Value;
                // Without a localized price the field keeps its default, and the currency and
                // value above remain the price data.
                if (p->LocalizedCost)
                    info.LocalizedCost = p->LocalizedCost->FormattedValue;
                (*known)[p->Id] = p;
                // If an id occurs twice, the list gets two rows but the map keeps the later
                // product. Entries from earlier listings stay unless their id comes again.
                list.push_back(std::move(info));
            }
            return list;
        });
}

std::shared_ptr<Utils::AsyncResult<Logic::ShopProductList>> ShopFlowServices::GetGemsProducts()
{
    return Listed(Shop::ShopFacade::Instance().GetGemsProducts());
}

std::shared_ptr<Utils::AsyncResult<Logic::ShopProductList>> ShopFlowServices::GetCoinsProducts()
{
    return Listed(Shop::ShopFacade::Instance().GetCoinsProducts());
}

std::shared_ptr<Utils::AsyncResult<bool>> ShopFlowServices::BuyProduct(const Logic::ShopProductInfo& product)
{
    // Just the id of the record is used; the price and quantity come from the remembered product,
    // so changing the record does not change what is bought.
    auto it = listed->find(product.Id);
    // An unknown id gives a failed result instead of a null pointer or an exception, so callers
    // handle it like other purchase errors.
    if (it == listed->end())
        return Utils::AsyncResult<bool>::WithError("not.found", "Product " + product.Id + " was not listed");
    return Shop::ShopFacade::Instance().Buy(it->second);
}

void ShopFlowServices::SendBuyIntent(const Logic::ShopProductInfo& product)
{
    // Reports the intent alone and starts no purchase; BuyProduct does not send this event itself.
    Metrics::AnalyticsManager::Instance().SendEvent(
        Metrics::MetricEvents::EVENT_SH_BUY_ITEM_INTENT,
        Metrics::MetricsDataGenerator::DataForBuyingShopProductIntent(product.Id, product.Quantity,
                                                                      product.CostCurrency, product.CostValue));
}

std::string ShopFlowServices::Market() const
{
    return Shop::MarketSettings::NativeMarket().Name;
}

std::string ShopFlowServices::StorePage() const
{
    return Shop::MarketSettings::AppUrl();
}

void ServicesWiring::Install()
{
    // The function itself is handed over, not its result, so the fakeStore setting is read when
    // the provider is called.
    Shop::Strategies::NativeShopStrategy::SetServiceProvider(ChooseService);
    // The written return type matters: without it the lambda would return a copy of the Market
    // instead of a reference to the shared object.
    Shop::MarketSettings::SetNativeMarketProvider(
        []() -> const Shop::Market& { return FakeStore() ? Shop::Market::GoogleStore : Shop::Market::None; });
    Logic::FlowServices::Set(std::make_shared<ShopFlowServices>());

    auto& analytics = Metrics::AnalyticsManager::Instance();
    // Comes before the handlers below are installed, so that events they send meet an initialized
    // manager.
    analytics.Initialize();
    Api::Commands::ClientServices::SetAnalytics([](const std::string& name, const Metrics::PropertyBag* data) {
        auto& manager = Metrics::AnalyticsManager::Instance();
        // A null bag means an event without properties and takes the overload with the name alone.
        if (data)
            manager.SendEvent(name, *data);
        else
            manager.SendEvent(name);
    });
    // The profile form's user properties, once the server has taken the profile.
    UI::ScreenMetrics::SetProfileUpdatedHandler([] { Metrics::AnalyticsManager::Instance().OnUserProfileUpdated(); });
    // The cast gives null when the player has no services or they are of another type, and the
    // hook is then skipped. The hook belongs to this one services object, so it has to exist
    // before Install runs.
    if (auto services =
            std::dynamic_pointer_cast<Api::Commands::ServerPlayerServices>(PlayerData::Player::Instance().Services()))
        services->onInitialUserProperties = [] { Metrics::AnalyticsManager::Instance().SetInitialUserProperties(); };
}

} // namespace Game::Services
