#pragma once
// The SHOP tab of the main screen: gem packs and coin packs in two grids, the balances counted like the
// heads-up display's, a purchase started on a tap and a failed one reported.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/contracts/FlowServices.h"

namespace Engine {
class Animator;
class SceneObject;
} // namespace Engine
namespace Engine::UI {
class Button;
class Image;
class RichText;
} // namespace Engine::UI
namespace Game::PlayerData {
class PlayerWallet;
} // namespace Game::PlayerData

namespace Game::UI {

// One product cell: quantity, price, the pack's picture and the buy button.
class ShopProductView : public Engine::Behaviour
{
public:
    using Product = Logic::ShopProductInfo;
    static constexpr const char* ATLAS = "Atlases/Shop";
    std::string TypeName() const override { return "ShopProductView"; }

    Engine::Ref<Engine::UI::Button> BtnBuy;
    Engine::Ref<Engine::UI::Image> Thumb;
    Engine::Ref<Engine::SceneObject> ButtonHCIcon;

    // index is the 1-based place of the product in its sorted list.
    void Setup(int index, const Product& product, std::function<void(const Product&)> onBuy);
    void UpdateButtonsIds();
    // "ShopCoin0{n}" with n = min(index, 3), "ShopGem0{n}" with n = min(index, 6).
    static std::string GetIcon(int index, Product::Item item);
    void OnBuy();
    const Product& product() const { return _product; }

private:
    std::function<void(const Product&)> _onBuy;
    Product _product;
    std::vector<std::string> baseIds_;
    bool wired_ = false;
};

class ShopSubScreen : public Engine::Behaviour
{
public:
    using Product = Logic::ShopProductInfo;
    static constexpr const char* PRODUCT_TEMPLATE = "Templates/Screens/Main/ShopProduct";
    static constexpr const char* ADD_COINS = "addCoins";
    static constexpr const char* REMOVE_COINS = "removeCoins";
    static constexpr const char* ADD_GEM = "addGems";
    static constexpr const char* REMOVE_GEM = "removeGems";
    static constexpr float COUNT_TIME = 2.0f;
    static constexpr int MAX_STEPS = 300;
    std::string TypeName() const override { return "ShopSubScreen"; }

    Engine::Ref<Engine::UI::Button> closeButton;
    Engine::Ref<Engine::SceneObject> HCGrid, SCGrid;
    std::vector<Engine::Ref<Engine::SceneObject>> productsViews;
    Engine::Ref<Engine::UI::RichText> softCoinText, hardCoinText;
    Engine::Ref<Engine::Animator> softCoinAnimator, hardCoinAnimator;

    void Awake() override;
    void OnDestroy() override;

    virtual void onCloseButtonClick();
    virtual void Destroy();
    void OnShow();
    void OnHide();
    void OnBuyProduct(const Product& product);
    void OnUserWalletChanged();

    int CurrentCoins() const { return currentCoins; }
    int CurrentGems() const { return currentGems; }
    bool Filled() const { return filled; }

private:
    Engine::Routine FillProducts();
    Engine::Routine Buy(Product product);
    Engine::Routine Count(bool gem, int from, int to);
    void CreateShopProductView(int index, const Product& product);
    void ShowBalance(bool gem, int value);

    std::shared_ptr<PlayerData::PlayerWallet> wallet;
    // The shop's debug buttons, shown only while the tab is.
    std::unique_ptr<Logic::ICheatGroup> shopHelper;
    bool helperShown = false;
    Engine::Subscription walletChanged;
    Engine::EventToken closeToken = 0;
    Engine::RoutineHandle coinsCount, gemsCount;
    int currentCoins = 0, currentGems = 0;
    bool filled = false;
};

} // namespace Game::UI
