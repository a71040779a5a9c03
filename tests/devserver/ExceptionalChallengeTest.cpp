// Every exceptional model can come as a random challenge: drawn from the pool, or asked for with the test-mode
// cheat, it carries its rules and, won, gives the model, coins, experience and an exceptional capsule.
#include "ServerFixture.h"

#include "devserver/core/Content.h"

namespace DevserverTests {
namespace {

using ExceptionalChallenge = ServerTest;

// Walks the server's own content, so an exceptional model added later is tested without touching
// this code.
TEST_F(ExceptionalChallenge, EveryExceptionalModelIsInThePoolAndWonGivesItsRewards)
{
    const Devserver::Content& content = server->GetContent();
    int exceptional = 0;
    for (const auto& [id, model] : content.blueprints) {
        if (model.rarity != "EXCEPTIONAL")
            continue;
        ++exceptional;
        SCOPED_TRACE(id);
        // Null means the model isn't in the pool. The ASSERT has to come before the pointer is
        // used for the rules and rewards below.
        const Devserver::ChallengeDef* pooled = content.FindChallenge(id);
        ASSERT_NE(pooled, nullptr) << "a random draw can give it";
        EXPECT_EQ(pooled->reward.capsule, "exceptional");

        Devserver::Response asked = player->Call("GET", "cheats/challenge/" + id);
        ASSERT_EQ(asked.status, 200) << asked.body;
        const json challenge = Body(asked);
        EXPECT_EQ(challenge["blueprintId"], id);
        EXPECT_EQ(challenge["rules"], pooled->rules);
        EXPECT_FALSE(challenge["rules"].empty()) << "played under its rules";
        // The result sent further down names no model, just success and seconds, so the reward
        // depends on the challenge the server holds for the player at that moment.
        EXPECT_EQ(player->State()["challenge"]["blueprintId"], id) << "the one the completion rewards";

        // Room for the capsule.
        const json slots = player->State()["capsuleHolder"]["capsules"];
        // The order matters: collecting a capsule that wasn't started is refused with 409. The
        // answers aren't checked, so a slot that refuses a step doesn't end the test.
        for (const json& slot : slots) {
            const std::string slotId = slot["id"];
            player->Call("PUT", "capsules/" + slotId + "/activate");
            player->Call("PUT", "capsules/" + slotId + "/accelerate");
            player->Call("PUT", "capsules/" + slotId + "/collect");
        }
        // Read after the capsules are collected, so that anything they gave isn't counted as part
        // of the challenge's coins.
        const int64_t coins = player->Coins();
        Devserver::Response won = player->Call("PUT", "challenge", R"({"success": "true", "seconds": "40"})");
        ASSERT_EQ(won.status, 200) << won.body;
        const json model = FindEffect(won, "NEW_MODEL")["properties"]["model"];
        EXPECT_EQ(model["id"], id);
        EXPECT_EQ(model["rarity"], "EXCEPTIONAL");
        EXPECT_EQ(player->Coins(), coins + pooled->reward.coins);
        EXPECT_GT(pooled->reward.xp, 0);
        const json capsule = FindEffect(won, "NEW_CAPSULE");
        ASSERT_FALSE(capsule.is_null()) << won.body;
        // The content writes this rarity in small letters, "exceptional", while the effect sends
        // it in capitals.
        EXPECT_EQ(capsule["properties"]["capsule"]["rarity"], "EXCEPTIONAL");
    }
    // Keeps the test from passing on an empty loop if no model had the rarity any more.
    EXPECT_GE(exceptional, 2);
}

} // namespace
} // namespace DevserverTests
