// The rules the server enforces so that it agrees with the client's local checks.
#include "ServerFixture.h"

namespace DevserverTests {
namespace {

using Rules = ServerTest;

TEST_F(Rules, NewPlayerStartsOnTheFirstIsland)
{
    json state = player->State();
    EXPECT_FALSE(state["profile"].contains("name")) << "the client asks for a profile";
    EXPECT_EQ(state["level"]["value"], 1);
    EXPECT_GT(state["level"]["experience"]["max"].get<int>(), 0);
    EXPECT_EQ(state["world"]["islands"][0]["id"], "island1");
    EXPECT_EQ(state["world"]["islands"][0]["state"]["id"], "Activated");
    // The first stage comes already activated, so other tests complete island1-stage1 without
    // buying it.
    EXPECT_EQ(FindStage(state, "island1-stage1")["state"]["id"], "Activated");
    EXPECT_EQ(FindStage(state, "island1-stage2")["state"]["id"], "Deactivated");
    EXPECT_EQ(state["inventory"]["sellPrices"].size(), 3u);
    EXPECT_FALSE(state["challenge"]["blueprintId"].get<std::string>().empty());
    EXPECT_GT(player->Coins(), 0);
}

TEST_F(Rules, StageIsBoughtOnceAndPaidSilently)
{
    CompleteFirstStage();
    int64_t before = player->Coins();
    Devserver::Response first = player->Call("PUT", "stages/island1-stage2/activate");
    ASSERT_EQ(first.status, 200) << first.body;
    EXPECT_TRUE(EffectIds(first).empty()) << "the client already paid";
    EXPECT_EQ(player->Coins(), before - 50);

    // Call gives each request its own id, so this is a second purchase attempt and not a retry
    // answered from the first.
    Devserver::Response again = player->Call("PUT", "stages/island1-stage2/activate");
    EXPECT_EQ(again.status, 409);
    EXPECT_EQ(player->Coins(), before - 50) << "paid once";
}

TEST_F(Rules, StageNeedsItsRequiredStagesThenItsCoins)
{
    auto put = [&](const std::string& path) { return player->Call("PUT", path).status; };
    ASSERT_EQ(player->Coins(), 300);
    // The 300 coins cover the price of 120, so only the missing stage can cause this refusal.
    // Unmet requirements give 403, while too few coins give 409 further down.
    EXPECT_EQ(put("stages/island1-stage4/activate"), 403) << "stage 3 not completed";
    // Spend and earn along island 1; the numbers follow the shipped content.
    ASSERT_EQ(put("spots/island1-spot1/activate"), 200);   // -20
    ASSERT_EQ(put("spots/island1-spot2/activate"), 200);   // -40
    ASSERT_EQ(put("stages/island1-stage1/complete"), 200); // +40
    ASSERT_EQ(put("stages/island1-stage2/activate"), 200); // -50
    ASSERT_EQ(put("stages/island1-stage2/complete"), 200); // +50
    ASSERT_EQ(put("spots/island1-spot3/activate"), 200);   // -40
    ASSERT_EQ(put("stages/island1-stage3/activate"), 200); // -80
    ASSERT_EQ(put("stages/island1-stage3/complete"), 200); // +60
    ASSERT_EQ(put("spots/island1-spot4/activate"), 200);   // -50
    ASSERT_EQ(put("spots/island1-spot5/activate"), 200);   // -60
    // 300 - 20 - 40 + 40 - 50 + 50 - 40 - 80 + 60 - 50 - 60 = 110, ten short of the next stage's
    // price. Changing one of these prices or rewards in the content moves this sum.
    ASSERT_EQ(player->Coins(), 110);
    ASSERT_EQ(player->State()["level"]["value"], 2) << "200 xp";

    EXPECT_EQ(put("stages/island1-stage4/activate"), 409) << "costs 120";
    EXPECT_EQ(player->Coins(), 110);
    // 110 + 10 = 120 hits the price exactly, so the check must accept a balance equal to the cost.
    player->Fund("coins", 10);
    EXPECT_EQ(put("stages/island1-stage4/activate"), 200) << "exactly enough";
    EXPECT_EQ(player->Coins(), 0);
}

TEST_F(Rules, SpotOfALockedStageIsRefused)
{
    int64_t before = player->Coins();
    // This spot belongs to stage 2, which is not yet activated. It costs 40 of the player's 300
    // coins, so the refusal is about the stage and not the money.
    Devserver::Response response = player->Call("PUT", "spots/island1-spot3/activate");
    EXPECT_EQ(response.status, 403) << response.body;
    EXPECT_EQ(player->Coins(), before);
    EXPECT_EQ(FindSpot(player->State(), "island1-spot3")["state"]["id"], "Deactivated");
}

TEST_F(Rules, SpotIsBoughtOnce)
{
    int64_t before = player->Coins();
    ASSERT_EQ(player->Call("PUT", "spots/island1-spot1/activate").status, 200);
    EXPECT_EQ(player->Call("PUT", "spots/island1-spot1/activate").status, 409);
    EXPECT_EQ(player->Coins(), before - 20);
    EXPECT_EQ(FindSpot(player->State(), "island1-spot1")["state"]["id"], "Activated");
}

TEST_F(Rules, IslandOpensWhenItsRequirementsAreMet)
{
    EXPECT_EQ(player->Call("PUT", "islands/island2/activate").status, 403);
    // Enough money to take prices out of the test, leaving only stages and level as requirements.
    player->Fund("coins", 10000);
    for (int i = 1; i <= 4; ++i) {
        std::string stage = "island1-stage" + std::to_string(i);
        if (i > 1) {
            ASSERT_EQ(player->Call("PUT", "stages/" + stage + "/activate").status, 200) << stage;
        }
        ASSERT_EQ(player->Call("PUT", "stages/" + stage + "/complete").status, 200) << stage;
    }
    json state = player->State();
    ASSERT_GE(state["level"]["value"].get<int>(), 3) << "island2 needs level 3";
    EXPECT_EQ(player->Call("PUT", "islands/island2/activate").status, 200);
    EXPECT_EQ(player->State()["world"]["islands"][1]["state"]["id"], "Activated");
}

TEST_F(Rules, StageCompletionRewardsOnce)
{
    Devserver::Response first = player->Call("PUT", "stages/island1-stage1/complete");
    ASSERT_EQ(first.status, 200);
    // The vectors are compared whole, so the order of the effects is part of the rule as well as
    // their number.
    EXPECT_EQ(EffectIds(first), (std::vector<std::string>{"INCREMENT_COINS", "SET_LEVEL", "NEW_CAPSULE"}));
    json level = FindEffect(first, "SET_LEVEL")["properties"]["level"];
    // The level is sent even when its value stays at 1, because the experience has moved to 60 of
    // 100.
    EXPECT_EQ(level["value"], 1);
    EXPECT_EQ(level["experience"]["current"], 60);
    EXPECT_EQ(level["experience"]["max"], 100);

    // A fresh request id reaches the rule itself. Completing again is accepted with 200 and no
    // effects, unlike a second activation, which gives 409.
    Devserver::Response replay = player->Call("PUT", "stages/island1-stage1/complete");
    ASSERT_EQ(replay.status, 200);
    EXPECT_TRUE(EffectIds(replay).empty()) << "a stage pays its reward once";
    EXPECT_EQ(FindStage(player->State(), "island1-stage1")["state"]["id"], "Completed");
}

TEST_F(Rules, CapsuleAcceleratePriceFollowsTheAcceptedClientTime)
{
    // The common capsule opens in 30 minutes; 1 gem per started 10 minutes.
    struct Case
    {
        const char* name;
        // False leaves the capsule unopened, and its price is then that of the full 30 minutes.
        bool start;
        int64_t elapsed;
        int64_t cost;
    };
    // The price is the remaining time divided by 10 minutes, rounded up: 25 minutes left costs 3,
    // exactly 20 costs 2 and a single millisecond still costs 1.
    const Case cases[] = {
        {"not started", false, 0, 3},
        {"just started", true, 0, 3},
        {"after 5 minutes", true, 5 * kMinute, 3},
        {"exactly 20 minutes left", true, 10 * kMinute, 2},
        {"1 ms left", true, 30 * kMinute - 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new server and player, so c1, a1 and a2 can be reused without meeting
        // capsules or stored answers from the case before. The clock is not reset and keeps
        // running on.
        Start(true);
        CompleteFirstStage();
        int64_t gems = player->Gems();
        int64_t coins = player->Coins();
        int64_t startedAt = now;
        if (c.start) {
            ASSERT_EQ(player->CallAs("PUT", "capsules/c1/activate", "a1", startedAt).status, 200);
        }
        now += c.elapsed + 2000; // the request reaches the server a little later
        // The client's time decides the price. In the 1 ms case the server's own clock is already
        // 1999 ms past the end of the capsule, so pricing by server time would leave nothing to
        // charge for.
        Devserver::Response response = player->CallAs("PUT", "capsules/c1/accelerate", "a2", startedAt + c.elapsed);
        ASSERT_EQ(response.status, 200) << response.body;
        EXPECT_EQ(FindEffect(response, "DECREMENT_GEMS")["properties"]["quantity"], c.cost);
        int64_t won = FindEffect(response, "INCREMENT_COINS")["properties"]["quantity"];
        EXPECT_GE(won, 10);
        EXPECT_LE(won, 50);
        EXPECT_EQ(player->Gems(), gems - c.cost);
        EXPECT_EQ(player->Coins(), coins + won);
        // Accelerating also collects: the prize is paid and the capsule leaves its slot in the
        // same request.
        EXPECT_TRUE(player->State()["capsuleHolder"]["capsules"].empty());
    }
}

TEST_F(Rules, CapsuleAccelerateNeedsGemsAndAnUnfinishedCapsule)
{
    // A stage reward of a rare capsule: 2 h, 2 gems per 15 minutes = 16 gems.
    player->Fund("coins", 10000);
    for (int i = 1; i <= 4; ++i) {
        std::string stage = "island1-stage" + std::to_string(i);
        if (i > 1) {
            ASSERT_EQ(player->Call("PUT", "stages/" + stage + "/activate").status, 200);
        }
        ASSERT_EQ(player->Call("PUT", "stages/" + stage + "/complete").status, 200);
    }
    // This copy is taken before c1 and c2 are accelerated away, so index 2 still names the rare
    // capsule later on.
    json capsules = player->State()["capsuleHolder"]["capsules"];
    ASSERT_EQ(capsules.size(), 3u);
    EXPECT_EQ(capsules[2]["rarity"], "RARE");
    // Spend gems down below 16: a train extension (10) and the two common capsules (3 each).
    ASSERT_EQ(player->Call("GET", "cheats/challenge/train").status, 200);
    ASSERT_EQ(player->Call("POST", "challenge/extendTime").status, 200);
    ASSERT_EQ(player->Call("PUT", "capsules/c1/accelerate").status, 200);
    // 30 gems at the start - 10 for the extension - 3 for c1 = 17; c2 then leaves 14, two short of
    // 16.
    ASSERT_EQ(player->Gems(), 17);
    ASSERT_EQ(player->Call("PUT", "capsules/c2/accelerate").status, 200); // 3 gems
    ASSERT_EQ(player->Gems(), 14);
    std::string rare = capsules[2]["id"];
    int64_t gems = player->Gems();
    EXPECT_EQ(player->Call("PUT", "capsules/" + rare + "/accelerate").status, 409) << "16 gems needed";
    EXPECT_EQ(player->Gems(), gems);

    // A finished capsule is collected, not accelerated.
    ASSERT_EQ(player->Call("PUT", "capsules/" + rare + "/activate").status, 200);
    // The full two hours have passed, so no started quarter of an hour remains to be priced and
    // the refusal is about the finished state, not the gems.
    now += 2 * 60 * kMinute;
    EXPECT_EQ(player->Call("PUT", "capsules/" + rare + "/accelerate").status, 409);
    EXPECT_EQ(player->Call("PUT", "capsules/" + rare + "/collect").status, 200);
}

TEST_F(Rules, CapsuleCollectWaitsForItsTime)
{
    CompleteFirstStage();
    ASSERT_EQ(player->Call("PUT", "capsules/c1/activate").status, 200);
    now += 20 * kMinute;
    int64_t coins = player->Coins();
    EXPECT_EQ(player->Call("PUT", "capsules/c1/collect").status, 409) << "10 minutes early";
    EXPECT_EQ(player->Coins(), coins);

    // Now 3 seconds short of 30 minutes. The server accepts this small gap, while the 10 minutes
    // above were refused.
    now += 10 * kMinute - 3000; // within the clock tolerance
    Devserver::Response collected = player->Call("PUT", "capsules/c1/collect");
    ASSERT_EQ(collected.status, 200) << collected.body;
    EXPECT_EQ(EffectIds(collected), (std::vector<std::string>{"INCREMENT_COINS"}));
    int64_t won = FindEffect(collected, "INCREMENT_COINS")["properties"]["quantity"];
    EXPECT_EQ(player->Coins(), coins + won);
    // Collecting removes the capsule, so its id is unknown afterwards and gives 404 rather than
    // 409.
    EXPECT_EQ(player->Call("PUT", "capsules/c1/collect").status, 404) << "gone once collected";
}

TEST_F(Rules, CapsuleStartIsTheClientTimeWhenPlausible)
{
    struct Case
    {
        const char* name;
        int64_t clientOffset; // from the server's now
        // False means the server replaces the client's time with its own now.
        bool keepsClientTime;
    };
    // The accepted window starts at the previous command, one minute back, and ends slightly ahead
    // of now. 40 seconds back is 20 seconds after that command and is kept; 10 minutes back lies
    // before it and is replaced.
    const Case cases[] = {
        {"a request that waited in the queue", -40000, true},
        {"a clock a little ahead", 3000, true},
        {"a clock far ahead", 60 * kMinute, false},
        {"before the previous command", -10 * kMinute, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(true);
        // Moves the clock away from sign-up, so that the previous command at now minus one minute
        // still comes 4 minutes after it.
        now += 5 * kMinute;
        // The previous command was made a minute ago.
        ASSERT_EQ(player->CallAs("PUT", "stages/island1-stage1/complete", "p1", now - kMinute).status, 200);
        int64_t clientTime = now + c.clientOffset;
        ASSERT_EQ(player->CallAs("PUT", "capsules/c1/activate", "p2", clientTime).status, 200);
        int64_t started = player->State()["capsuleHolder"]["capsules"][0]["state"]["startedTime"];
        EXPECT_EQ(started, c.keepsClientTime ? clientTime : now);
    }
}

TEST_F(Rules, OnlyOneCapsuleOpensAtATime)
{
    CompleteFirstStage();
    player->Fund("coins", 1000);
    ASSERT_EQ(player->Call("PUT", "stages/island1-stage2/activate").status, 200);
    ASSERT_EQ(player->Call("PUT", "stages/island1-stage2/complete").status, 200);
    ASSERT_EQ(player->Call("PUT", "stages/island1-stage3/activate").status, 200);
    ASSERT_EQ(player->Call("PUT", "stages/island1-stage3/complete").status, 200);
    ASSERT_EQ(player->Call("PUT", "capsules/c1/activate").status, 200);
    EXPECT_EQ(player->Call("PUT", "capsules/c1/activate").status, 409) << "already opening";
    EXPECT_EQ(player->Call("PUT", "capsules/c2/activate").status, 409) << "c1 still opening";
    // Exactly 30 minutes after its start c1 counts as finished. It is still uncollected, so it is
    // an opening capsule that blocks, not an occupied slot.
    now += 30 * kMinute;
    EXPECT_EQ(player->Call("PUT", "capsules/c2/activate").status, 200) << "c1 has finished";
}

TEST_F(Rules, NewCapsuleOnlyWhileASlotIsFree)
{
    // Win random challenges of a capsule-granting model until the four slots are full.
    int granted = 0;
    for (int i = 0; i < 6; ++i) {
        ASSERT_EQ(player->Call("GET", "cheats/challenge/robot").status, 200);
        Devserver::Response won = player->Call("PUT", "challenge", R"({"success":"true","seconds":"40"})");
        ASSERT_EQ(won.status, 200);
        // A win with full slots still succeeds with 200; it only lacks the NEW_CAPSULE effect, so
        // 6 wins grant 4 capsules.
        if (!FindEffect(won, "NEW_CAPSULE").is_null())
            ++granted;
    }
    EXPECT_EQ(granted, 4);
    EXPECT_EQ(player->State()["capsuleHolder"]["capsules"].size(), 4u);
}

TEST_F(Rules, RandomChallengeWinGrantsTheModelAndAssignsTheNext)
{
    ASSERT_EQ(player->Call("GET", "cheats/challenge/cat").status, 200);
    json before = player->State();
    EXPECT_EQ(before["challenge"]["blueprintId"], "cat");
    Devserver::Response won = player->Call("PUT", "challenge", R"({"success":"true","seconds":"999"})");
    ASSERT_EQ(won.status, 200) << won.body;
    EXPECT_EQ(EffectIds(won), (std::vector<std::string>{"NEW_MODEL", "INCREMENT_COINS", "SET_LEVEL", "NEW_CAPSULE"}));
    json model = FindEffect(won, "NEW_MODEL")["properties"]["model"];
    EXPECT_EQ(model["id"], "cat");
    EXPECT_EQ(model["blueprintId"], "cat");
    EXPECT_EQ(model["rarity"], "RARE");
    EXPECT_EQ(model["blueprintVersion"], 2);

    json after = player->State();
    EXPECT_EQ(ModelQuantity(after, "cat"), 1);
    EXPECT_EQ(after["stats"]["playedRandomCount"], 1);
    EXPECT_NE(after["challenge"]["blueprintId"], "cat") << "the next challenge is assigned";
    // The separate challenge request must return the same object as the state, or the client would
    // see two different next challenges.
    EXPECT_EQ(Body(player->Call("GET", "challenge")), after["challenge"]);

    // A loss brings no effects but still counts as played, taking the count from 1 to 2. It is
    // played against the challenge just assigned.
    Devserver::Response lost = player->Call("PUT", "challenge", R"({"success":"false","seconds":"3"})");
    EXPECT_TRUE(EffectIds(lost).empty());
    EXPECT_EQ(player->State()["stats"]["playedRandomCount"], 2);
}

TEST_F(Rules, ExtendTimeIsPaidSilentlyAndNeedsGems)
{
    ASSERT_EQ(player->Call("GET", "cheats/challenge/robot").status, 200); // 5 gems an extension
    int64_t gems = player->Gems();                                        // 30
    for (int i = 1; i <= 6; ++i) {
        Devserver::Response response = player->Call("POST", "challenge/extendTime");
        ASSERT_EQ(response.status, 200) << "extension " << i;
        // An empty object rather than a list of effects: the client takes the 5 gems off by
        // itself.
        EXPECT_EQ(Body(response), json::object());
    }
    EXPECT_EQ(player->Gems(), gems - 30);
    EXPECT_EQ(player->Call("POST", "challenge/extendTime").status, 409) << "no gems left";
    EXPECT_EQ(player->Gems(), 0);
}

TEST_F(Rules, SellAndPlaceUseOneUnitEach)
{
    for (int i = 0; i < 2; ++i) {
        // A win gives one chair, so two rounds leave one to sell and one to place.
        ASSERT_EQ(player->Call("GET", "cheats/challenge/chair").status, 200);
        ASSERT_EQ(player->Call("PUT", "challenge", R"({"success":"true","seconds":"10"})").status, 200);
    }
    ASSERT_EQ(ModelQuantity(player->State(), "chair"), 2);

    int64_t coins = player->Coins();
    Devserver::Response sold = player->Call("PUT", "inventory/chair/sell");
    ASSERT_EQ(sold.status, 200);
    EXPECT_TRUE(EffectIds(sold).empty()) << "the client credits the price itself";
    EXPECT_EQ(player->Coins(), coins + 10);
    EXPECT_EQ(player->State()["stats"]["soldModelsCount"], 1);

    // The refusal must not use up the remaining chair, since the placement two steps later
    // succeeds with it.
    EXPECT_EQ(player->Call("PUT", "inventory/chair/place/island1-spot1").status, 409) << "spot not bought";
    ASSERT_EQ(player->Call("PUT", "spots/island1-spot1/activate").status, 200);
    Devserver::Response placed = player->Call("PUT", "inventory/chair/place/island1-spot1");
    ASSERT_EQ(placed.status, 200) << placed.body;
    EXPECT_EQ(EffectIds(placed), (std::vector<std::string>{"SET_LEVEL"}));
    json state = player->State();
    EXPECT_EQ(ModelQuantity(state, "chair"), 0);
    EXPECT_EQ(FindSpot(state, "island1-spot1")["model"]["id"], "chair");

    EXPECT_EQ(player->Call("PUT", "inventory/chair/sell").status, 409) << "none left";
    EXPECT_EQ(player->Call("PUT", "inventory/chair/place/island1-spot1").status, 409) << "none left";
}

TEST_F(Rules, RepeatedRequestIdReplaysTheFirstAnswer)
{
    Devserver::Response first = player->CallAs("PUT", "stages/island1-stage1/complete", "u-1-A", now);
    ASSERT_EQ(first.status, 200);
    int64_t coins = player->Coins();
    now += 5000;
    // Same id, path and client time as the first call, sent 5 seconds later. The stored answer
    // comes back in full, whereas a new id would get empty effects.
    Devserver::Response retry = player->CallAs("PUT", "stages/island1-stage1/complete", "u-1-A", now - 5000);
    EXPECT_EQ(retry.status, 200);
    EXPECT_EQ(retry.body, first.body) << "the same effects again, for the client that missed them";
    EXPECT_EQ(player->Coins(), coins) << "applied once on the server";

    // Refusals replay too, even when the request would now pass.
    Devserver::Response locked = player->CallAs("PUT", "spots/island1-spot3/activate", "u-3-C", now);
    ASSERT_EQ(locked.status, 403);
    // Opens the stage of spot 3, so the refusal below can only come from the stored answer.
    ASSERT_EQ(player->Call("PUT", "stages/island1-stage2/activate").status, 200);
    Devserver::Response replayed = player->CallAs("PUT", "spots/island1-spot3/activate", "u-3-C", now);
    EXPECT_EQ(replayed.status, 403);
    EXPECT_EQ(replayed.body, locked.body);
    EXPECT_EQ(player->CallAs("PUT", "spots/island1-spot3/activate", "u-4-D", now).status, 200) << "a new request";

    // The same id on another path is not a repeat.
    EXPECT_EQ(player->CallAs("PUT", "spots/island1-spot1/activate", "u-1-A", now).status, 409);
}

TEST_F(Rules, LoginDaysCountLocalDays)
{
    // kStart is 12:00 UTC.
    auto state = [&](const char* zone) {
        // Fetching the state is what registers a login day; the zone given here replaces Call's
        // default of "0".
        return Body(player->Call("GET", "state", "", {{"Melko-Client-Zone", zone}}))["stats"]["cumulativeLoginDays"];
    };
    EXPECT_EQ(state("0"), 1);
    EXPECT_EQ(state("0"), 1) << "same day";
    now += 11 * 60 * kMinute; // 23:00 UTC
    EXPECT_EQ(state("0"), 1);
    EXPECT_EQ(state("1,5"), 2) << "00:30 the next day at UTC+1.5";
    // 01:00 UTC is 02:30 at UTC+1.5, still the local day already counted, so the new UTC day adds
    // nothing.
    now += 2 * 60 * kMinute;
    EXPECT_EQ(state("1.5"), 2);
}

} // namespace
} // namespace DevserverTests
