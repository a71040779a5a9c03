// The inventory: items, quantities, sell prices and the unseen counter; the player facade over it.
#include "engine/prefs/PlayerPrefs.h"
#include "player/facades/PlayerFacade.h"
#include "tests/player/PlayerTestSupport.h"

namespace PlayerTests {
namespace {

using namespace Game::PlayerData;
using Engine::PlayerPrefs;

// Gives the tests a player whose inventory section is their own JSON, while the profile, vault and
// other sections still come from SampleDocument.
class InventoryTest : public PlayerTest
{
protected:
    // Returns the inventory the player itself holds, so changes made later through the player or a
    // facade are visible through the same pointer.
    std::shared_ptr<PlayerInventory> FillInventory(const Json& inventory)
    {
        Json doc = SampleDocument();
        doc["inventory"] = inventory;
        Fill(doc);
        return Player::Instance().Inventory();
    }
};

// Loading and adding treat a repeated model id differently: the two "cat" entries of the document
// stay separate items, while AddItem looks up the model id and raises the quantity of the first
// match.
TEST_F(InventoryTest, ElementsAreNotMergedButAddItemMergesIntoTheFirst)
{
    // The first entry gives its version as text and its rarity in lower case, the second leaves
    // out the name and blueprint fields. Both forms have to load; a missing name becomes an empty
    // string.
    auto inventory = FillInventory(Json::parse(R"({"models": [
        {"id": "cat", "displayName": "Cat", "blueprintId": "cat", "blueprintVersion": "2", "rarity": "rare", "quantity": 1},
        {"id": "cat", "rarity": "RARE", "quantity": 2}]})"));
    ASSERT_EQ(inventory->Items().size(), 2u);
    EXPECT_EQ(inventory->ModelsInInventory(), 3);
    EXPECT_EQ(inventory->Items()[0]->BlueprintVersion(), 2);
    EXPECT_EQ(inventory->Items()[1]->DisplayName(), "");

    int changed = 0;
    Engine::Subscription s(inventory->Changed, [&] { ++changed; });
    auto more = std::make_shared<InventoryItem>("cat", "Cat", "cat", 2, ModelRarity::RARE, 4);
    inventory->AddItem(more);
    // 1 held + 4 added = 5. The second "cat" keeps its 2, so no entry is added or lost.
    EXPECT_EQ(inventory->Items()[0]->Quantity(), 5);
    EXPECT_EQ(inventory->Items().size(), 2u);
    auto dog = std::make_shared<InventoryItem>("dog", "Dog", "dog", 1, ModelRarity::COMMON, 1);
    inventory->AddItem(dog);
    EXPECT_EQ(inventory->Items().back(), dog) << "a new model id appends the very object";
    // 5 + 2 cats + 1 dog = 8, with one Changed event for each of the two AddItem calls.
    EXPECT_EQ(inventory->ModelsInInventory(), 8);
    EXPECT_EQ(changed, 2);

