// The shop against the local game server's core in test mode: products, purchases in both stores,
// the wallet after each, replays, and the fixes around transactions and stores.
#include <fstream>
#include <unistd.h>
#include <unordered_set>

#include "engine/prefs/PlayerPrefs.h"
#include "foundation/core/EnvironmentUtils.h"
#include "player/facades/PlayerFacade.h"
#include "player/model/Player.h"
#include "player/model/PlayerWallet.h"
#include "server/commands/ServerPlayerServices.h"
#include "services/ServicesWiring.h"
#include "services/metrics/Analytics.h"
#include "services/shop/NativeShopStrategy.h"
#include "services/shop/ShopFacade.h"
#include "services/shop/SimulatedStore.h"
#include "tests/server/ServerFixture.h"

namespace ServicesTests {
namespace {

using namespace Game::Shop;
using Purchasing::SimulatedOutcome;
using Purchasing::SimulatedStore;

// Runs purchases from the product list to the wallet, against a server inside the test and a
// simulated device store. SetUp hands the store to NativeShopStrategy, drops any earlier
// ShopFacade and signs up a player, who starts with 30 gems and 300 coins. A test sets how the
// store will behave, calls Buy() and then checks the wallet, the claims sent and what the store
// still holds as pending. Calling ShopFacade::Reset() in the middle of a test stands for a restart
// of the game, with the store object living on.
class ShopFlow : public ServerTests::ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        store = std::make_shared<SimulatedStore>();
        // The provider captures this and reads the store member when called. TearDown has to
        // remove it, or it would point to a destroyed fixture.
        Strategies::NativeShopStrategy::SetServiceProvider([this] { return store; });
        // A static setting that StoreInitialisationTimesOut lowers and TearDown leaves alone, so
        // it is set again for each test.
        Strategies::NativeShopStrategy::SetInitTimeout(15.0f);
        MarketSettings::SetNativeMarket(Market::GoogleStore);
        // Comes after the statics above, so no facade from an earlier test carries on with its own
        // products or store.
        ShopFacade::Reset();
        BeforeSignUp();
        SignUpAndLoad();
    }
    // Runs when the shop is set up but no player exists yet. This is the point to swap the server
    // or install analytics that must see the login.
    virtual void BeforeSignUp() {}
    void TearDown() override
    {
        // The facade goes before the provider and the market that it works with.
        ShopFacade::Reset();
        Strategies::NativeShopStrategy::SetServiceProvider(nullptr);
        MarketSettings::SetNativeMarket(Market::None);
        ServerFixture::TearDown();
    }

    // Tells that the result has arrived, not that it succeeded: a failed result is done too. False
    // means the limit ran out.
    template <typename T> bool Done(const Game::Utils::AsyncResultPtr<T>& r)
    {
        return StepUntil([&] { return r->IsDone(); }, 400);
    }
    // Uses EXPECT because a gtest ASSERT cannot be used in a function that returns a value. After
    // a failure the test goes on with whatever list there is.
    ProductList Products()
    {
        auto list = ShopFacade::Instance().GetProducts();
        EXPECT_TRUE(Done(list));
        EXPECT_TRUE(list->Success()) << list->ErrorCode() << " " << list->ErrorMessage();
        return list->Data();
    }
    // Matches the product's own id, not that of its promotion: "gems_medium" is found,
    // "gems_medium_sale" is not.
    ProductPtr Find(const std::string& id)
    {
        for (auto& p : Products())
            if (p->Id == id)
                return p;
        ADD_FAILURE() << "no product " << id;
        return nullptr;
    }
    // Success is left for the caller to check, since several tests expect an error code.
    Game::Utils::AsyncResultPtr<bool> Buy(const std::string& id)
    {
        auto result = ShopFacade::Instance().Buy(Find(id));
        EXPECT_TRUE(Done(result));
        // Gives work that follows the result a few more steps before the caller looks at wallet,
        // popups and requests.
        Settle(5);
        return result;
    }
    // Counts claims to both stores, /shop/tessary/reclaim and /shop/android/reclaim, over the
    // whole test and with resends included.
    int Claims() const { return static_cast<int>(SentTo("/reclaim").size()); }

