/*
 * Runs the shop tab from two sources: product lists, fetched once by a routine that Awake starts,
 * and the wallet, whose change event drives the balance labels. A tap on a cell goes from the
 * cell's stored callback to the screen, which reports the intent and waits for the purchase in a
 * routine of its own. Balances are not touched by the purchase code; they move only through the
 * wallet event. Callbacks on buttons and cells hold a Ref and look the object up again when they
 * run.
 */
#include "game/screens/main/ShopSubScreen.h"

#include <algorithm>
#include <cstdlib>

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "foundation/core/AssetsManager.h"
#include "game/screens/main/MainScreen.h"
#include "game/screens/popups/MessagePopup.h"
#include "player/model/Player.h"
#include "player/model/PlayerWallet.h"
#include "presentation/ui/ButtonId.h"
#include "presentation/ui/UIManager.h"
#include "presentation/widgets/AtlasUtils.h"
#include "presentation/widgets/LocalizationHelper.h"

namespace Game::UI {

using Corvane::Utils::Assets::AssetsManager;

namespace {

// Null when there is no UI manager or when the screen it returns is not a MainScreen, so callers
// must check.
MainScreen* ActiveMainScreen()
{
    auto* ui = Corvane::UI::UIManager::Instance();
    return ui ? dynamic_cast<MainScreen*>(ui->GetActiveScreen(MainScreen::SCREEN_NAME)) : nullptr;
}

// A missing animator or a state absent from layer 0 is skipped silently.
void PlayState(const Engine::Ref<Engine::Animator>& animator, const std::string& state)
{
    if (auto* a = animator.get(); a && a->HasState(0, state))
        a->Play(state);
}

} // namespace

// The index is held within the pictures that have a name: the fifth coin pack gets "ShopCoin03",
// the fifth gem pack "ShopGem05", and an index of 0 gets picture 1.
std::string ShopProductView::GetIcon(int index, Product::Item item)
{
    if (item == Product::Item::Coins)
        return "ShopCoin0" + std::to_string(std::clamp(index, 1, 3));
    return "ShopGem0" + std::to_string(std::clamp(index, 1, 6));
}

void ShopProductView::Setup(int index, const Product& product, std::function<void(const Product&)> onBuy)
{
    _onBuy = std::move(onBuy);
    // Stored before UpdateButtonsIds runs, because that method appends _product.Id.
    _product = product;
    UpdateButtonsIds();

    Corvane::Localization::LabelValues values;
    values["quantity"] = std::to_string(product.Quantity);
    if (product.LocalizedCost)
        values["cost"] = *product.LocalizedCost;
    Corvane::Localization::LocalizationHelper::RefreshTemplateLabels(&gameObject(), values);

    // The listener is added once per cell, so a repeated Setup does not make one tap buy twice. It
    // reads _product and _onBuy at the time of the tap and so follows the latest Setup.
    if (!wired_) {
        wired_ = true;
        if (auto* b = BtnBuy.get()) {
            Engine::Ref<ShopProductView> self(this);
            b->onClick.Add([self] {
                if (auto* s = self.get())
                    s->OnBuy();
            });
        }
    }
    if (auto* thumb = Thumb.get()) {
        auto sprite = AtlasUtils::GetSprite(ATLAS, GetIcon(index, product.item));
        if (!sprite)
            Engine::Debug::LogWarning("No sprite " + GetIcon(index, product.item) + " in " + ATLAS);
        thumb->SetSprite(sprite);
        thumb->SetNativeSize();
    }
    // Coin packs are paid in gems.
    if (auto* icon = ButtonHCIcon.get())
        icon->SetActive(product.item == Product::Item::Coins);
}

void ShopProductView::UpdateButtonsIds()
{
    // The template's ids followed by the product's id; set anew from the template's ids, never growing.
    auto ids = gameObject().GetComponentsInChildren<Corvane::UI::ButtonId>(true);
    // The first pass finds baseIds_ empty and saves the template's ids by position. Later passes
    // with the same number of children reuse them: "buy" becomes "buyp1" and then "buyp2", not
    // "buyp1p2".
    if (baseIds_.size() != ids.size()) {
        baseIds_.clear();
        for (auto* id : ids)
            baseIds_.push_back(id->ComponentId());
    }
    for (size_t i = 0; i < ids.size(); ++i)
        ids[i]->Id = baseIds_[i] + _product.Id;
}

void ShopProductView::OnBuy()
{
    if (_onBuy)
        _onBuy(_product);
}

void ShopSubScreen::Awake()
{
    wallet = PlayerData::Player::Instance().wallet();
    if (wallet)
        walletChanged = Engine::Subscription(wallet->Changed, [this] { OnUserWalletChanged(); });
    shopHelper = Logic::FlowServices::Get().CreateShopHelper();
    // The balances are seeded before the first OnUserWalletChanged, which then finds nothing
    // changed and writes the labels without an animation.
    currentCoins = wallet ? wallet->Coins() : 0;
    currentGems = wallet ? wallet->Gems() : 0;
    OnUserWalletChanged();
    if (auto* b = closeButton.get()) {
        Engine::Ref<ShopSubScreen> self(this);
        closeToken = b->onClick.Add([self] {
            if (auto* s = self.get())
                s->onCloseButtonClick();
        });
    }
    StartRoutine(FillProducts());
}

void ShopSubScreen::OnDestroy()
{
    Destroy();
}

// Can run more than once, for instance directly and then from OnDestroy: helperShown and
// closeToken are reset, so the second pass neither hides nor removes anything. Resetting
// walletChanged drops the handler that captured this.
void ShopSubScreen::Destroy()
{
    walletChanged = {};
    if (shopHelper && helperShown)
        shopHelper->Hide();
    helperShown = false;
    if (closeToken != 0) {
        if (auto* b = closeButton.get())
            b->onClick.Remove(closeToken);
        closeToken = 0;
    }
}

void ShopSubScreen::onCloseButtonClick()
{
    if (auto* main = ActiveMainScreen())
        main->GoToMainScreen();
}

void ShopSubScreen::OnShow()
{
    Engine::Debug::Log("Show shop");
    // helperShown pairs Show with Hide, so repeated OnShow calls show the group once.
    if (shopHelper && !helperShown)
        shopHelper->Show();
    helperShown = true;
}

void ShopSubScreen::OnHide()
{
    Engine::Debug::Log("Hide shop");
    if (shopHelper && helperShown)
        shopHelper->Hide();
    helperShown = false;
}

// Coins are requested only after the gems request has finished, whether or not it succeeded.
// filled therefore means that both lists were tried, not that cells exist.
Engine::Routine ShopSubScreen::FillProducts()
{
    productsViews.clear();
    auto byQuantity = [](const Product& a, const Product& b) { return a.Quantity < b.Quantity; };
    // A list that cannot be fetched leaves its grid empty.
    auto gems = Logic::FlowServices::Get().GetGemsProducts();
    co_yield gems;
    if (gems->Success()) {
        auto list = gems->Data();
        // The place after sorting chooses the picture: quantities 500, 100, 300 become 100, 300,
        // 500 with indices 1, 2, 3. The stable sort keeps packs of equal quantity in the order
        // they were delivered.
        std::stable_sort(list.begin(), list.end(), byQuantity);
        for (size_t i = 0; i < list.size(); ++i)
            CreateShopProductView(static_cast<int>(i) + 1, list[i]);
    }
    auto coins = Logic::FlowServices::Get().GetCoinsProducts();
    co_yield coins;
    if (coins->Success()) {
        auto list = coins->Data();
        std::stable_sort(list.begin(), list.end(), byQuantity);
        for (size_t i = 0; i < list.size(); ++i)
            CreateShopProductView(static_cast<int>(i) + 1, list[i]);
    }
    filled = true;
}

// Gems go to HCGrid and other items to SCGrid. A missing template or grid costs only this cell:
// the error is logged and the caller's loop goes on.
void ShopSubScreen::CreateShopProductView(int index, const Product& product)
{
    auto* grid = (product.item == Product::Item::Gems ? HCGrid : SCGrid).get();
    auto cell = AssetsManager::LoadTemplate(PRODUCT_TEMPLATE);
    auto* object = cell && grid ? Engine::Instantiate(cell, grid) : nullptr;
    if (!object) {
        Engine::Debug::LogError(std::string("Cannot make the shop cell ") + PRODUCT_TEMPLATE);
        return;
    }
    object->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    Engine::Ref<ShopSubScreen> self(this);
    if (auto* view = object->GetComponent<ShopProductView>())
        view->Setup(index, product, [self](const Product& p) {
            if (auto* s = self.get())
                s->OnBuyProduct(p);
        });
    productsViews.emplace_back(object);
}

void ShopSubScreen::OnBuyProduct(const Product& product)
{
    // Sent before the purchase starts, so the intent is reported for purchases that are later
    // cancelled or fail too.
    Logic::FlowServices::Get().SendBuyIntent(product);
    StartRoutine(Buy(product));
}

// The product is taken by value because the routine still reads it after the wait, when the
// caller's reference may no longer be valid.
Engine::Routine ShopSubScreen::Buy(Product product)
{
    auto result = Logic::FlowServices::Get().BuyProduct(product);
    co_yield result;
    // A purchase the player cancelled is no error; success shows in the balances.
    if (result->Failed() && result->ErrorCode() != "cancel") {
        Engine::Debug::Log("Purchase of " + product.Id + " failed: " + result->ErrorCode());
        MessagePopup::Show("ERROR", "ERROR_PURCHASE", nullptr);
    }
}

void ShopSubScreen::ShowBalance(bool gem, int value)
{
    if (auto* t = (gem ? hardCoinText : softCoinText).get())
        t->SetText(std::to_string(value));
}

// currentCoins and currentGems hold the balances of the last call, not the numbers on screen. If
// coins go from 100 to 150 and then to 170 while the label shows 120, the second count runs from
// 150 to 170.
void ShopSubScreen::OnUserWalletChanged()
{
    const int walletCoins = wallet ? wallet->Coins() : 0;
    const int walletGems = wallet ? wallet->Gems() : 0;
    auto update = [this](bool gem, int shown, int now) {
        auto& running = gem ? gemsCount : coinsCount;
        if (shown == now) {
            // An unchanged currency with a count in progress is left alone, so a change in gems
            // does not cut short the coin count.
            if (!running || running.IsDone())
                ShowBalance(gem, now);
            return;
        }
        PlayState(gem ? hardCoinAnimator : softCoinAnimator,
                  shown > now ? (gem ? REMOVE_GEM : REMOVE_COINS) : (gem ? ADD_GEM : ADD_COINS));
        // A count still running stops before the next starts.
        if (running)
            StopRoutine(running);
        running = StartRoutine(Count(gem, shown, now));
    };
    update(false, currentCoins, walletCoins);
    update(true, currentGems, walletGems);
    currentCoins = walletCoins;
    currentGems = walletGems;
}

// Moves the label by ones, so from and to must differ or there would be no steps to divide the
// time by. From 100 to 104 makes 4 steps of 0.5 seconds: 101 at once, 104 at about 1.5, and the
// end at 2. From 0 to 1000 is capped at 300 steps and then jumps to the balance.
Engine::Routine ShopSubScreen::Count(bool gem, int from, int to)
{
    const int delta = to - from;
    const int steps = std::min(std::abs(delta), MAX_STEPS);
    const int step = delta > 0 ? 1 : -1;
    const float stepTime = COUNT_TIME / static_cast<float>(steps);
    int value = from;
    int made = 0;
    float elapsed = 0.0f;
    // One step at once, the others one step time apart, however the frames fall.
    while (made < steps) {
        // Works out how many steps should have been made by now, so a slow frame catches up: with
        // 0.5 second steps, 1.2 seconds elapsed gives 1 + 2 = 3.
        const int due = std::min(steps, 1 + static_cast<int>(elapsed / stepTime));
        while (made < due) {
            value += step;
            ++made;
        }
        ShowBalance(gem, value);
        co_yield nullptr;
        elapsed += Engine::Time::deltaTime();
    }
    while (elapsed < COUNT_TIME) {
        co_yield nullptr;
        elapsed += Engine::Time::deltaTime();
    }
    // The wallet is read again here, which covers both the capped steps and a balance that differs
    // from the target.
    ShowBalance(gem, wallet ? (gem ? wallet->Gems() : wallet->Coins()) : 0);
}

} // namespace Game::UI
