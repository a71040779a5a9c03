#pragma once
// What the game flow asks of the shop, services and debug tools (sign-in, products, ads, notifications,
// the cheat tool). The program installs the real ones; the defaults are the least that keeps start-up
// going: no game services on this device, an empty product list, no ads, no cheat tool.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/core/AsyncResult.h"
#include "player/model/SocialNetwork.h"

namespace Game::PlayerData {
class PlayerCapsules;
class Stage;
} // namespace Game::PlayerData

namespace Game::Logic {

struct SocialCredentials
{
    const Social::SocialNetwork* Network = nullptr;
    std::string SocialId;
    std::string Token;
};

// A product of the shop as the shop tab shows and buys it.
struct ShopProductInfo
{
    enum class Item
    {
        Coins = 0,
        Gems = 1,
    };
    std::string Id;
    Item item = Item::Coins;
    int Quantity = 0;
    // The server's price: "HC" (gems) for coin packs, the store's currency for gem packs.
    std::string CostCurrency;
    double CostValue = 0;
    // The price as the player reads it, when the store or the gem price gives one.
    std::optional<std::string> LocalizedCost;
};
using ShopProductList = std::vector<ShopProductInfo>;

// The map's debug object, made on every entry into Main and destroyed on exit.
class IMainStateHelper
{
public:
    virtual ~IMainStateHelper() = default;
    virtual void Destroy() = 0;
};

// A debug group shown while its screen is shown (the shop tab's).
class ICheatGroup
{
public:
    virtual ~ICheatGroup() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

class IFlowServices
{
public:
    virtual ~IFlowServices() = default;

    // Game-services sign-in.
    virtual std::shared_ptr<Utils::AsyncResult<SocialCredentials>> SocialLogin();
    // The shop's product ids.
    virtual std::shared_ptr<Utils::AsyncResult<std::vector<std::string>>> GetProducts();
    // The gem packs and the coin packs of the shop tab (none by default).
    virtual std::shared_ptr<Utils::AsyncResult<ShopProductList>> GetGemsProducts();
    virtual std::shared_ptr<Utils::AsyncResult<ShopProductList>> GetCoinsProducts();
    // Buys one product of the lists: true once paid and granted; "cancel" when the player gave up.
    virtual std::shared_ptr<Utils::AsyncResult<bool>> BuyProduct(const ShopProductInfo& product);
    // The analytics event of a tap on a product, before the purchase starts.
    virtual void SendBuyIntent(const ShopProductInfo& product);
    // Starts the rewarded-video service with the app id once the device gives its advertising id.
    virtual void InitVideoAds(const std::string& appId);
    // Local notifications: the game has loaded.
    virtual void ApplicationStarted() {}
    // The cheat tool.
    virtual void InitCheatTool() {}
    virtual bool AutoComplete() const { return false; }
    virtual void CompleteRandomChallenge() {}
    // Finishes a story stage through server commands instead of playing it (AutoComplete).
    virtual void CompleteStage(PlayerData::Stage& /*stage*/, std::function<void()> /*onCompleted*/) {}
    // Advances one capsule slot by its status without confirmations (AutoComplete).
    virtual void OpenCapsule(PlayerData::PlayerCapsules& /*capsules*/, int /*slotId*/) {}
    // The shop tab's debug group, or none.
    virtual std::unique_ptr<ICheatGroup> CreateShopHelper() { return nullptr; }
    virtual std::unique_ptr<IMainStateHelper> CreateMainStateHelper() { return nullptr; }
    // The cheat tool's SkipCheckStates: true unless the developer property "checkStates" turns the checks on.
    virtual bool SkipCheckStates() const;
    // The device's native store ("NoneStore" where there is none) and the game's page in it.
    virtual std::string Market() const { return "NoneStore"; }
    virtual std::string StorePage() const;
};

class FlowServices
{
public:
    // The installed services, or the defaults.
    static IFlowServices& Get();
    static void Set(std::shared_ptr<IFlowServices> services);
};

} // namespace Game::Logic