    // Held here as well as by its users, so pending purchases survive ShopFacade::Reset().
    std::shared_ptr<SimulatedStore> store;
};

TEST_F(ShopFlow, ProductListHasCoinPacksFirstAndAnswersToPromotionIds)
{
    ProductList products = Products();
    // Three coin packs and three gem packs; the indexes used below rely on this order.
    ASSERT_EQ(products.size(), 6u);
    std::vector<std::string> ids;
    for (auto& p : products)
        ids.push_back(p->Id);
    EXPECT_EQ(ids, (std::vector<std::string>{"coins_small", "coins_medium", "coins_large", "gems_small", "gems_medium",
                                             "gems_large"}));
    ProductPtr medium = products[4];
    ASSERT_TRUE(medium->Promo);
    // A product on promotion keeps its own Id, but is bought under the promotion's id.
    EXPECT_EQ(medium->PurchaseId(), "gems_medium_sale");
    EXPECT_FLOAT_EQ(medium->Promo->Discount, 0.2f);
    EXPECT_DOUBLE_EQ(medium->Cost.Value, 4.99);
    EXPECT_EQ(medium->Cost.FormattedValue, "4.99");
    ASSERT_TRUE(medium->LocalizedCost);
    EXPECT_EQ(medium->LocalizedCost->FormattedValue, "4.99 USD");
    // Markets are compared by address, so the product has to refer to the static object itself,
    // not to a copy.
    EXPECT_EQ(&medium->GetMarket(), &Market::GoogleStore);
    EXPECT_EQ(products[0]->LocalizedCost->FormattedValue, "10");
    EXPECT_EQ(&products[0]->GetMarket(), &Market::TessaryStore);

    // Found by the promotion's id in the cached list, without asking the server again.
    std::size_t lists = SentTo("/shop/android").size();
    // The count of list requests was taken just before, so an equal count afterwards shows that
    // this lookup sent none.
    auto byPromo = ShopFacade::Instance().GetProductById("gems_medium_sale");
    ASSERT_TRUE(Done(byPromo));
    ASSERT_TRUE(byPromo->Success());
    // Compares pointers: the lookup must return the very object of the earlier list.
    EXPECT_EQ(byPromo->Data(), medium);
    EXPECT_EQ(SentTo("/shop/android").size(), lists);

    auto gems = ShopFacade::Instance().GetGemsProducts();
    ASSERT_TRUE(Done(gems));
    EXPECT_EQ(gems->Data().size(), 3u);
}

TEST_F(ShopFlow, CoinPackIsBoughtWithGemsAndItsClaimedMarkDropped)
{
    auto bought = Buy("coins_small");
    ASSERT_TRUE(bought->Success()) << bought->ErrorCode() << " " << bought->ErrorMessage();
    auto& facade = Game::Facades::PlayerFacade::Instance();
    // The pack costs 10 gems and holds 500 coins: 30 - 10 = 20 and 300 + 500 = 800.
    EXPECT_EQ(facade.GetHardCoins(), 20);
    EXPECT_EQ(facade.GetSoftCoins(), 800);
    ExpectModelMatchesServer();
    // The blocker was raised once and is down again. One left up would show as a count above zero.
    EXPECT_EQ(popups->blockers, 0);
    EXPECT_EQ(popups->blockerShows, 1);

    // The claim went out once with the in-game receipt; its device mark is gone once confirmed.
    auto sent = SentTo("/shop/tessary/reclaim");
    ASSERT_EQ(sent.size(), 1u);
    auto body = nlohmann::json::parse(*sent[0].body);
    EXPECT_EQ(body["productId"], "coins_small");
    // The in-game receipt travels as JSON text inside the JSON body, so it is parsed a second
    // time. A claim for the device store carries an object instead.
    auto receipt = nlohmann::json::parse(body["data"].get<std::string>());
    std::string id = receipt["transactionId"];
    // Searching backwards from position 0 can match at the very start alone, which makes this a
    // prefix test.
    EXPECT_EQ(id.rfind("T-" + facade.GetUserId() + "-", 0), 0u);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("claimed." + id));
}

