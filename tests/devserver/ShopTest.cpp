// Shop products and claims.
#include "ServerFixture.h"

namespace DevserverTests {
namespace {

using Shop = ServerTest;

TEST_F(Shop, ListsGemAndCoinPacks)
{
    // The lists are checked for shape rather than exact contents: neither may be empty, and each
    // coin pack needs a text id, a quantity above zero and a numeric price.
    json list = Body(player->Call("GET", "shop/android"));
    ASSERT_FALSE(list["gems"].empty());
    ASSERT_FALSE(list["coins"].empty());
    for (const json& product : list["coins"]) {
        EXPECT_TRUE(product["id"].is_string());
        EXPECT_GT(product["quantity"].get<int>(), 0);
        EXPECT_TRUE(product["cost"]["amount"].is_number());
    }
    // A product can be asked for by the id of its promotion. The answer carries the plain product
    // id, gems_medium, with the promotion nested inside it, and cost.amount is then 4.99.
    json medium = Body(player->Call("GET", "shop/android/product/gems_medium_sale"));
    EXPECT_EQ(medium["id"], "gems_medium");
    EXPECT_EQ(medium["promotion"]["id"], "gems_medium_sale");
    EXPECT_DOUBLE_EQ(medium["cost"]["amount"].get<double>(), 4.99);
}

TEST_F(Shop, CoinPackClaimIsGrantedOncePerTransaction)
{
    // Both balances are read before the claim, so the checks at the end measure the sum of all
    // three attempts: 10 gems down and 500 coins up, once.
    int64_t gems = player->Gems(), coins = player->Coins();
    std::string transaction = "T-" + player->userId + "-18E0A1B2C3D";
    // The transaction id goes in the body, while the request id is that transaction plus a suffix
    // for the attempt. Keeping the two apart lets the test repeat a request exactly ("-1A" twice)
    // and also retry the purchase as a new request ("-2B").
    Devserver::Response first =
        player->CallAs("POST", "shop/tessary/reclaim", transaction + "-1A", now, CoinClaim("coins_small", transaction));
    ASSERT_EQ(first.status, 200) << first.body;
    // The order matters in this comparison: the payment comes before the goods. Quantities are
    // positive in both effects, so a DECREMENT_GEMS of 10 means ten gems fewer.
    EXPECT_EQ(EffectIds(first), (std::vector<std::string>{"DECREMENT_GEMS", "INCREMENT_COINS"}));
    EXPECT_EQ(FindEffect(first, "DECREMENT_GEMS")["properties"]["quantity"], 10);
    EXPECT_EQ(FindEffect(first, "INCREMENT_COINS")["properties"]["quantity"], 500);

    // The same attempt again replays; a new attempt of the same transaction grants nothing.
    EXPECT_EQ(
        player->CallAs("POST", "shop/tessary/reclaim", transaction + "-1A", now, CoinClaim("coins_small", transaction))
            .body,
        first.body);
    // The new request id cannot be answered from the earlier reply, so this reaches the check on
    // the transaction itself. It succeeds with an empty object, which lets a client finish a
    // purchase whose first answer it lost.
    Devserver::Response again =
        player->CallAs("POST", "shop/tessary/reclaim", transaction + "-2B", now, CoinClaim("coins_small", transaction));
    ASSERT_EQ(again.status, 200);
    EXPECT_EQ(Body(again), json::object());

    EXPECT_EQ(player->Gems(), gems - 10);
    EXPECT_EQ(player->Coins(), coins + 500);
    json stats = player->State()["stats"];
    EXPECT_EQ(stats["purchasesCount"], 1);
    // A pack paid for with gems counts as a purchase but not as a profitable one. The gem pack
    // test below expects that counter to be 1 after a store receipt.
    EXPECT_EQ(stats["profitablePurchasesCount"], 0);

    // Another player cannot claim that transaction.
    Player other(*server, now);
    // The second player shares the server, and so its record of transactions, but has an account
    // of its own. For a stranger the answer is 409, not the empty success that the owner gets.
    other.SignUp();
    EXPECT_EQ(other.Call("POST", "shop/tessary/reclaim", CoinClaim("coins_small", transaction)).status, 409);
}

TEST_F(Shop, RepeatedCoinTransactionIdNamingAnotherProductIsRefused)
{
    // A transaction is tied to the product it was first used for. Claiming coins_small under it,
    // then coins_medium, must give 409 and leave the balances alone, while coins_small again stays
    // a harmless repeat.
    std::string transaction = "T-" + player->userId + "-18E0A1B2C3E";
    ASSERT_EQ(
        player->CallAs("POST", "shop/tessary/reclaim", transaction + "-1", now, CoinClaim("coins_small", transaction))
            .status,
        200);
    // Read after the first purchase, so that the comparisons at the end cover the two later
    // attempts alone.
    int64_t gems = player->Gems(), coins = player->Coins();
    Devserver::Response other =
        player->CallAs("POST", "shop/tessary/reclaim", transaction + "-2", now, CoinClaim("coins_medium", transaction));
    EXPECT_EQ(other.status, 409) << other.body;
    // The same product under that id is a repeat: granted nothing, refused nothing.
    Devserver::Response same =
        player->CallAs("POST", "shop/tessary/reclaim", transaction + "-3", now, CoinClaim("coins_small", transaction));
    EXPECT_EQ(same.status, 200);
    EXPECT_EQ(Body(same), json::object());
    EXPECT_EQ(player->Gems(), gems);
    EXPECT_EQ(player->Coins(), coins);
}

TEST_F(Shop, CoinPackNeedsItsGemsAndIsFoundByPromotionId)
{
    // The player starts with 30 gems, too few for the price of 70. Both refused claims must leave
    // the balance at 30, and each claim has its own transaction id, so none can pass as a repeat
    // of another.
    int64_t gems = player->Gems(); // 30
    EXPECT_EQ(player->Call("POST", "shop/tessary/reclaim", CoinClaim("coins_large", "T-a")).status, 409)
        << "70 gems needed";
    EXPECT_EQ(player->Call("POST", "shop/tessary/reclaim", CoinClaim("coins_large_sale", "T-b")).status, 409);
    EXPECT_EQ(player->Gems(), gems);
    // This brings the balance to 30 + 40 = 70, exactly the price, so the purchase below leaves 0
    // and shows that having just enough is accepted.
    player->Fund("gems", 40);
    Devserver::Response bought = player->Call("POST", "shop/tessary/reclaim", CoinClaim("coins_large_sale", "T-c"));
    ASSERT_EQ(bought.status, 200);
    EXPECT_EQ(FindEffect(bought, "INCREMENT_COINS")["properties"]["quantity"], 5000);
    EXPECT_EQ(player->Gems(), 0);
}

TEST_F(Shop, GemPacksTakeOnlyTestReceiptsInTestMode)
{
    struct Case
    {
        const char* name;
        const char* market;
        // The shape depends on the store: an object with json and signature for android, an object
        // with receiptId for amazon, and a bare string for ios.
        json data;
        int status;
    };
    // The accepted receipts carry a value that starts with "TEST-", placed where that store keeps
    // its proof: the signature, the receipt id or the whole payload. The last case shows that such
    // a value is not enough by itself, since the market "none" is refused even with TEST-payload.
    const std::vector<Case> cases = {
        {"google play test receipt", "android", {{"json", "{\"orderId\":\"GPA.1\"}"}, {"signature", "TEST-sig"}}, 200},
        {"amazon test receipt", "amazon", {{"receiptId", "TEST-r1"}}, 200},
        {"apple test receipt", "ios", "TEST-payload", 200},
        {"real-looking signature", "android", {{"json", "{}"}, {"signature", "MEUCIQ"}}, 403},
        {"real-looking text", "ios", "MIIT3gYJKoZIhvcNAQcCoIIT", 403},
        {"no store behind none", "none", "TEST-payload", 403},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts afresh. The purchase counter is expected to be exactly 1 after each
        // accepted receipt, which would fail if earlier cases still counted.
        Start(true);
        int64_t gems = player->Gems();
        std::string body = json{{"productId", "gems_small"}, {"data", c.data}}.dump();
        Devserver::Response response = player->CallAs("POST", std::string("shop/") + c.market + "/reclaim",
                                                      "GPA.1-" + std::string(c.market) + "-7F", now, body);
        EXPECT_EQ(response.status, c.status) << response.body;
        if (c.status == 200) {
            EXPECT_EQ(EffectIds(response), (std::vector<std::string>{"INCREMENT_GEMS"}));
            EXPECT_EQ(player->Gems(), gems + 50);
            EXPECT_EQ(player->State()["stats"]["profitablePurchasesCount"], 1);
            // The body is the same and the request id differs just in its suffix, "-80" after
            // "-7F". The answer therefore comes from the check for a repeated purchase and not
            // from the replay of an identical request.
            Devserver::Response repeat = player->CallAs("POST", std::string("shop/") + c.market + "/reclaim",
                                                        "GPA.1-" + std::string(c.market) + "-80", now, body);
            EXPECT_EQ(Body(repeat), json::object()) << "granted once per transaction";
            EXPECT_EQ(player->Gems(), gems + 50);
        } else {
            // A refused receipt must not change the balance, whatever the status says.
            EXPECT_EQ(player->Gems(), gems);
        }
    }
}

} // namespace
} // namespace DevserverTests
