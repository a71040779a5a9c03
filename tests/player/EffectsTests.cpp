// Server effects: parsing by id, applying one at a time and at most once.
#include "foundation/core/SessionFlags.h"
#include "player/effects/AddCapsule.h"
#include "player/effects/AddCoins.h"
#include "player/effects/AddModel.h"
#include "player/effects/EffectsParser.h"
#include "player/effects/SetLevel.h"
#include "tests/player/PlayerTestSupport.h"

namespace PlayerTests {
namespace {

using namespace Game::Api::Effects;
using Game::PlayerData::Player;

class EffectsTest : public PlayerTest
{
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        // Every test starts from these values; the numbers expected below are counted from them.
        Fill(SampleDocument()); // 500 coins, 20 gems, level 3; one capsule in four slots
    }
    // Applies each record as soon as it is produced, as the command framework does.
    static int ApplyAll(const Json& effects)
    {
        int applied = 0;
        // The sequence is lazy, so each effect is parsed after the one before it was applied.
        // Capsule effects depend on this, as they choose their slot while being parsed.
        for (const auto& effect : EffectsParser::Instance().Parse(&effects)) {
            effect->Apply();
            ++applied;
        }
        // The result counts records produced. Entries that parse to nothing are left out, so it
        // can be less than the length of the array.
        return applied;
    }
    Player& player() { return Player::Instance(); }
};

TEST_F(EffectsTest, WalletAndLevelEffects)
{
    struct Case
    {
        const char* json;
        int records;
        int coins;
        int gems;
        int level;
    };
    // A quantity may be a number or digits in text. Text that is no number still gives a record,
    // but one that changes nothing, while a missing quantity gives no record at all. NONE is a
    // known id without a record. SET_LEVEL needs the maximum experience too: the last row lacks
    // "max", and the level stays at 3.
    const Case cases[] = {
        {R"([])", 0, 500, 20, 3},
        {R"([{"id": "INCREMENT_COINS", "properties": {"quantity": 50}}])", 1, 550, 20, 3},
        {R"([{"id": "DECREMENT_COINS", "properties": {"quantity": "30"}}])", 1, 470, 20, 3},
        {R"([{"id": "INCREMENT_GEMS", "properties": {"quantity": 5}}])", 1, 500, 25, 3},
        {R"([{"id": "DECREMENT_GEMS", "properties": {"quantity": 5}}])", 1, 500, 15, 3},
        {R"([{"id": "INCREMENT_COINS", "properties": {"quantity": "lots"}}])", 1, 500, 20, 3},
        {R"([{"id": "INCREMENT_COINS"}, {"id": "INCREMENT_GEMS", "properties": {}}])", 0, 500, 20, 3},
        {R"([{"id": "NONE"}])", 0, 500, 20, 3},
        {R"([{"id": "SET_LEVEL", "properties": {"level": {"value": 4, "experience": {"current": 10, "max": 400}}}}])",
         1, 500, 20, 4},
        {R"([{"id": "SET_LEVEL", "properties": {"level": {"value": 4, "experience": {"current": 10}}}}])", 0, 500, 20,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // All rows share one player, so the wallet, the level and the log are put back before
        // each.
        player().wallet()->Coins(500);
        player().wallet()->Gems(20);
        player().UpdateXP(3, 40, 300);
        log().Clear();
        EXPECT_EQ(ApplyAll(Json::parse(c.json)), c.records);
        EXPECT_EQ(player().wallet()->Coins(), c.coins);
        EXPECT_EQ(player().wallet()->Gems(), c.gems);
        EXPECT_EQ(player().UserLevel(), c.level);
        // Incomplete properties are passed over quietly; no row may log an error.
        EXPECT_EQ(log().Count(Engine::LogType::Error), 0);
    }
}

TEST_F(EffectsTest, CoinsRaiseWalletEventsInOrder)
{
    std::vector<std::string> order;
    // Both subscriptions write to one list, so their order can be compared: the general event
    // comes before the one for coins.
    Engine::Subscription a(player().wallet()->Changed, [&] { order.push_back("Changed"); });
    Engine::Subscription b(player().wallet()->CoinsChanged, [&] { order.push_back("CoinsChanged"); });
    ApplyAll(Json::parse(R"([{"id": "INCREMENT_COINS", "properties": {"quantity": 50}}])"));
    EXPECT_EQ(order, (std::vector<std::string>{"Changed", "CoinsChanged"}));
}

TEST_F(EffectsTest, UnknownIdIsLoggedAndTheRestStillApplies)
{
    // Ids are matched with regard to case, so the lower case form of a known id is unknown too.
    const char* ids[] = {"SPIN_WHEEL", "increment_coins"};
    for (const char* id : ids) {
        SCOPED_TRACE(id);
        log().Clear();
        player().wallet()->Coins(500);
        Json effects = Json::array();
        effects.push_back(Json{{"id", id}, {"properties", {{"quantity", 1}}}});
        effects.push_back(Json::parse(R"({"id": "INCREMENT_COINS", "properties": {"quantity": 5}})"));
        // The bad entry yields no record and does not stop the walk; the 5 coins after it still
        // arrive.
        EXPECT_EQ(ApplyAll(effects), 1);
        EXPECT_TRUE(log().Contains(Engine::LogType::Error, std::string("No effect parser found for ") + id));
        EXPECT_EQ(player().wallet()->Coins(), 505);
    }
    log().Clear();
    // An entry without an id and an entry that is not an object are both reported as unknown, one
    // message each.
    EXPECT_EQ(ApplyAll(Json::parse(R"([{"properties": {}}, 7])")), 0);
    EXPECT_EQ(log().CountContaining("No effect parser found for "), 2);
}

TEST_F(EffectsTest, TwoCapsulesWithOneFreeSlotDropTheSecond)
{
    // Three slots taken, one free.
    auto holder = player().Capsules();
    // The sample's own capsule is in slot 0; these two fill 1 and 2, leaving 3.
    for (int slot = 1; slot <= 2; ++slot) {
        Json c = Capsule("held" + std::to_string(slot), "COMMON", 1000, "DEACTIVATED");
        holder->AddCapsule(std::make_shared<Game::PlayerData::CapsuleSlot>(slot, &c));
    }
    // Adding capsules raises the unseen counter, so it is zeroed to count the effects alone.
    holder->UnseenCapsules(0);
    Json effects = Json::array();
    effects.push_back(
        Json{{"id", "NEW_CAPSULE"}, {"properties", {{"capsule", Capsule("n1", "RARE", 1000, "DEACTIVATED")}}}});
    effects.push_back(
        Json{{"id", "NEW_CAPSULE"}, {"properties", {{"capsule", Capsule("n2", "RARE", 1000, "DEACTIVATED")}}}});
    effects.push_back(Json::parse(R"({"id": "INCREMENT_GEMS", "properties": {"quantity": 1}})"));
    // The first capsule takes slot 3. The second finds no free slot when it is parsed, so it gives
    // a warning and no record. With the gem effect that makes two records from three entries.
    EXPECT_EQ(ApplyAll(effects), 2);
    EXPECT_EQ(holder->Capsules().at(3)->Id(), "n1");
    EXPECT_EQ(holder->GetEmptySlotId(), std::nullopt);
    EXPECT_EQ(holder->UnseenCapsules(), 1);
    EXPECT_TRUE(log().Contains(Engine::LogType::Warning, "No empty capsule slot for capsule n2"));
    EXPECT_EQ(player().wallet()->Gems(), 21);
}

TEST_F(EffectsTest, TwoCapsulesAppliedOneByOneLandInTwoSlots)
{
    Json effects = Json::array();
    effects.push_back(
        Json{{"id", "NEW_CAPSULE"}, {"properties", {{"capsule", Capsule("n1", "RARE", 1000, "DEACTIVATED")}}}});
    effects.push_back(
        Json{{"id", "NEW_CAPSULE"}, {"properties", {{"capsule", Capsule("n2", "rare", 1000, "DEACTIVATED")}}}});
    // Because the first capsule is in slot 1 before the second is parsed, the second finds slot 2.
    EXPECT_EQ(ApplyAll(effects), 2);
    auto holder = player().Capsules();
    EXPECT_EQ(holder->Capsules().at(1)->Id(), "n1");
    EXPECT_EQ(holder->Capsules().at(2)->Id(), "n2");
    EXPECT_EQ(holder->Capsules().at(2)->Status(), Game::PlayerData::CapsuleSlotStatus::INACTIVE);
    EXPECT_EQ(holder->UnseenCapsules(), 2);

    // Parsed as a whole list first, both records pick the same free slot.
    auto list = EffectsParser::Instance().Parse(&effects).ToList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(std::dynamic_pointer_cast<AddCapsule>(list[0])->Capsule()->SlotId(),
              std::dynamic_pointer_cast<AddCapsule>(list[1])->Capsule()->SlotId());
}

TEST_F(EffectsTest, UnknownCapsuleRarityFailsTheReadingOfTheEffect)
{
    Json effects = Json::parse(R"([
        {"id": "INCREMENT_COINS", "properties": {"quantity": 50}},
        {"id": "NEW_CAPSULE", "properties": {"capsule": {"id": "bad", "rarity": "GOLDEN"}}},
        {"id": "INCREMENT_GEMS", "properties": {"quantity": 5}}])");
    // The counter is compared with its value before the walk, so the test does not depend on what
    // the sample left in it.
    const int unseen = player().Capsules()->UnseenCapsules();
    // The exception comes out of the walk itself, between two records, so the loop in ApplyAll
    // ends there.
    try {
        ApplyAll(effects);
        ADD_FAILURE() << "the bad rarity must fail the reading";
    } catch (const Game::PlayerData::DataFormatException& e) {
        EXPECT_STREQ(e.what(), "Unknown capsule rarity 'GOLDEN'");
    }
    // What came before was applied one by one; nothing of the capsule or after it was.
    EXPECT_EQ(player().wallet()->Coins(), 550);
    EXPECT_EQ(player().wallet()->Gems(), 20);
    // Slot 1 is still free: the failed capsule did not take it.
    EXPECT_EQ(player().Capsules()->GetEmptySlotId(), 1);
    EXPECT_EQ(player().Capsules()->UnseenCapsules(), unseen);
    EXPECT_FALSE(log().Contains("skipped"));
}

TEST_F(EffectsTest, BadModelIsLoggedAndSkipped)
{
    // The first entry is a model that cannot be read, the second a new one, and the third has no
    // properties. One record is the result. Unlike a bad capsule rarity, a bad model is logged and
    // the walk goes on.
    Json effects = Json::parse(R"([
        {"id": "NEW_MODEL", "properties": {"model": {"id": "ghost", "rarity": "LEGENDARY"}}},
        {"id": "NEW_MODEL", "properties": {"model": {"id": "dog", "displayName": "Dog", "blueprintId": "dog",
                                                     "blueprintVersion": 3, "rarity": "common"}}},
        {"id": "NEW_MODEL"}])");
    const int before = player().Inventory()->UnseenItems();
    EXPECT_EQ(ApplyAll(effects), 1);
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "Model ghost skipped"));
    auto dog = player().Inventory()->GetItemByModelId("dog");
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(dog->Quantity(), 1);
    EXPECT_EQ(dog->BlueprintVersion(), 3);
    EXPECT_EQ(player().Inventory()->GetItemByModelId("ghost"), nullptr);
    EXPECT_EQ(player().Inventory()->UnseenItems(), before + 1);
    // Models go to the inventory and leave the capsule slots as they were.
    EXPECT_EQ(player().Capsules()->GetEmptySlotId(), 1);
}