TEST_F(ShopFlow, NotEnoughGemsIsACancelWithTheNoGemsMessage)
{
    auto bought = Buy("coins_large"); // 70 gems, 30 held
    // Shares its code with a purchase the player cancelled; the message is what tells the two
    // apart.
    EXPECT_EQ(bought->ErrorCode(), "cancel");
    EXPECT_EQ(bought->ErrorMessage(), "Cannot afford product");
    EXPECT_EQ(popups->Count("NO_GEMS"), 1);
    // The purchase is refused before any claim goes out, so the server has nothing to undo.
    EXPECT_EQ(Claims(), 0);
    ExpectModelMatchesServer();
}

TEST_F(ShopFlow, GemPackLeftPendingIsGrantedOnceWhenDelivered)
{
    // The outcome is set before the purchase, so the store leaves this one unpaid and the shop has
    // nothing to claim yet.
    store->SetOutcome(SimulatedOutcome::Pending);
    auto bought = Buy("gems_small");
    EXPECT_FALSE(bought->Success());
    EXPECT_EQ(bought->ErrorCode(), "ExistingPurchasePending");
    EXPECT_EQ(Claims(), 0);
    ExpectModelMatchesServer();
    EXPECT_EQ(store->PendingProducts(), (std::vector<std::string>{"gems_small"}));

    // The payment goes through; the next start's store connection delivers it outside any buy.
    ShopFacade::Reset();
    // Called for its effect, not its list: loading the products connects the new facade to the
    // store, which then delivers the waiting purchase.
    Products();
    // Waits for the claim and for the shop to be idle. The claim is counted when sent, so the
    // count alone could let the test read the wallet before the answer is applied.
    ASSERT_TRUE(StepUntil([&] { return Claims() == 1 && !ShopFacade::Instance().Busy(); }));
    Settle(5);
    // 30 gems plus the 50 of the small pack.
    EXPECT_EQ(Game::Facades::PlayerFacade::Instance().GetHardCoins(), 80);
    ExpectModelMatchesServer();
    EXPECT_TRUE(store->PendingProducts().empty());
    EXPECT_EQ(popups->blockers, 0);

    // Nothing is left to deliver again.
    ShopFacade::Reset();
    Products();
    // Leaves time for an unwanted second delivery to show up. The claim count covers the whole
    // test, so it has to stay at 1.
    Settle(20);
    EXPECT_EQ(Claims(), 1);
    EXPECT_EQ(Game::Facades::PlayerFacade::Instance().GetHardCoins(), 80);
}

TEST_F(ShopFlow, GemPackBoughtInTheSimulatedStore)
{
    auto bought = Buy("gems_medium");
    ASSERT_TRUE(bought->Success()) << bought->ErrorCode() << " " << bought->ErrorMessage();
    // 30 gems plus the 300 of the medium pack.
    EXPECT_EQ(Game::Facades::PlayerFacade::Instance().GetHardCoins(), 330);
    ExpectModelMatchesServer();
    auto sent = SentTo("/shop/android/reclaim");
    ASSERT_EQ(sent.size(), 1u);
    auto body = nlohmann::json::parse(*sent[0].body);
    // The claim names the promotion's id, the one the purchase was made under, not "gems_medium".
    EXPECT_EQ(body["productId"], "gems_medium_sale");
    EXPECT_TRUE(body["data"].is_object());
    EXPECT_EQ(body["data"]["signature"].get<std::string>().rfind("TEST", 0), 0u);
    // Once granted, the purchase is confirmed to the store and will not be delivered again.
    EXPECT_TRUE(store->PendingProducts().empty());
    auto stats = ServerState()["stats"];
    EXPECT_EQ(stats["profitablePurchasesCount"], 1);
}

TEST_F(ShopFlow, CancelledAndFailedPurchasesGrantNothing)
{
    struct Case
    {
        SimulatedOutcome outcome;
        std::string code;
    };
    // Both outcomes run for the same player, so the zero claims and the unchanged wallet of the
    // second pass also vouch for the first.
    for (const Case& c : {Case{SimulatedOutcome::Cancel, "cancel"}, Case{SimulatedOutcome::Fail, "PaymentDeclined"}}) {
        store->SetOutcome(c.outcome);
        auto bought = Buy("gems_small");
        EXPECT_EQ(bought->ErrorCode(), c.code);
        EXPECT_EQ(Claims(), 0);
        EXPECT_TRUE(store->PendingProducts().empty());
        ExpectModelMatchesServer();
        EXPECT_EQ(popups->blockers, 0);
    }
}

