// Shop records, receipt adapters, the device store's callbacks and the analytics adapters' text forms.
#include <clocale>
#include <fstream>
#include <locale>
#include <unordered_set>

#include <gtest/gtest.h>

#include "services/metrics/Analytics.h"
#include "services/shop/NativeShopStrategy.h"
#include "services/shop/ShopStrategies.h"
#include "tests/support/HeadlessTest.h"

namespace ServicesTests {
namespace {

using namespace Game::Shop;
using Json = nlohmann::ordered_json;
using Strategies::ProductPtr;

// Checks how shop records are read from JSON, how two shop strategies turn them into priced lists,
// receipts and purchases, and what text and log lines the analytics adapters produce. The device
// store tests run the native strategy against ReceiptStore, a fake that answers inside the call,
// so a result can be read straight after asking for it. That fake is reached through a static
// service provider, which the fixture sets before a test and clears after it.
ProductPtr Product(const std::string& id, ProductItem item, const Market& market, const std::string& amount)
{
    // Both texts are spliced in raw. The amount lands without quotes, so "12.7" becomes a JSON
    // number, and an id holding a quote or backslash would break the parse.
    Json node = Json::parse(R"({"id":")" + id + R"(","quantity":5,"cost":{"currency":"GEM","amount":)" + amount + "}}");
    return std::make_shared<ShopProduct>(item, market, node);
}

TEST(ShopRecords, ProductsEqualByIdHashById)
{
    // The two differ only in amount, 10 against 12, so equality has to ignore the cost.
    auto a = Product("coins_small", ProductItem::Coins, Market::TessaryStore, "10");
    auto b = Product("coins_small", ProductItem::Coins, Market::TessaryStore, "12");
    EXPECT_TRUE(*a == *b);
    // Equal products must hash alike, otherwise an unordered_set could keep both.
    EXPECT_EQ(std::hash<ShopProduct>{}(*a), std::hash<ShopProduct>{}(*b));
    // Three go in and two stay: b counts as a duplicate of a, while coins_medium is a new id.
    std::unordered_set<ShopProduct> set{*a, *b,
                                        *Product("coins_medium", ProductItem::Coins, Market::TessaryStore, "1")};
    EXPECT_EQ(set.size(), 2u);
}

TEST(ShopRecords, MissingMembersReadAsEmptyOrZero)
{
    ShopProduct p(ProductItem::Gems, Market::GoogleStore, Json::parse(R"({"id":"x"})"));
    EXPECT_EQ(p.Quantity, 0);
    EXPECT_EQ(p.Cost.Currency, "");
    EXPECT_EQ(p.Cost.Value, 0);
    EXPECT_FALSE(p.Promo);
    // With no other ids in the JSON the list still holds the product's own id.
    EXPECT_EQ(p.GetAllIds(), std::vector<std::string>{"x"});
    // An array is valid JSON but has no members to look up, so the constructor must accept it
    // without throwing.
    ShopProduct junk(ProductItem::Gems, Market::GoogleStore, Json::parse(R"([1,2])"));
    EXPECT_EQ(junk.Id, "");
}

TEST(ShopRecords, AmountsAreReadWithAPointUnderAnyLocale)
{
    // The global locale belongs to the whole process. The call returns the one it replaces, which
    // is kept so that later tests get it back.
    std::locale previous = std::locale::global(std::locale::classic());
    try {
        // The constructor throws when the system has no such locale, which also skips the
        // setlocale call below. With it in force, a locale-aware conversion would expect or print
        // 4,99.
        std::locale::global(std::locale("de_DE.UTF-8"));
        std::setlocale(LC_ALL, "de_DE.UTF-8");
    } catch (const std::runtime_error&) {
        // No comma locale here: the point form is still checked.
    }
    ProductCost cost(Json::parse(R"({"currency":"USD","amount":4.99})"));
    EXPECT_DOUBLE_EQ(cost.Value, 4.99);
    EXPECT_EQ(cost.FormattedValue, "4.99");
    EXPECT_EQ(Game::Metrics::ToText(Game::Metrics::Decimal{4.99}), "4.99");
    EXPECT_EQ(Game::Metrics::ToText(2.5f), "2.5");
    std::locale::global(previous);
    // Changing the C++ global locale is only sure to change the C one when the locale has a name,
    // so the C side is reset on its own.
    std::setlocale(LC_ALL, "C");
}

TEST(ShopRecords, MarketsAndTheirProfit)
{
    for (const Market* m : {&Market::TessaryStore, &Market::None})
        EXPECT_FALSE(m->Profitable) << m->Name;
    for (const Market* m : {&Market::GoogleStore, &Market::AppleStore, &Market::AmazonStore})
        EXPECT_TRUE(m->Profitable) << m->Name;
}

TEST(ShopRecords, CoinPackPricesAreShownRoundedUpLikeTheServerCharges)
{
    Strategies::TessaryShopStrategy strategy;
    // The third product has another item type and another market and is left out of the list.
    auto init = strategy.InitProducts({Product("a", ProductItem::Coins, Market::TessaryStore, "250"),
                                       Product("b", ProductItem::Coins, Market::TessaryStore, "12.7"),
                                       Product("c", ProductItem::Gems, Market::GoogleStore, "1")});
    ASSERT_TRUE(init->Success());
    // Stops the test on a shorter list, before the two indexes below would run past its end.
    ASSERT_EQ(init->Data().size(), 2u);
    EXPECT_EQ(init->Data()[0]->LocalizedCost->FormattedValue, "250");
    // 12.7 has a fraction and goes up to 13, while the whole price 250 stays as it is.
    EXPECT_EQ(init->Data()[1]->LocalizedCost->FormattedValue, "13");
}

TEST(StoreAdapters, ReceiptsPerStore)
{
    Strategies::NativeShopStrategy strategy;
    // The order is JSON text inside a JSON string. Data must hold that text unescaped once,
    // {"orderId":"1"}.
    Receipt google = strategy.GetAdapter("GooglePlay").Parse(R"({"json":"{\"orderId\":\"1\"}","signature":"SIG"})");
    EXPECT_TRUE(google.Payload.is_object());
    EXPECT_EQ(google.Data, R"({"orderId":"1"})");
    EXPECT_EQ(google.Signature, "SIG");
    // This form carries only an id, which becomes Data, and the signature must stay unset rather
    // than hold something made up.
    Receipt amazon = strategy.GetAdapter("AmazonApps").Parse(R"({"receiptId":"R1"})");
    EXPECT_EQ(amazon.Data, "R1");
    EXPECT_FALSE(amazon.Signature);
    // An unknown store name gets a fallback adapter instead of an error. Addresses are compared
    // because it has to refer to the very object NativeMarket returns.
    const auto& other = strategy.GetAdapter("SomewhereElse");
    EXPECT_EQ(&other.GetMarket(), &MarketSettings::NativeMarket());
    // The fallback keeps text that is not JSON as a JSON string, where the GooglePlay adapter
    // throws on the same kind of input.
    Receipt text = other.Parse("opaque");
    EXPECT_EQ(text.Payload, Json("opaque"));
    // The adapter itself throws; a purchase with such a payload reports no.receipt instead, as the
    // device store test below checks.
    EXPECT_THROW(strategy.GetAdapter("GooglePlay").Parse("not json"), std::exception);
    EXPECT_TRUE(strategy.Supports(Market::AppleStore));
    EXPECT_FALSE(strategy.Supports(Market::None));
}

// A store whose purchases come back with the receipt it is given.
class ReceiptStore : public Purchasing::IPurchaseService, public Purchasing::IStoreController
{
public:
    void Initialize(Purchasing::IStoreListener& l, const std::vector<Purchasing::ProductDefinition>& defs) override
    {
        // A bare pointer without ownership: the listener must outlive the purchases started on
        // this store, and no purchase can start before Initialize has set it.
        listener = &l;
        for (auto& d : defs)
            products[d.id].definitionId = d.id;
        // Comes last, so the listener already finds the products when it is told the store is
        // ready.
        l.OnInitialized(*this);
    }
    std::string StoreName() const override { return "GooglePlay"; }
    Purchasing::StoreProduct* WithId(const std::string& id) override
    {
        // An unknown id gives null and adds no entry. The returned address stays good when more
        // products are added, since std::map does not move its elements.
        auto it = products.find(id);
        return it == products.end() ? nullptr : &it->second;
    }
    void FetchAdditionalProducts(const std::vector<Purchasing::ProductDefinition>&, std::function<void()> ok,
                                 std::function<void(Purchasing::InitializationFailureReason)>) override
    {
        ok();
    }
    void InitiatePurchase(const std::string& id) override
    {
        auto& p = products[id];
        p.hasReceipt = true;
        // Copied at the time of the purchase, so one store can serve several receipts in turn.
        p.receipt = receipt;
        p.transactionId = "42";
        // Calls back before returning, which is why a purchase can be checked without stepping any
        // frames.
        listener->ProcessPurchase(p);
    }
    void ConfirmPendingPurchase(const Purchasing::StoreProduct& p) override { confirmed.push_back(p.definitionId); }