TEST_F(EffectsTest, WonModelMergesIntoTheHeldItem)
{
    Json effects = Json::parse(R"([{"id": "NEW_MODEL", "properties": {"model": {"id": "cat", "rarity": "RARE"}}}])");
    // The item is fetched before the effect is applied, so the new quantity shows that this same
    // object was changed and not replaced.
    auto cat = player().Inventory()->GetItemByModelId("cat");
    ApplyAll(effects);
    EXPECT_EQ(cat->Quantity(), 3);
    // No second entry appears for a model the player already holds.
    EXPECT_EQ(player().Inventory()->Items().size(), 1u);
}

TEST_F(EffectsTest, EachRecordAppliesAtMostOnce)
{
    Json effects = Json::parse(R"([{"id": "INCREMENT_COINS", "properties": {"quantity": 50}}])");
    // The sequence can be walked again, and each walk parses the entries anew.
    auto sequence = EffectsParser::Instance().Parse(&effects);
    auto first = sequence.ToList();
    auto second = sequence.ToList();
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(first[0], second[0]) << "each walk builds new records";

    first[0]->Apply();
    // The second call on the same record changes nothing and logs a warning: 500 plus 50 stays
    // 550. The guard belongs to the record, so keeping a record protects against a repeat, while
    // walking the sequence again does not.
    first[0]->Apply();
    EXPECT_EQ(player().wallet()->Coins(), 550);
    EXPECT_EQ(log().CountContaining("Effect AddCoins already applied"), 1);
    EXPECT_TRUE(log().Contains(Engine::LogType::Warning, "Effect AddCoins already applied"));

    second[0]->Apply();
    EXPECT_EQ(player().wallet()->Coins(), 600) << "a record of another walk is a separate record";
    EXPECT_EQ(std::dynamic_pointer_cast<AddCoins>(second[0])->Coins(), 50);
}

