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
std::shared_ptr<Shop::Purchasing::SimulatedStore>& SimulatedStoreInstance()
{
    static std::shared_ptr<Shop::Purchasing::SimulatedStore> store;
    return store;
}

// This desktop has no device store: the simulated one (standing for Google Play) when asked for.
bool FakeStore()
{
    return Settings::LocalProperties::GetBool("fakeStore").value_or(false);
}

std::shared_ptr<Shop::Purchasing::IPurchaseService> ChooseService()
{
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
    return std::make_shared<Utils::MapAsyncResultWrapper<Shop::ProductList, std::vector<std::string>>>(
        Shop::ShopFacade::Instance().GetProducts(), [](const Shop::ProductList& products) {
            std::vector<std::string> ids;
            for (const auto& p : products)
                ids.push_back(p->Id);
            return ids;
        });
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
    Shop::Strategies::NativeShopStrategy::SetServiceProvider(ChooseService);
    Shop::MarketSettings::SetNativeMarketProvider(
        []() -> const Shop::Market& { return FakeStore() ? Shop::Market::GoogleStore : Shop::Market::None; });
    Logic::FlowServices::Set(std::make_shared<ShopFlowServices>());

    auto& analytics = Metrics::AnalyticsManager::Instance();
    analytics.Initialize();
    Api::Commands::ClientServices::SetAnalytics(
        [](const std::string& name, const std::map<std::string, std::string>& data) {
            auto& manager = Metrics::AnalyticsManager::Instance();
            if (data.empty()) {
                manager.SendEvent(name);
                return;
            }
            Metrics::PropertyBag bag;
            for (const auto& [key, value] : data)
                bag.emplace_back(key, value);
            manager.SendEvent(name, bag);
        });
    // The profile form's user properties, once the server has taken the profile.
    UI::ScreenMetrics::SetProfileUpdatedHandler([] { Metrics::AnalyticsManager::Instance().OnUserProfileUpdated(); });
    if (auto services =
            std::dynamic_pointer_cast<Api::Commands::ServerPlayerServices>(PlayerData::Player::Instance().Services()))
        services->onInitialUserProperties = [] { Metrics::AnalyticsManager::Instance().SetInitialUserProperties(); };
}

} // namespace Game::Services