TEST_F(ShopFlow, ClaimReplayedAfterALostAnswerIsGrantedOnce)
{
    int lost = 0;
    // Returning nothing lets the request go on to the server as usual; returning a response
    // replaces the answer the client gets.
    intercept = [&](const Engine::WebRequestData& d) -> std::optional<Engine::WebResponseData> {
        // Just the first claim loses its answer. Once lost is 1 the resend passes through,
        // otherwise the purchase could never finish.
        if (d.url.find("/reclaim") == std::string::npos || lost > 0)
            return std::nullopt;
        // The server grants it; its answer never arrives.
        server->Handle(ServerTests::ToServerRequest(d), NowMs());
        ++lost;
        Engine::WebResponseData timeout;
        timeout.status = 504;
        return timeout;
    };
    auto bought = Buy("gems_small");
    ASSERT_TRUE(bought->Success()) << bought->ErrorCode();
    auto sent = SentTo("/reclaim");
    // The original and one resend.
    ASSERT_EQ(sent.size(), 2u);
    auto header = [](const Engine::WebRequestData& d, const std::string& name) {
        for (const auto& [key, value] : d.headers)
            if (key == name)
                return value;
        return std::string();
    };
    // The helper returns an empty string for a missing header, so two missing ids would compare as
    // equal. This check rules that out.
    EXPECT_FALSE(header(sent[0], "Melko-Request-Id").empty());
    // The same id on both requests is what marks the second as a repeat and not a new claim.
    EXPECT_EQ(header(sent[0], "Melko-Request-Id"), header(sent[1], "Melko-Request-Id"));
    // 30 + 50 = 80. Granting both claims would give 130.
    EXPECT_EQ(Game::Facades::PlayerFacade::Instance().GetHardCoins(), 80);
    ExpectModelMatchesServer();
}

TEST_F(ShopFlow, AFailingDeviceStoreKeepsTheCoinPacks)
{
    // The failure is set before the first product list, which is when the store gets initialised.
    store->SetInitFailure(Purchasing::InitializationFailureReason::PurchasingUnavailable);
    ProductList products = Products();
    // The gem packs, sold through the device store, drop out, yet the list as a whole still
    // succeeds.
    ASSERT_EQ(products.size(), 3u);
    for (auto& p : products)
        EXPECT_EQ(p->Item, ProductItem::Coins);
}

TEST_F(ShopFlow, StoreInitialisationTimesOut)
{
    // A silent store reports neither success nor failure, so the timeout alone can end the
    // initialisation.
    store->SetSilent(true);
    Strategies::NativeShopStrategy strategy;
    // Lowered from the 15 seconds of SetUp to keep the test short.
    Strategies::NativeShopStrategy::SetInitTimeout(0.05f);
    nlohmann::ordered_json node = {{"id", "gems_small"}, {"quantity", 50}};
    auto init = strategy.InitProducts({std::make_shared<ShopProduct>(ProductItem::Gems, Market::GoogleStore, node)});
    // Steps directly with a limit of 2000 in place of the 400 in Done(), leaving room for the
    // timeout to pass.
    ASSERT_TRUE(StepUntil([&] { return init->IsDone(); }, 2000));
    EXPECT_EQ(init->ErrorCode(), "Timeout");
}

TEST_F(ShopFlow, InGameTransactionIdsNeverRepeatWhenTheClockGoesBack)
{
    std::string first = Strategies::TessaryShopStrategy::GenerateTransactionId();
    // A minute back: ids taken straight from the clock would now be lower than the first and could
    // repeat earlier ones.
    AdvanceClock(-60000);
    std::string second = Strategies::TessaryShopStrategy::GenerateTransactionId();
    std::string third = Strategies::TessaryShopStrategy::GenerateTransactionId();
    // The part after the last dash is the time in milliseconds, written in hexadecimal.
    auto time = [](const std::string& id) { return std::stoull(id.substr(id.rfind('-') + 1), nullptr, 16); };
    // While the clock is behind the last id, the next one is the last plus one, so the third lands
    // at first + 2.
    EXPECT_EQ(time(second), time(first) + 1);
    EXPECT_EQ(time(third), time(first) + 2);
    // 60000 back and 120000 forward leave the clock about a minute past the first id, so ids
    // follow the clock again.
    AdvanceClock(120000);
    EXPECT_EQ(time(Strategies::TessaryShopStrategy::GenerateTransactionId()), static_cast<unsigned long long>(NowMs()));
}