TEST_F(EffectsTest, LazySequenceParsesNothingUntilWalked)
{
    Json effects = Json::parse(R"([{"id": "UNKNOWN"}])");
    auto sequence = EffectsParser::Instance().Parse(&effects);
    // Creating the sequence logs nothing; the unknown id is reported when ToList walks it.
    EXPECT_FALSE(log().Contains("No effect parser found"));
    EXPECT_TRUE(sequence.ToList().empty());
    EXPECT_TRUE(log().Contains("No effect parser found for UNKNOWN"));
    // A null document and one that is not an array both give an empty sequence, so callers need no
    // check of their own.
    EXPECT_TRUE(EffectsParser::Instance().Parse(nullptr).ToList().empty());
    Json notArray = Json::object();
    EXPECT_TRUE(EffectsParser::Instance().Parse(&notArray).ToList().empty());
    // NONE has a parser, which is why it is skipped without the error for unknown ids. The lookup
    // is exact, so "none" finds nothing.
    EXPECT_EQ(EffectsParser::Instance().FindParser("NONE") != nullptr, true);
    EXPECT_EQ(EffectsParser::Instance().FindParser("none"), nullptr);
}

TEST_F(EffectsTest, LevelEffectRunsTheLevelUp)
{
    Json effects = Json::parse(
        R"([{"id": "SET_LEVEL", "properties": {"level": {"value": 6, "experience": {"current": 1, "max": 600}}}}])");
    auto list = EffectsParser::Instance().Parse(&effects).ToList();
    auto level = std::dynamic_pointer_cast<SetLevel>(list.at(0));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->MaxXp(), 600);
    // Calls recorded while the player was filled are dropped, so the list shows those of the
    // effect alone.
    services->calls.clear();
    level->Apply();
    EXPECT_EQ(player().UserLevel(), 6);
    // Going from level 3 to 6 is one jump with one trigger check, not one for each level.
    EXPECT_EQ(services->calls, (std::vector<std::string>{"CheckTriggers"}));
    EXPECT_TRUE(Corvane::Utils::SessionFlags::GetFlag("levelUp"));
}

} // namespace
} // namespace PlayerTests
