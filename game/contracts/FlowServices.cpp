/*
 * Supplies the default behaviour of the flow services and the single place where a replacement is
 * installed. Calls reach either through FlowServices::Get, which picks the installed object if
 * there is one. Defaults that return a result hand back one already made, as an error or as empty
 * data, so callers need no special case for a missing service.
 */
#include "game/contracts/FlowServices.h"

#include "engine/log/Debug.h"
#include "player/metrics/MetricsDataGenerator.h"
#include "player/settings/GameSettings.h"
#include "server/commands/ClientServices.h"

namespace Game::Logic {

namespace {
std::shared_ptr<IFlowServices>& Installed()
{
    // A function-local static is built on first use, so it does not depend on the initialization
    // order of other source files.
    static std::shared_ptr<IFlowServices> services;
    return services;
}
} // namespace

std::shared_ptr<Utils::AsyncResult<SocialCredentials>> IFlowServices::SocialLogin()
{
    return Utils::AsyncResult<SocialCredentials>::WithError("not.supported", "Play games not supported");
}

std::shared_ptr<Utils::AsyncResult<std::vector<std::string>>> IFlowServices::GetProducts()
{
    // An empty list counts as success, so start-up goes on; sign-in and buying report an error
    // instead.
    return Utils::AsyncResult<std::vector<std::string>>::WithData({});
}

std::shared_ptr<Utils::AsyncResult<ShopProductList>> IFlowServices::GetGemsProducts()
{
    return Utils::AsyncResult<ShopProductList>::WithData({});
}

std::shared_ptr<Utils::AsyncResult<ShopProductList>> IFlowServices::GetCoinsProducts()
{
    return Utils::AsyncResult<ShopProductList>::WithData({});
}

std::shared_ptr<Utils::AsyncResult<bool>> IFlowServices::BuyProduct(const ShopProductInfo&)
{
    return Utils::AsyncResult<bool>::WithError("not.supported", "No shop on this device");
}

void IFlowServices::SendBuyIntent(const ShopProductInfo& product)
{
    Api::Commands::ClientServices::SendEvent(
        Metrics::MetricEvents::EVENT_SH_BUY_ITEM_INTENT,
        Metrics::MetricsDataGenerator::DataForBuyingShopProductIntent(product.Id, product.Quantity,
                                                                      product.CostCurrency, product.CostValue));
}

void IFlowServices::InitVideoAds(const std::string&)
{
    Engine::Debug::LogWarning("ADVERTISING ID NOT FOUND, VIDEO ADS WILL NOT BE AVAILABLE");
}

bool IFlowServices::SkipCheckStates() const
{
    return !Settings::GameSettings::DebugCheckStates();
}

std::string IFlowServices::StorePage() const
{
    const auto& identifier = Settings::GameSettings::Identifier();
    // Callers must expect an empty string when the identifier is absent or blank.
    if (!identifier || identifier->empty())
        return std::string();
    return "https://play.google.com/store/apps/details?id=" + *identifier;
}

IFlowServices& FlowServices::Get()
{
    static IFlowServices defaults;
    return Installed() ? *Installed() : defaults;
}

void FlowServices::Set(std::shared_ptr<IFlowServices> services)
{
    // Setting null brings the defaults back. The former services may be destroyed here, so call
    // Get again instead of keeping its reference.
    Installed() = std::move(services);
}

} // namespace Game::Logic