// The same game against a server outside test mode.
TEST_F(ShopFlow, TheShopTabListsThePacksAndBuysOnlyWhatWasListed)
{
    Game::Services::ShopFlowServices services;
    using Info = Game::Logic::ShopProductInfo;
    // Carries an id the server does sell, but never came from a list of this services object.
    Info unknown;
    unknown.Id = "coins_small";
    auto early = services.BuyProduct(unknown);
    // Checked without stepping: the refusal is ready when the call returns.
    ASSERT_TRUE(early->IsDone());
    EXPECT_EQ(early->ErrorCode(), "not.found") << "only a listed product is bought";

    auto gems = services.GetGemsProducts();
    ASSERT_TRUE(Done(gems));
    ASSERT_EQ(gems->Data().size(), 3u);
    const Info& medium = gems->Data()[1];
    EXPECT_EQ(medium.Id, "gems_medium");
    EXPECT_EQ(medium.item, Info::Item::Gems);
    EXPECT_DOUBLE_EQ(medium.CostValue, 4.99);
    // A missing price becomes an empty string, which fails the comparison instead of reading an
    // empty optional.
    EXPECT_EQ(medium.LocalizedCost.value_or(""), "4.99 USD");

    auto coins = services.GetCoinsProducts();
    ASSERT_TRUE(Done(coins));
    ASSERT_EQ(coins->Data().size(), 3u);
    const Info small = coins->Data()[0];
    EXPECT_EQ(small.item, Info::Item::Coins);
    EXPECT_EQ(small.CostCurrency, "GEM");
    EXPECT_EQ(small.LocalizedCost.value_or(""), "10");

    auto bought = services.BuyProduct(small);
    ASSERT_TRUE(Done(bought));
    // This purchase does not go through Buy(), so the extra steps are taken here.
    Settle(5);
    ASSERT_TRUE(bought->Success()) << bought->ErrorCode();
    EXPECT_EQ(Game::Facades::PlayerFacade::Instance().GetSoftCoins(), 800);
    EXPECT_EQ(Game::Facades::PlayerFacade::Instance().GetHardCoins(), 20);
}

// The same fixture with a server that has test mode off, which decides whether receipts of the
// simulated store are accepted.
class ShopOutsideTestMode : public ShopFlow
{
protected:
    void BeforeSignUp() override
    {
        Devserver::ServerOptions options;
        options.testMode = false;
        options.seed = 7;
        // Has to happen before the sign-up, or the player's account would be on the server thrown
        // away here.
        server = std::make_unique<Devserver::Server>(options);
    }
};

TEST_F(ShopOutsideTestMode, SimulatedReceiptsAreRefusedAndThePurchaseStaysInTheStore)
{
    auto bought = Buy("gems_small");
    EXPECT_EQ(bought->ErrorCode(), "server.error");
    // The claim was refused, so the 30 gems from the start are unchanged.
    EXPECT_EQ(Game::Facades::PlayerFacade::Instance().GetHardCoins(), 30);
    ExpectModelMatchesServer();
    // Not granted, so not confirmed: the store keeps it for a later start.
    EXPECT_EQ(store->PendingProducts(), (std::vector<std::string>{"gems_small"}));
    EXPECT_EQ(popups->blockers, 0);
    // Coin packs need no receipt of a store.
    EXPECT_TRUE(Buy("coins_small")->Success());
    ExpectModelMatchesServer();
}