    // Takes the dog from 1 to 0 and the total from 8 to 7. The caller's object is the listed one,
    // so the new quantity shows on it directly.
    inventory->RemoveItem(dog);
    EXPECT_EQ(dog->Quantity(), 0);
    EXPECT_EQ(inventory->GetItemByModelId("dog"), dog) << "an item at quantity 0 stays listed";
    EXPECT_EQ(inventory->ModelsInInventory(), 7);
    EXPECT_EQ(changed, 3);
    EXPECT_EQ(inventory->GetItemByBlueprintId("dog"), dog);
    EXPECT_EQ(inventory->GetItemByModelId("Dog"), nullptr);
}

TEST_F(InventoryTest, SellPrices)
{
    // Rarity keys match in any of the cases used here, and a price may be a number or numeric
    // text.
    auto inventory = FillInventory(Json::parse(R"({"models": [], "sellPrices": {"common": 10, "Rare": "30"}})"));
    EXPECT_EQ(inventory->GetItemSellPrice(ModelRarity::COMMON), 10);
    EXPECT_EQ(inventory->GetItemSellPrice(ModelRarity::RARE), 30);
    EXPECT_EQ(inventory->GetItemSellPrice(ModelRarity::EXCEPTIONAL), std::nullopt) << "an unlisted rarity has no price";
    // The facade must pass the missing price on as nullopt; a 0 would read as a real price.
    EXPECT_EQ(Game::Facades::PlayerFacade().GetItemSellPrice(ModelRarity::EXCEPTIONAL), std::nullopt);
}

TEST_F(InventoryTest, LaterSellPriceOfARarityReplacesTheEarlier)
{
    // Members are read in document order, also when the document comes as text.
    auto inventory = FillInventory(
        Json::parse(R"({"models": [], "sellPrices": {"rare": 10, "Rare": 30, "exceptional": 5, "EXCEPTIONAL": 1}})"));
    EXPECT_EQ(inventory->GetItemSellPrice(ModelRarity::RARE), 30);
    // The price drops from 5 to 1, so the last entry wins, not the highest.
    EXPECT_EQ(inventory->GetItemSellPrice(ModelRarity::EXCEPTIONAL), 1);
}

TEST_F(InventoryTest, UnseenCounterIsStoredAndSurvivesRestart)
{
    // Stored before the fill, because filling the player is what brings the saved count into the
    // inventory. The count is not part of the document.
    PlayerPrefs::SetInt("INVENTORY_NOTIS", 7);
    auto inventory = FillInventory(Json::parse(R"({"models": []})"));
    EXPECT_EQ(inventory->UnseenItems(), 7) << "no cap";
    int raised = 0;
    Engine::Subscription s(inventory->UnseenInventoryChanged, [&] { ++raised; });
    inventory->UnseenItems(7);
    EXPECT_EQ(raised, 1) << "raised even when the value does not change";

    Game::Facades::PlayerFacade facade;
    // Adding through the facade also counts the item as unseen: 7 + 1 = 8, written to the
    // preferences at once.
    facade.AddItem(std::make_shared<InventoryItem>("cat", "Cat", "cat", 2, ModelRarity::RARE, 1));
    EXPECT_EQ(inventory->UnseenItems(), 8);
    EXPECT_EQ(PlayerPrefs::GetInt("INVENTORY_NOTIS"), 8);
    EXPECT_TRUE(facade.IsModelAlreadyOnInventory("cat"));
    EXPECT_EQ(facade.GetInventoryItemsQuantity(), 1);

    // Restart empties the inventory and zeroes the count in memory but leaves the stored 8, which
    // the next fill reads back. The pointer taken before the restart still leads to the player's
    // inventory.
    Player::Instance().Restart();
    EXPECT_EQ(inventory->UnseenItems(), 0);
    EXPECT_TRUE(inventory->Items().empty());
    FillInventory(Json::parse(R"({"models": []})"));
    EXPECT_EQ(inventory->UnseenItems(), 8);
}

// Before a fill each query has to give a neutral answer: 0, null, nullopt or false.
TEST_F(InventoryTest, FacadeAnswersWithoutAFilledPlayer)
{
    Game::Facades::PlayerFacade facade;
    EXPECT_EQ(&Game::Facades::PlayerFacade::Instance(), &Game::Facades::PlayerFacade::Instance());
    EXPECT_EQ(facade.GetSoftCoins(), 0);
    EXPECT_EQ(facade.GetItemByModelId("cat"), nullptr);
    EXPECT_EQ(facade.GetCapsuleEmptySlotId(), std::nullopt);
    EXPECT_FALSE(facade.HasCompletedTutorial());
    EXPECT_FALSE(facade.HasSetProfile());
    // These two calls have no result to compare; the test needs them to return without throwing.
    facade.UpdateCoins(5);
    facade.AddUnseenCapsule();
    EXPECT_FALSE(facade.RandomChallengeAvailable());
}

TEST_F(InventoryTest, PurchaseCounters)
{
    Fill(SampleDocument());
    Game::Facades::PlayerFacade facade;
    // The sample document starts with purchasesCount 1, and a count of 1 still reads as the first
    // purchase; the increment to 2 ends that. IsBuyer follows the separate profitable count, which
    // goes from 0 to 1.
    EXPECT_TRUE(facade.IsFirstPurchase());
    EXPECT_FALSE(facade.IsBuyer());
    facade.IncrementPurchases();
    EXPECT_FALSE(facade.IsFirstPurchase());
    facade.IncrementProfitablePurchases();
    EXPECT_TRUE(facade.IsBuyer());
    // Replaces the "1" that came with the document. The value is set as text and converted when
    // GetInt reads it.
    facade.SetPreference("taskTrigger-intro", "2");
    EXPECT_EQ(facade.GetPreferences()->GetInt("taskTrigger-intro"), 2);
}

} // namespace
} // namespace PlayerTests