    Purchasing::IStoreListener* listener = nullptr;
    std::map<std::string, Purchasing::StoreProduct> products;
    std::string receipt;
    std::vector<std::string> confirmed;
};

class DeviceStore : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        store = std::make_shared<ReceiptStore>();
        // The lambda holds the fixture's address and reads the store member each time it is
        // called.
        Strategies::NativeShopStrategy::SetServiceProvider([this] { return store; });
    }
    void TearDown() override
    {
        // The provider is static and would outlive the fixture it points to, so it is removed
        // first.
        Strategies::NativeShopStrategy::SetServiceProvider(nullptr);
        HeadlessTest::TearDown();
    }
    std::shared_ptr<ReceiptStore> store;
};

TEST_F(DeviceStore, UnreadableReceiptFailsTheBuyWithNoReceipt)
{
    Strategies::NativeShopStrategy strategy;
    auto product = Product("gems_small", ProductItem::Gems, Market::GoogleStore, "0.99");
    // Must come before the purchases: it hands the store its listener and its product.
    ASSERT_TRUE(strategy.InitProducts({product})->Success());
    struct Case
    {
        std::string receipt;
        bool ok;
    };
    // In order: text that is not JSON, a receipt without a payload, a payload that is not JSON,
    // and a well-formed one. The first three must fail in the same way.
    for (const Case& c : {Case{"{broken", false}, Case{R"({"Store":"GooglePlay"})", false},
                          Case{R"({"Store":"GooglePlay","Payload":"not json"})", false},
                          Case{R"({"Store":"GooglePlay","Payload":"{\"json\":\"d\",\"signature\":\"s\"}"})", true}}) {
        store->receipt = c.receipt;
        // The same strategy buys the same product four times, so a failed attempt must not block
        // the next one.
        auto purchase = strategy.Purchase(product);
        ASSERT_TRUE(purchase->IsDone()) << c.receipt;
        if (c.ok) {
            ASSERT_TRUE(purchase->Success());
            EXPECT_EQ(purchase->Data()->TransactionId, "42");
            EXPECT_EQ(&purchase->Data()->GetMarket(), &Market::GoogleStore);
        } else {
            EXPECT_EQ(purchase->ErrorCode(), "no.receipt") << c.receipt;
            EXPECT_EQ(purchase->ErrorMessage(), "Product has not receipt");
        }
    }
}

TEST_F(DeviceStore, WithoutAServiceTheListFailsAndFetchIsNotInitialised)
{
    // Takes away the provider set in SetUp before the strategy exists, so this strategy never sees
    // a service.
    Strategies::NativeShopStrategy::SetServiceProvider(nullptr);
    Strategies::NativeShopStrategy strategy;
    auto product = Product("gems_small", ProductItem::Gems, Market::GoogleStore, "0.99");
    EXPECT_EQ(strategy.InitProducts({product})->ErrorCode(), "PurchasingUnavailable");
    // The failed list leaves the strategy uninitialised, and fetching reports that state with its
    // own code rather than repeating the first error.
    EXPECT_EQ(strategy.FetchProduct(product)->ErrorCode(), "not.initilized");
}

TEST(AnalyticsAdapters, NamesGendersAndTexts)
{
    using namespace Game::Metrics::Adapters;
    using Game::PlayerData::UserGender;
    // The hyphen goes as well as the spaces.
    EXPECT_EQ(FirebaseAnalyticsAdapter::RemoveSpaces("Navigation - View Map"), "NavigationViewMap");
    // A missing gender has a different text per backend: "-" here and "unknown" for the engine.
    EXPECT_EQ(AmplitudeAdapter::GetAmplitudeGender(UserGender::NONE), "-");
    EXPECT_EQ(FirebaseAnalyticsAdapter::GetFirebaseGender(UserGender::FEMALE), "f");
    EXPECT_EQ(EngineAnalyticsAdapter::GetEngineGender(UserGender::NONE), "unknown");
    // Booleans are written with a capital, unlike the "true" of C++ streams.
    EXPECT_EQ(Game::Metrics::ToText(true), "True");
    EXPECT_EQ(Game::Metrics::ToText(120), "120");
    EXPECT_EQ(Game::Metrics::ToText(Game::Metrics::EnumValue{"AVATAR_C"}), "AVATAR_C");
}

TEST(AnalyticsAdapters, DebugBuildsSendAmplitudeUnderTheDebugKeyAndNothingToTheEngine)
{
    std::string path = ::testing::TempDir() + "analytics-debug.jsonl";
    // Lines left by an earlier run would otherwise be counted below. A missing file only makes the
    // call return an error, which does not matter.
    std::remove(path.c_str());
    // The three adapters share one log, so its lines are told apart by their backend member.
    auto log = std::make_shared<Game::Metrics::Adapters::AnalyticsLog>(path);
    Game::Metrics::Adapters::AmplitudeAdapter amplitude(log);
    Game::Metrics::Adapters::EngineAnalyticsAdapter engine(log);
    Game::Metrics::Adapters::FirebaseAnalyticsAdapter firebase(log);
    amplitude.Init(true);
    engine.Init(true);
    firebase.Init(true);
    // The list type is spelled out because pointers to three different classes give the compiler
    // no common type to deduce.
    for (Game::Metrics::Adapters::IAnalyticsAdapter* a :
         std::initializer_list<Game::Metrics::Adapters::IAnalyticsAdapter*>{&amplitude, &engine, &firebase})
        a->LogEvent("Navigation - View Map");
    EXPECT_EQ(amplitude.KeyKind(), "debug");
    // The log object is still alive here, so its lines must reach the file without waiting for it
    // to be closed.
    std::ifstream in(path);
    std::string line;
    std::vector<std::string> backends;
    while (std::getline(in, line)) {
        auto node = nlohmann::json::parse(line);
        // Events are logged under either of two call names; lines for other calls are passed over.
        if (node["call"] == "logEvent" || node["call"] == "customEvent")
            backends.push_back(node["backend"]);
    }
    // One entry in all: the Firebase adapter logs no event in debug either.
    EXPECT_EQ(backends, std::vector<std::string>{"amplitude"});
}

} // namespace
} // namespace ServicesTests