// A short session with analytics written to a file, as the program installs it.
class AnalyticsSession : public ShopFlow
{
protected:
    // The log is in place before the login, because the back end's start, the user id and the
    // first user properties are written then and a test reads them by position.
    void BeforeSignUp() override
    {
        path = dataPath() + "/analytics-session.jsonl";
        std::remove(path.c_str());
        Game::Metrics::AnalyticsManager::DestroyInstance();
        Game::Metrics::AnalyticsManager::Instance().Initialize(
            std::make_shared<Game::Metrics::Adapters::AnalyticsLog>(path));
        // The callback belongs to the concrete server-backed services, so the player's services
        // pointer has to be cast to reach it.
        auto services = std::dynamic_pointer_cast<Game::Api::Commands::ServerPlayerServices>(
            Game::PlayerData::Player::Instance().Services());
        ASSERT_NE(services, nullptr);
        services->onInitialUserProperties = [] {
            Game::Metrics::AnalyticsManager::Instance().SetInitialUserProperties();
        };
    }
    void TearDown() override
    {
        // The manager goes before its file, so the log is no longer in use when the file is
        // deleted.
        Game::Metrics::AnalyticsManager::DestroyInstance();
        std::remove(path.c_str());
        ShopFlow::TearDown();
    }
    // Rereads the file from the top and returns every kind of call. A test that wants new lines
    // compares sizes before and after.
    std::vector<nlohmann::ordered_json> Lines(const std::string& backend) const
    {
        std::vector<nlohmann::ordered_json> out;
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) {
            auto node = nlohmann::ordered_json::parse(line);
            if (node["backend"] == backend)
                out.push_back(node);
        }
        return out;
    }
    // Names in the order written, repeats included, so comparing whole lists checks order and
    // count together.
    std::vector<std::string> Events(const std::string& backend) const
    {
        std::vector<std::string> names;
        for (auto& l : Lines(backend))
            if (l["call"] == "logEvent" || l["call"] == "customEvent")
                names.push_back(l["name"]);
        return names;
    }
    std::string path;
};

TEST_F(AnalyticsSession, EventsOfAShortSessionAreWrittenInOrderOnce)
{
    for (int i = 0; i < 3; ++i) // 30 gems, 10 a pack
        ASSERT_TRUE(Buy("coins_small")->Success());
    ExpectModelMatchesServer();

    // The gems go 20, 10, 0. The third purchase empties the balance, and that event comes before
    // its own "Buy Item"; the first purchase event likewise comes before the first "Buy Item".
    std::vector<std::string> expected{"Shop - First Purchase", "Shop - Buy Item", "Shop - Buy Item",
                                      "Monetization - Out of Resources", "Shop - Buy Item"};
    EXPECT_EQ(Events("amplitude"), expected);
    EXPECT_EQ(Events("engine"), expected);
    EXPECT_EQ(Events("firebase"), (std::vector<std::string>{"ShopFirstPurchase", "ShopBuyItem", "ShopBuyItem",
                                                            "MonetizationOutofResources", "ShopBuyItem"}));

    auto amplitude = Lines("amplitude");
    // Guards the reads by index below, which go up to element 6.
    ASSERT_GE(amplitude.size(), 7u);
    EXPECT_EQ(amplitude[0]["call"], "init");
    EXPECT_EQ(amplitude[0]["key"], "release");
    EXPECT_EQ(amplitude[2]["properties"]["Platform"], Game::Utils::EnvironmentUtils::MainPlatform());
    EXPECT_EQ(amplitude[3]["call"], "setUserId");
    EXPECT_EQ(amplitude[3]["userId"], Game::Facades::PlayerFacade::Instance().GetUserId());
    // The user properties sent at login, before any purchase, which is why the gems still read 30.
    auto bag = amplitude[6]["properties"];
    std::vector<std::string> keys;
    for (auto it = bag.begin(); it != bag.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys,
              (std::vector<std::string>{"user_id", "is_social", "username", "avatar_id", "coins_balance",
                                        "gems_balance", "xp", "level", "models_in_inventory", "stages_completed",
                                        "freespots_completed", "freespots_empty", "freespots_unlocked", "buyer",
                                        "join_date", "days_since_join", "max_island_reached", "cumulative_days"}));
    EXPECT_EQ(bag["gems_balance"], 30);
    EXPECT_EQ(bag["is_social"], "no");

    nlohmann::ordered_json buy, first, out;
    for (auto& l : amplitude) {
        if (l["call"] != "logEvent")
            continue;
        // Keeps the first of the three "Buy Item" events; a null value means none was found yet.
        if (l["name"] == "Shop - Buy Item" && buy.is_null())
            buy = l["properties"];
        if (l["name"] == "Shop - First Purchase")
            first = l["properties"];
        if (l["name"] == "Monetization - Out of Resources")
            out = l["properties"];
    }
    EXPECT_EQ(buy, nlohmann::ordered_json::parse(
                       R"({"item_id":"coins_small","item_qty":500,"item_price_currency":"GEM","item_price":10})"));
    EXPECT_EQ(first["item_id"], "coins_small");
    EXPECT_EQ(first["stages_completed"], 0);
    EXPECT_EQ(out["out_of"], "gem");
    // The event reports the balance after the purchase that used up the last gems.
    EXPECT_EQ(out["gems_balance"], 0);
    // In-game purchases bring no revenue and do not make a buyer.
    for (auto& l : amplitude)
        EXPECT_NE(l["call"], "logRevenue");
    // No access token anywhere.
    std::ifstream in(path);
    // Takes the file as raw text, so the search covers the lines of all back ends, keys as well as
    // values.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find(Game::Facades::PlayerFacade::Instance().GetUserToken()), std::string::npos);
}

