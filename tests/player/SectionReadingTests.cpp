// Lenient reading of the player-state sections, and the cases that make a section unusable.
#include "engine/prefs/PlayerPrefs.h"
#include "tests/player/PlayerTestSupport.h"

namespace PlayerTests {
namespace {

using namespace Game::PlayerData;
using Game::Data::Player::PlayerPreferences;
using Game::Data::Player::PlayerStats;

using SectionReadingTest = PlayerTest;

// The name decides how the rest is read. Without a name key the age stays 0 and gender and avatar
// stay NONE, even where the JSON holds usable values. Once the key is there, gender and avatar
// fall back to MALE and AVATAR_A when they are missing or unreadable.
TEST_F(SectionReadingTest, ProfileLeniency)
{
    struct Case
    {
        const char* json;
        const char* name;
        int age;
        UserGender gender;
        UserAvatar avatar;
        bool isSet;
    };
    // Gender and avatar names need their exact case, so "f" and "avatar_e" give the fallbacks
    // while "F" and "AVATAR_E" are read. Age may be text: "41" gives 41, but "old" and 12.5 give
    // 0. The last row has an empty name, which is enough to bring in the fallbacks but not enough
    // for IsSet.
    const Case cases[] = {
        {R"({"age": 30, "gender": "F"})", "", 0, UserGender::NONE, UserAvatar::NONE, false},
        {R"(null)", "", 0, UserGender::NONE, UserAvatar::NONE, false},
        {R"({"name": "Ann"})", "Ann", 0, UserGender::MALE, UserAvatar::AVATAR_A, true},
        {R"({"name": "Ann", "gender": "f", "avatar": "avatar_e"})", "Ann", 0, UserGender::MALE, UserAvatar::AVATAR_A,
         true},
        {R"({"name": "Ann", "gender": "F", "avatar": "AVATAR_E", "age": "41"})", "Ann", 41, UserGender::FEMALE,
         UserAvatar::AVATAR_E, true},
        {R"({"name": "Bo", "age": "old", "avatar": 3})", "Bo", 0, UserGender::MALE, UserAvatar::AVATAR_A, true},
        {R"({"name": "", "age": 12.5})", "", 0, UserGender::MALE, UserAvatar::AVATAR_A, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Json data = Json::parse(c.json);
        // The JSON null row is handed over as a null pointer, which the constructor has to take as
        // a profile that was never set.
        PlayerProfile profile(data.is_null() ? nullptr : &data);
        EXPECT_EQ(profile.Name(), c.name);
        EXPECT_EQ(profile.Age(), c.age);
        EXPECT_EQ(profile.Gender(), c.gender);
        EXPECT_EQ(profile.AvatarId(), c.avatar);
        EXPECT_EQ(profile.IsSet(), c.isSet);
    }
}

TEST_F(SectionReadingTest, WalletLeniency)
{
    struct Case
    {
        const char* json;
        int coins;
        int gems;
    };
    // "coin" fails on case and adds nothing. A later entry replaces an earlier one of the same
    // currency: "40" and then 7 ends at 7, not 47. An entry without its currency or quantity, or
    // funds that are no array, leaves the balance at 0. 99999999999 does not fit an int and reads
    // as 0, whereas an update that overflows stops at the maximum.
    const Case cases[] = {
        {R"({"funds": [{"currency": "GEM", "quantity": 12}]})", 0, 12},
        {R"({"funds": [{"currency": "coin", "quantity": 12}]})", 0, 0},
        {R"({"funds": [{"currency": "COIN", "quantity": "40"}, {"currency": "COIN", "quantity": 7}]})", 7, 0},
        {R"({"funds": [{"quantity": 5}, {"currency": "GEM"}]})", 0, 0},
        {R"({"funds": {"currency": "COIN"}})", 0, 0},
        {R"({})", 0, 0},
        {R"({"funds": [{"currency": "COIN", "quantity": 99999999999}]})", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Json data = Json::parse(c.json);
        PlayerWallet wallet(&data);
        EXPECT_EQ(wallet.Coins(), c.coins);
        EXPECT_EQ(wallet.Gems(), c.gems);
    }
}

TEST_F(SectionReadingTest, WalletUpdatesRaiseChangedThenTheirOwnEvent)
{
    PlayerWallet wallet;
    // Set before the subscriptions exist, so the recorded order starts with the first update.
    wallet.Coins(30);
    std::vector<std::string> order;
    Engine::Subscription a(wallet.Changed, [&] { order.push_back("Changed"); });
    Engine::Subscription b(wallet.CoinsChanged, [&] { order.push_back("Coins"); });
    Engine::Subscription c(wallet.GemsChanged, [&] { order.push_back("Gems"); });
    // 30 - 50 gives -20: an update does not stop at zero.
    wallet.UpdateCoins(-50);
    EXPECT_EQ(wallet.Coins(), -20);
    // A change by 0 still raises both events, which is the second pair in the expected order. A
    // subscriber can't take an event as proof that a balance moved.
    wallet.UpdateGems(0);
    EXPECT_EQ(order, (std::vector<std::string>{"Changed", "Coins", "Changed", "Gems"}));
    // 2147483600 + 1000 would be 2147484600, past the int maximum, so a plain int sum would
    // overflow.
    wallet.Coins(2147483600);
    wallet.UpdateCoins(1000);
    EXPECT_EQ(wallet.Coins(), 2147483647) << "overflow stops at the end of the range";
}

TEST_F(SectionReadingTest, StatisticsLeniencyAndBuyerEvent)
{
    // A date may come as text, and a count that is no number falls back to 0 without spoiling the
    // fields beside it.
    Json data = Json::parse(R"({"creationDate": "1600000000000", "purchasesCount": 3, "soldModelsCount": "x"})");
    PlayerStats stats(&data);
    EXPECT_EQ(Game::Utils::TimeHelper::GetTimestamp(stats.CreationDate()), 1600000000000LL);
    EXPECT_EQ(stats.PurchasesCount(), 3);
    EXPECT_EQ(stats.SoldModelsCount(), 0);
    PlayerStats empty(nullptr);
    EXPECT_EQ(Game::Utils::TimeHelper::GetTimestamp(empty.CreationDate()), 0);
    // This number fits a signed 64-bit integer, whose maximum is about 9.22e18, so it is not the
    // parsing that fails. The value is refused as a date and reads as 0, like a missing one.
    Json absurd = Json::parse(R"({"creationDate": 9000000000000000000})");
    EXPECT_EQ(Game::Utils::TimeHelper::GetTimestamp(PlayerStats(&absurd).CreationDate()), 0);

    int becameBuyer = 0;
    Engine::Subscription s(stats.BecameBuyer, [&](PlayerStats* sender, const Game::EventArgs&) {
        EXPECT_EQ(sender, &stats);
        ++becameBuyer;
    });
    // The event marks the step from no profitable purchase to the first, so the second increment
    // is silent.
    stats.IncrementProfitablePurchases();
    stats.IncrementProfitablePurchases();
    EXPECT_EQ(becameBuyer, 1);
    // Copying from empty statistics takes the count back to zero, which makes the next increment a
    // first one again. The subscription on stats outlives the copy.
    stats.CopyDataFrom(empty);
    stats.IncrementProfitablePurchases();
    EXPECT_EQ(becameBuyer, 2);
}

TEST_F(SectionReadingTest, PreferencesTextsAndTypedGetters)
{
    Json data = Json::parse(R"({"a": "7", "b": 7, "c": "7.5", "d": "x7", "e": " TRUE ", "f": true, "g": null})");
    PlayerPreferences prefs(&data);
    // GetString also turns values that are not text into text, while a JSON null counts as no
    // value.
    EXPECT_EQ(prefs.GetString("b"), "7");
    EXPECT_EQ(prefs.GetString("f"), "true");
    EXPECT_FALSE(prefs.GetString("g").has_value());
    struct Case
    {
        const char* key;
        std::optional<int> asInt;
        std::optional<bool> asBool;
    };
    // The whole text must convert: "7.5" and "x7" give no int, not 7. A bool may have spaces
    // around it and any case, as in " TRUE ", but the number 7 is not taken for true.
    const Case cases[] = {
        {"a", 7, std::nullopt},
        {"b", 7, std::nullopt},
        {"c", std::nullopt, std::nullopt},
        {"d", std::nullopt, std::nullopt},
        {"e", std::nullopt, true},
        {"missing", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(prefs.GetInt(c.key), c.asInt);
        EXPECT_EQ(prefs.GetBool(c.key), c.asBool);
    }
    EXPECT_EQ(prefs.GetDouble("c"), 7.5);
    // A bool that is set is stored as "True", while one read from JSON shows as "true". Code that
    // compares the text has to allow for both.
    prefs.Set("flag", true);
    EXPECT_EQ(prefs.GetString("flag"), "True");
    prefs.Set("a", std::nullopt);
    EXPECT_FALSE(prefs.GetString("a").has_value());
}

TEST_F(SectionReadingTest, UnknownEnumNameOrDuplicateIdMakesTheDocumentUnusable)
{
    struct Case
    {
        const char* what;
        std::function<void(Json&)> spoil;
    };
    // Each row spoils one value of an otherwise good document. Sell prices are keyed by rarity, so
    // a foreign key fails just like a foreign value. The last row gives a spot of the second stage
    // an id from the first, so spot ids must differ across stages too. A holder size of 2000000000
    // fits an int and is still refused.
    const Case cases[] = {
        {"capsule rarity", [](Json& d) { d["capsuleHolder"]["capsules"][0]["rarity"] = "GOLDEN"; }},
        {"model rarity", [](Json& d) { d["inventory"]["models"][0]["rarity"] = "LEGENDARY"; }},
        {"sell price rarity", [](Json& d) { d["inventory"]["sellPrices"]["EPIC"] = 5; }},
        {"island state", [](Json& d) { d["world"]["islands"][0]["state"]["id"] = "Open"; }},
        {"stage state", [](Json& d) { d["world"]["islands"][0]["stages"][0]["state"]["id"] = "Done"; }},
        {"spot state", [](Json& d) { d["world"]["islands"][0]["stages"][0]["spots"][0]["state"].erase("id"); }},
        {"island id", [](Json& d) { d["world"]["islands"][1]["id"] = "island1"; }},
        {"stage id", [](Json& d) { d["world"]["islands"][0]["stages"][1]["id"] = "island1-stage1"; }},
        {"capsule holder size", [](Json& d) { d["capsuleHolder"]["size"] = 2000000000; }},
        {"spot id", [](Json& d) { d["world"]["islands"][0]["stages"][1]["spots"][0]["id"] = "island1-spot1"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh document for each row keeps one row's damage from causing the next row's
        // exception.
        Json doc = SampleDocument();
        c.spoil(doc);
        EXPECT_THROW(Game::Api::States::PlayerState::FromDocument(doc), DataFormatException);
    }
}

TEST_F(SectionReadingTest, EnumNamesIgnoreCaseWhereAllowed)
{
    Json doc = SampleDocument();
    doc["capsuleHolder"]["capsules"][0]["rarity"] = "rare";
    doc["inventory"]["models"][0]["rarity"] = "Exceptional";
    // A list of pairs that each start with a text becomes a JSON object, so this replaces the
    // whole price table with one whose keys are in lower case.
    doc["inventory"]["sellPrices"] = Json{{"common", 1}, {"rare", 2}, {"exceptional", 3}};
    doc["world"]["islands"][0]["state"]["id"] = "ACTIVATED";
    doc["world"]["islands"][0]["stages"][0]["state"]["id"] = "completed";
    auto state = Game::Api::States::PlayerState::FromDocument(doc);
    EXPECT_EQ(state.Capsules->Capsules().at(0)->Rarity(), CapsuleRarity::RARE);
    EXPECT_EQ(state.Inventory->Items().at(0)->Rarity(), ModelRarity::EXCEPTIONAL);
    EXPECT_EQ(state.Inventory->GetItemSellPrice(ModelRarity::COMMON), 1);
    EXPECT_EQ(state.Inventory->GetItemSellPrice(ModelRarity::EXCEPTIONAL), 3);
    EXPECT_EQ(state.Map->GetIsland("island1")->State, IslandState::Activated);
    EXPECT_EQ(state.Map->GetStage("island1-stage1")->State, StageState::Completed);
}

// A section of the wrong type does not throw, unlike an unknown enum name inside a section of the
// right type. The same holds one level down, for islands, models and sellPrices.
TEST_F(SectionReadingTest, SectionsOfTheWrongJsonTypeReadAsAbsent)
{
    Json doc = Json::parse(R"({"profile": 5, "vault": "x", "capsuleHolder": [], "world": {"islands": 3},
                               "inventory": {"models": {}, "sellPrices": []}, "challenge": "none",
                               "level": [], "stats": false, "preferences": [1, 2]})");
    auto state = Game::Api::States::PlayerState::FromDocument(doc);
    EXPECT_FALSE(state.Profile->IsSet());
    EXPECT_EQ(state.Wallet->Coins(), 0);
    EXPECT_TRUE(state.Capsules->Capsules().empty());
    EXPECT_TRUE(state.Map->Islands().empty());
    EXPECT_TRUE(state.Inventory->Items().empty());
    EXPECT_EQ(state.UserLevel, 0);
    EXPECT_EQ(state.Preferences->Entries().Count(), 0);
    // A challenge object exists even without a usable section and then holds one level rule, so
    // callers find rules to work with.
    ASSERT_NE(state.Challenge, nullptr);
    EXPECT_EQ(state.Challenge->LevelRules().size(), 1u);
}

} // namespace
} // namespace PlayerTests
