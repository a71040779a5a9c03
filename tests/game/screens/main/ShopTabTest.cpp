/*
 * Runs the shop tab in a headless scene against a fake shop whose answers each test completes by
 * hand. The fixture first builds the player, then the scene, then installs the fake, and only
 * after that does a test create the tab, because the tab takes its lists from the installed
 * service. Control then alternates: a test fills or fails a pending result, steps frames so that
 * the tab can react, and reads cells, labels or popups. The fake records purchases, intents and
 * debug helper calls in order, which lets tests check sequence as well as outcome.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "foundation/core/AssetsManager.h"
#include "game/contracts/FlowServices.h"
#include "game/screens/main/MainScreen.h"
#include "game/screens/main/ShopSubScreen.h"
#include "game/screens/popups/MessagePopup.h"
#include "player/model/Player.h"
#include "player/model/PlayerCapsules.h"
#include "player/model/PlayerInventory.h"
#include "player/model/PlayerMap.h"
#include "player/model/PlayerProfile.h"
#include "player/model/PlayerState.h"
#include "player/model/PlayerWallet.h"
#include "presentation/ui/ButtonId.h"
#include "presentation/ui/UIManager.h"
#include "tests/game/screens/support/ScreensScene.h"
#include "tests/support/HeadlessTest.h"

namespace {

using Corvane::UI::UIManager;
using Game::Logic::ShopProductInfo;
using Game::Logic::ShopProductList;
using Game::PlayerData::Player;
using Game::UI::ShopProductView;
using Game::UI::ShopSubScreen;
using Game::Utils::AsyncResult;
using Item = ShopProductInfo::Item;

// Derives currency and price text from the item: coin packs are priced in "HC" with a bare number,
// gem packs in "EUR" with a suffix. So Pack("gems80", Item::Gems, 80, 0.99) reads "0.99 EUR", and
// a coin pack at 10 reads "10".
ShopProductInfo Pack(const std::string& id, Item item, int quantity, double price)
{
    ShopProductInfo p;
    p.Id = id;
    p.item = item;
    p.Quantity = quantity;
    p.CostCurrency = item == Item::Coins ? "HC" : "EUR";
    p.CostValue = price;
    // Default stream formatting drops trailing zeros, so 10.0 becomes "10"; std::to_string would
    // give "10.000000" and break the label checks.
    std::ostringstream text;
    text << price << (item == Item::Coins ? "" : " EUR");
    p.LocalizedCost = text.str();
    return p;
}

// The shop as the tab sees it: lists and purchases the test completes when it wants.
class FakeShop : public Game::Logic::IFlowServices
{
public:
    // Every call hands out the same pending object, so filling gems or coins from the test
    // completes the very result the tab is waiting on.
    std::shared_ptr<AsyncResult<ShopProductList>> GetGemsProducts() override { return gems; }
    std::shared_ptr<AsyncResult<ShopProductList>> GetCoinsProducts() override { return coins; }
    std::shared_ptr<AsyncResult<bool>> BuyProduct(const ShopProductInfo& product) override
    {
        bought.push_back(product.Id);
        // Each purchase gets a fresh result, so one that has already finished cannot answer the
        // next press. Until the first purchase, buy is null.
        buy = std::make_shared<AsyncResult<bool>>();
        return buy;
    }
    void SendBuyIntent(const ShopProductInfo& product) override { intents.push_back(product.Id); }
    std::unique_ptr<Game::Logic::ICheatGroup> CreateShopHelper() override
    {
        struct Group : Game::Logic::ICheatGroup
        {
            // Keeps a reference to the fake's own vector rather than a copy, so the calls stay
            // readable in the test. The group must therefore not outlive the FakeShop that made
            // it.
            explicit Group(std::vector<std::string>& calls) : calls(calls) {}
            void Show() override { calls.push_back("show"); }
            void Hide() override { calls.push_back("hide"); }
            std::vector<std::string>& calls;
        };
        return std::make_unique<Group>(helperCalls);
    }

    std::shared_ptr<AsyncResult<ShopProductList>> gems = std::make_shared<AsyncResult<ShopProductList>>();
    std::shared_ptr<AsyncResult<ShopProductList>> coins = std::make_shared<AsyncResult<ShopProductList>>();
    std::shared_ptr<AsyncResult<bool>> buy;
    std::vector<std::string> bought, intents, helperCalls;
};

// Fixture that gives each test a player with 50 coins and 30 gems, a scene and a fresh FakeShop.
// The balances are the starting points for the numbers in the counting test.
class ShopTabTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        // The player is a singleton, so one left over from an earlier test is dropped before the
        // new state goes in.
        Player::DestroyInstance();
        auto wallet = std::make_shared<Game::PlayerData::PlayerWallet>();
        wallet->Coins(50);
        wallet->Gems(30);
        Game::Api::States::PlayerState state(
            std::make_shared<Game::PlayerData::PlayerProfile>(), wallet,
            std::make_shared<Game::PlayerData::PlayerCapsules>(), std::make_shared<Game::PlayerData::PlayerMap>(),
            std::make_shared<Game::PlayerData::PlayerInventory>(), nullptr, 0, 1, 100, nullptr, nullptr);
        Player::Instance().InitializePlayerState(state);
        Game::Testing::MakeScreensScene(events);
        shop = std::make_shared<FakeShop>();
        // Has to happen before MakeTab, since the tab requests its products from whatever service
        // is set.
        Game::Logic::FlowServices::Set(shop);
        Step();
    }
    void TearDown() override
    {
        // The service is held globally, so it is cleared here to keep this test's fake from
        // reaching the next one.
        Game::Logic::FlowServices::Set(nullptr);
        Game::Api::Commands::ClientServices::Reset();
        HeadlessTest::TearDown();
        Player::DestroyInstance();
    }
    // Creates the tab from its template under the canvas and runs one frame so that it can start.
    // A failed load is recorded with the log and returned as null, so callers must ASSERT on the
    // result. EXPECT is used here because gtest's ASSERT macros work only in functions returning
    // void.
    ShopSubScreen* MakeTab()
    {
        auto* object = Engine::Instantiate(Engine::Resources::LoadTemplate("Templates/Screens/Main/MainScreenTabShop"),
                                           Engine::SceneObject::Find("Canvas"));
        EXPECT_NE(object, nullptr) << Engine::Testing::Dump(log());
        Step();
        return object ? object->GetComponent<ShopSubScreen>() : nullptr;
    }
    // Returns the cells in the order the grid holds them; the tests index into this to check
    // sorting.
    static std::vector<ShopProductView*> Cells(Engine::Ref<Engine::SceneObject>& grid)
    {
        return grid->GetComponentsInChildren<ShopProductView>(true);
    }
    // The path has to name an existing child with a RichText, because the lookups are chained
    // without a check.
    static std::string Label(ShopProductView* cell, const std::string& path)
    {
        return cell->gameObject().FindChild(path)->GetComponent<Engine::UI::RichText>()->text();
    }
    // If the atlas does not load the result is null, so the caller's expectation fails instead of
    // the test crashing.
    static std::shared_ptr<Engine::Sprite> Icon(const std::string& name)
    {
        auto atlas = Corvane::Utils::Assets::AssetsManager::Load<Engine::SpriteAtlas>(ShopProductView::ATLAS);
        return atlas ? atlas->GetSprite(name) : nullptr;
    }
    // The last entry of the active list is the popup on top; with none open the result is null.
    Corvane::UI::UIPopup* TopPopup() const
    {
        auto open = UIManager::Instance()->ActivePopups();
        return open.empty() ? nullptr : open.back();
    }

    std::vector<Game::Testing::SentEvent> events;
    std::shared_ptr<FakeShop> shop;
};

// The gem packs arrive as 500, 80, 1200 and must appear as 80, 500, 1200. Pictures follow the
// sorted position, not the order of arrival, so the pack of 80 gets ShopGem01 although it came
// second.
TEST_F(ShopTabTest, GemPacksAreSortedByQuantityWithTheirPicturesAndCoinPacksShowTheGemPrice)
{
    ShopSubScreen* tab = MakeTab();
    ASSERT_NE(tab, nullptr);
    EXPECT_TRUE(Cells(tab->HCGrid).empty()) << "waits for the list";
    shop->gems->FillData({Pack("gems500", Item::Gems, 500, 4.99), Pack("gems80", Item::Gems, 80, 0.99),
                          Pack("gems1200", Item::Gems, 1200, 9.99)});
    // Only the gem list has been answered at this point, so the tab must still count as unfilled
    // after the frame.
    Step();
    EXPECT_FALSE(tab->Filled()) << "the coin packs come after the gem packs";
    shop->coins->FillData({Pack("coins100", Item::Coins, 100, 10)});
    Step(2);
    ASSERT_TRUE(tab->Filled());

    auto gems = Cells(tab->HCGrid);
    // A fatal check, because the loop below indexes expected by the number of cells and would run
    // past its three entries if there were more.
    ASSERT_EQ(gems.size(), 3u);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"80", "ShopGem01"}, {"500", "ShopGem02"}, {"1200", "ShopGem03"}};
    for (size_t i = 0; i < gems.size(); ++i) {
        EXPECT_EQ(Label(gems[i], "Quantity"), expected[i].first);
        ASSERT_NE(gems[i]->Thumb->sprite(), nullptr);
        EXPECT_EQ(gems[i]->Thumb->sprite()->name(), expected[i].second);
        EXPECT_FALSE(gems[i]->ButtonHCIcon->activeSelf()) << "gem packs cost money";
    }
    EXPECT_EQ(Label(gems[0], "Buy/Label"), "0.99 EUR");
    // The button id is the prefix "BuyProduct" followed directly by the product id, with no
    // separator.
    EXPECT_EQ(gems[0]->BtnBuy->GetComponent<Corvane::UI::ButtonId>()->Id, "BuyProductgems80");

    auto coins = Cells(tab->SCGrid);
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_TRUE(coins[0]->ButtonHCIcon->activeSelf()) << "coin packs cost gems";
    EXPECT_EQ(Label(coins[0], "Buy/Label"), "10");
    // Both grids share one collection of views: three gem packs and one coin pack.
    EXPECT_EQ(tab->productsViews.size(), 4u);
}

// Picture numbers start at 1 and stop at the last one drawn for the kind: coin index 4 gives
// ShopCoin03 again, and gem index 7 gives ShopGem06.
TEST_F(ShopTabTest, LaterPacksRepeatTheLastPicture)
{
    struct Case
    {
        int index;
        Item item;
        std::string icon;
    };
    const Case cases[] = {{1, Item::Coins, "ShopCoin01"}, {3, Item::Coins, "ShopCoin03"},
                          {4, Item::Coins, "ShopCoin03"}, {6, Item::Gems, "ShopGem06"},
                          {7, Item::Gems, "ShopGem06"},   {1, Item::Gems, "ShopGem01"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ShopProductView::GetIcon(c.index, c.item), c.icon) << c.index;
        // Checking the atlas as well ties the highest picture number to the art: a name beyond the
        // last sprite would pass the string check but have nothing to show.
        EXPECT_NE(Icon(c.icon), nullptr) << "the atlas holds " << c.icon;
    }
}

TEST_F(ShopTabTest, AListThatFailsLeavesItsGridEmptyAndTheOtherIsStillFilled)
{
    ShopSubScreen* tab = MakeTab();
    ASSERT_NE(tab, nullptr);
    // The first list fails, so this also shows that the coin list is not held back by an error in
    // the gem list.
    shop->gems->SetError("timeout", "no answer");
    // Given in descending order on purpose. After sorting, the pack of 300 stands second, which is
    // why it carries ShopCoin02 below.
    shop->coins->FillData({Pack("coins300", Item::Coins, 300, 25), Pack("coins100", Item::Coins, 100, 10)});
    Step(3);
    EXPECT_TRUE(Cells(tab->HCGrid).empty());
    auto coins = Cells(tab->SCGrid);
    ASSERT_EQ(coins.size(), 2u);
    EXPECT_EQ(Label(coins[0], "Quantity"), "100");
    ASSERT_NE(coins[1]->Thumb->sprite(), nullptr);
    EXPECT_EQ(coins[1]->Thumb->sprite()->name(), "ShopCoin02");
    EXPECT_EQ(TopPopup(), nullptr) << "nothing is reported";
}

// Presses the same buy button for three outcomes in turn: a cancel and a success stay silent,
// while another error brings up the message popup.
TEST_F(ShopTabTest, AFailedPurchaseShowsTheErrorUnlessThePlayerCancelled)
{
    ShopSubScreen* tab = MakeTab();
    ASSERT_NE(tab, nullptr);
    shop->gems->FillData({Pack("gems80", Item::Gems, 80, 0.99)});
    // An empty list is still an answer; it completes the coin request without adding cells.
    shop->coins->FillData({});
    Step(3);
    auto cells = Cells(tab->HCGrid);
    ASSERT_EQ(cells.size(), 1u);

    struct Case
    {
        std::string error; // empty: success
        bool popup;
    };
    const Case cases[] = {{"cancel", false}, {"", false}, {"not.available", true}};
    for (const auto& c : cases) {
        cells[0]->BtnBuy->Press();
        ASSERT_TRUE(shop->buy);
        // A frame passes while the result is still pending, to show that the press alone opens
        // nothing.
        Step();
        EXPECT_EQ(TopPopup(), nullptr) << "nothing while the purchase runs";
        if (c.error.empty())
            shop->buy->FillData(true);
        else
            shop->buy->SetError(c.error, "failed");
        StepSeconds(0.5f);
        // Casting null yields null, so "no popup" and "a popup of another type" both count as no
        // message.
        auto* popup = dynamic_cast<Game::UI::MessagePopup*>(TopPopup());
        EXPECT_EQ(popup != nullptr, c.popup) << c.error;
        if (popup) {
            EXPECT_EQ(popup->messageText->text(), "The purchase could not be completed. Please try again.");
            // A message left open would make the next case fail its check that nothing shows
            // during the purchase, so the order of the cases stays free.
            UIManager::Instance()->CloseAllPopups();
            StepSeconds(0.5f);
        }
    }
    EXPECT_EQ(shop->intents, (std::vector<std::string>{"gems80", "gems80", "gems80"}))
        << "the intent goes out before each purchase";
    // Together with the intents this shows one intent and one purchase for each press, whatever
    // the earlier outcome was.
    EXPECT_EQ(shop->bought.size(), 3u);
}

// Samples both labels every frame while they count. Coins go from 50 to 150 and gems from 30 to
// 20, and neither may turn back or overshoot.
TEST_F(ShopTabTest, BalancesCountOneByOneToTheWalletAndNeverPastIt)
{
    ShopSubScreen* tab = MakeTab();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->softCoinText->text(), "50");
    EXPECT_EQ(tab->hardCoinText->text(), "30");

    // 100 coins bought for 10 gems.
    auto wallet = Player::Instance().wallet();
    wallet->UpdateGems(-10);
    wallet->UpdateCoins(100);
    std::vector<int> coinsSeen, gemsSeen;
    // 150 frames are 2.5 s at 60 frames a second, while 100 coins at 50 a second need 2 s, so the
    // count ends well inside the loop.
    for (int frame = 0; frame < 150; ++frame) {
        // Read before stepping, so the first sample is what the label shows straight after the
        // wallet changed: 51, not 50.
        coinsSeen.push_back(std::stoi(tab->softCoinText->text()));
        gemsSeen.push_back(std::stoi(tab->hardCoinText->text()));
        Step();
    }
    for (size_t i = 1; i < coinsSeen.size(); ++i) {
        EXPECT_GE(coinsSeen[i], coinsSeen[i - 1]);
        EXPECT_LE(coinsSeen[i] - coinsSeen[i - 1], 1) << "one coin a step, 50 steps a second at 60 frames";
        EXPECT_LE(coinsSeen[i], 150);
        EXPECT_LE(gemsSeen[i], gemsSeen[i - 1]);
    }
    EXPECT_EQ(coinsSeen.front(), 51) << "the first step shows at once";
    // Frame 90 is 1.5 s in, where about 75 steps have run and the label is near 126, still short
    // of the end.
    EXPECT_LT(coinsSeen[90], 150) << "about 2 s in all";
    EXPECT_EQ(coinsSeen.back(), 150);
    EXPECT_EQ(gemsSeen.back(), 20);
    EXPECT_EQ(tab->CurrentCoins(), 150);

    // A change during a count restarts it from the last balance taken over, towards the new one.
    wallet->UpdateCoins(-40);
    // 150 - 40 = 110, and the wait is longer than the 2 s that a full count takes.
    StepSeconds(2.2f);
    EXPECT_EQ(tab->softCoinText->text(), "110");
    tab->Destroy();
    // A tab still listening would count on to 115 during the wait.
    wallet->UpdateCoins(5);
    StepSeconds(2.2f);
    EXPECT_EQ(tab->softCoinText->text(), "110") << "left the wallet";
}

// The tab here is created separately from the main screen's own, so its close button must reach
// the active main screen through shared state rather than through a parent.
TEST_F(ShopTabTest, CloseButtonReturnsTheMainScreenToTheMapTab)
{
    auto* main =
        dynamic_cast<Game::UI::MainScreen*>(UIManager::Instance()->ShowScreen(Game::UI::MainScreen::SCREEN_NAME));
    ASSERT_NE(main, nullptr);
    Step(2);
    // Moves to the shop first; otherwise ending on the main tab would prove nothing.
    main->onShopButtonClick();
    StepSeconds(0.5f); // the slide
    ASSERT_EQ(main->CurrentTab(), Game::UI::MainScreen::Tabs::SHOP);
    ShopSubScreen* tab = MakeTab();
    ASSERT_NE(tab, nullptr);
    tab->closeButton->Press();
    StepSeconds(0.5f);
    EXPECT_EQ(main->CurrentTab(), Game::UI::MainScreen::Tabs::MAIN);
}

// A repeated OnShow adds no second "show", and destroying a tab that is still shown counts as
// hiding it. The five calls below therefore leave four entries: show, hide, show, hide.
TEST_F(ShopTabTest, TheDebugButtonsLiveOnlyWhileTheTabIsShown)
{
    ShopSubScreen* tab = MakeTab();
    ASSERT_NE(tab, nullptr);
    // Creating the tab must not bring up the helper; only OnShow does.
    EXPECT_TRUE(shop->helperCalls.empty());
    tab->OnShow();
    tab->OnShow();
    tab->OnHide();
    tab->OnShow();
    tab->Destroy();
    EXPECT_EQ(shop->helperCalls, (std::vector<std::string>{"show", "hide", "show", "hide"}));
}

} // namespace