TEST_F(AnalyticsSession, AGemPackBringsRevenueAndMakesABuyer)
{
    ASSERT_TRUE(Buy("gems_small")->Success());
    int revenue = 0, buyer = 0;
    for (auto& l : Lines("amplitude")) {
        // Unlike a coin pack, a gem pack is paid with real money, so it must be reported once as
        // revenue with its price and receipt.
        if (l["call"] == "logRevenue") {
            ++revenue;
            EXPECT_EQ(l["quantity"], 1);
            EXPECT_EQ(l["productId"], "gems_small");
            EXPECT_DOUBLE_EQ(l["price"].get<double>(), 0.99);
            EXPECT_EQ(l["receiptSignature"].get<std::string>().rfind("TEST", 0), 0u);
        }
        // The login bag has a "buyer" key too. Asking for a single property picks out the update
        // made by the purchase, which is counted when its value is true.
        if (l["call"] == "setUserProperties" && l["properties"].contains("buyer") && l["properties"].size() == 1)
            buyer += l["properties"]["buyer"] == true;
    }
    EXPECT_EQ(revenue, 1);
    EXPECT_EQ(buyer, 1);
}

TEST_F(AnalyticsSession, TheBuyIntentOfTheShopTabCarriesTheServerPrice)
{
    Game::Services::ShopFlowServices services;
    auto coins = services.GetCoinsProducts();
    ASSERT_TRUE(Done(coins));
    ASSERT_FALSE(coins->Data().empty());
    // Sends the intent alone, with no purchase. If no such event is logged, intent stays null and
    // the comparison fails.
    services.SendBuyIntent(coins->Data()[0]);
    nlohmann::ordered_json intent;
    for (auto& l : Lines("amplitude"))
        if (l["call"] == "logEvent" && l["name"] == "Shop - Buy Item Intent")
            intent = l["properties"];
    EXPECT_EQ(intent, nlohmann::ordered_json::parse(
                          R"({"item_id":"coins_small","item_qty":500,"item_price_currency":"GEM","item_price":10})"));
}

TEST_F(AnalyticsSession, HandlersAreSubscribedOncePerProcess)
{
    // A restart fetches the player state again.
    bool loaded = false;
    // Fetching the state again repeats the step at which handlers could be subscribed a second
    // time.
    Commands().GetPlayerState([&](const auto&) { loaded = true; });
    ASSERT_TRUE(StepUntil([&] { return loaded; }));
    Settle(5);
    std::size_t before = Lines("amplitude").size();
    Game::Facades::PlayerFacade::Instance().GetWallet()->UpdateCoins(5);
    auto lines = Lines("amplitude");
    // One wallet change must add one line. A handler subscribed twice would add two.
    ASSERT_EQ(lines.size(), before + 1);
    // The starting 300 coins plus 5.
    EXPECT_EQ(lines.back()["properties"]["coins_balance"], 305);
}

} // namespace
} // namespace ServicesTests
