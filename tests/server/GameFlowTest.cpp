/*
 * Runs whole game flows through the client's commands against the local game server and checks
 * what the player model holds after each step. Every test begins with SignUpAndLoad, since the
 * commands work on a signed-up player whose state has been loaded. A command gives its local
 * verdict through the validation callback before any frame runs, while effects come in a later
 * callback, so the tests step frames until a flag is set or settle for some frames. The first
 * three tests end by comparing the model with the server's state; the last two are mainly about
 * refusals, which must send no request.
 */
#include <gtest/gtest.h>

#include "player/challenges/TimeLimitRule.h"
#include "player/effects/AddCapsule.h"
#include "player/effects/AddModel.h"
#include "player/model/CapsuleSlot.h"
#include "player/model/Player.h"
#include "player/model/Spot.h"
#include "player/model/Stage.h"
#include "tests/server/ServerFixture.h"

namespace ServerTests {
namespace {

using namespace Game::Api::Commands;
using Game::PlayerData::CapsuleSlotStatus;
using Game::PlayerData::Player;

// WinRandom is shared by the flow tests because a won challenge is their source of models and, in
// the capsule test, of a second capsule.
class GameFlowTest : public ServerFixture
{
protected:
    Game::Facades::PlayerFacade& Facade() { return Game::Facades::PlayerFacade::Instance(); }

    // Wins the held random challenge and waits for its effects.
    EffectList WinRandom()
    {
        // The callback fills these locals by reference, so the frames have to be stepped here,
        // before the method returns.
        EffectList effects;
        bool done = false;
        // Dropping the held challenge first leaves none in hand, and that is what makes the
        // completion fetch the next one. The test that counts challenge requests relies on it.
        Facade().RemoveNextRandomChallenge();
        Commands().CompleteChallenge(true, 42, [&](const EffectList& e) {
            effects = e;
            done = true;
        });
        // EXPECT is used because gtest's ASSERT macros return without a value and do not compile
        // in a method that returns one. Without an answer the list comes back empty, and the
        // callers' own checks on it fail.
        EXPECT_TRUE(StepUntil([&] { return done; }));
        // The effects callback runs before the follow-up request for the next challenge is
        // finished; these extra frames let it go out and be answered, so callers find a challenge
        // held again.
        Settle(10);
        return effects;
    }
};

// Follows the coins through two purchases, then uses two won models in the two ways a model can
// leave the inventory here. Each balance is compared with one read shortly before, so rewards of
// unknown size do not matter.
TEST_F(GameFlowTest, BuyCompletePlaceAndSellAgreeWithTheServer)
{
    SignUpAndLoad();
    EffectList stageEffects;
    bool completed = false;
    Commands().CompleteStage("island1-stage1", [&](const EffectList& e) {
        stageEffects = e;
        completed = true;
    });
    ASSERT_TRUE(StepUntil([&] { return completed; }));
    EXPECT_FALSE(stageEffects.empty());
    EXPECT_EQ(Facade().GetMapStage("island1-stage1")->State, Game::PlayerData::StageState::Completed);

    // Read after the stage's effects have arrived, so only the two prices move it: 50 for the
    // stage and 20 for the spot. Starting from 300, it would go to 250 and then 230.
    int coins = Facade().GetSoftCoins();
    // Left empty until the callback runs, so a verdict that never came fails the comparison with
    // true just as a refusal does.
    std::optional<bool> stageOk;
    Commands().ActivateStage(
        "island1-stage2", [&](const ValidationPtr& v) { stageOk = v->Success(); }, nullptr);
    EXPECT_EQ(stageOk, true);
    // The local change is at once: the price is paid before the answer.
    EXPECT_EQ(Facade().GetSoftCoins(), coins - 50);
    // The balance is checked again after the settling frames: it must still be 70 below the start,
    // which shows that the answers neither charge the prices a second time nor give them back.
    Commands().ActivateSpot("island1-spot1", nullptr, nullptr);
    Settle(20);
    EXPECT_EQ(Facade().GetSoftCoins(), coins - 70);

    // Two won models: one goes on the spot, the other is sold.
    auto first = WinRandom();
    auto second = WinRandom();
    std::vector<std::string> models;
    // A win can bring other effects too, for which the cast gives null. One model is expected from
    // each win, and the size check below must stop the test before models[0] and models[1] are
    // read.
    for (auto* list : {&first, &second})
        for (auto& e : *list)
            if (auto m = std::dynamic_pointer_cast<Game::Api::Effects::AddModel>(e))
                models.push_back(m->Model()->ModelId());
    ASSERT_EQ(models.size(), 2u);
    bool placed = false;
    Commands().PlaceModel(models[0], "island1-spot1", [&](const EffectList&) { placed = true; });
    ASSERT_TRUE(StepUntil([&] { return placed; }));
    EXPECT_EQ(Facade().GetMapSpot("island1-spot1")->ModelId.value_or(""), models[0]);
    // Read after the placement, so the rise can only come from the sale. The test asks for more
    // coins, not an exact sum, because the sale price depends on which model was won.
    int beforeSell = Facade().GetSoftCoins();
    Commands().SellModel(models[1], nullptr);
    Settle(10);
    EXPECT_GT(Facade().GetSoftCoins(), beforeSell);
    ExpectModelMatchesServer();
}

// Checks both halves of a completion: the reward reaches the inventory, and the client asks for
// another challenge that agrees with the one the server holds.
TEST_F(GameFlowTest, RandomChallengeWonAndTheNextOneFetched)
{
    SignUpAndLoad();
    std::size_t gets = SentTo("/challenge?").size();
    int items = Facade().GetInventoryItemsQuantity();
    auto effects = WinRandom();
    bool model = false;
    for (auto& e : effects)
        model = model || std::dynamic_pointer_cast<Game::Api::Effects::AddModel>(e) != nullptr;
    EXPECT_TRUE(model);
    EXPECT_EQ(Facade().GetInventoryItemsQuantity(), items + 1);
    // No challenge was held, so the next one was asked for and is held now.
    EXPECT_EQ(SentTo("/challenge?").size(), gets + 2); // the PUT and the GET share the path
    // Must stop the test when no challenge is held, because the next check goes through the
    // pointer.
    ASSERT_TRUE(Facade().RandomChallengeAvailable());
    EXPECT_EQ(Facade().GetRandomChallenge()->BlueprintId().value_or(""),
              ServerState()["challenge"]["blueprintId"].get<std::string>());
    auto puts = SentTo("/challenge?");
    // The result is sent before the next challenge is fetched, so the PUT is second from the end.
    // Both values travel as JSON strings: the true and 42 passed by WinRandom become "true" and
    // "42".
    EXPECT_EQ(puts[puts.size() - 2].method, "PUT");
    EXPECT_EQ(puts[puts.size() - 2].body.value_or(""), R"({"success":"true","seconds":"42"})");
    ExpectModelMatchesServer();
}

// Takes one capsule through INACTIVE, ACTIVE, COMPLETED and EMPTY by moving the clock, then opens
// a second one early for gems. The order matters, as each command is accepted only in certain
// states.
TEST_F(GameFlowTest, CapsuleActivatedAcceleratedAndCollectedOnAControlledClock)
{
    SignUpAndLoad();
    bool done = false;
    Commands().CompleteStage("island1-stage1", [&](const EffectList&) { done = true; });
    ASSERT_TRUE(StepUntil([&] { return done; }));
    auto capsules = Facade().GetNotEmptyCapsules();
    // Completing the first stage is what gives this capsule, and the new player has no other, so
    // index 0 is the right one.
    ASSERT_EQ(capsules.size(), 1u);
    std::string id = capsules[0]->Id().value_or("");
    ASSERT_EQ(capsules[0]->Status(), CapsuleSlotStatus::INACTIVE);

    // Activate; the start is the command's client time, whatever the queue did.
    std::int64_t tapTime = NowMs();
    Commands().ActivateCapsule(id, nullptr);
    // The clock moves before any frame runs, which separates the tap from the sending. A start
    // time taken when the request goes out would be at least tapTime + 1000 and fail the check
    // below.
    AdvanceClock(1000);
    Settle(10);
    ASSERT_EQ(Facade().GetCapsule(id)->Status(), CapsuleSlotStatus::ACTIVE);
    EXPECT_EQ(Game::Utils::TimeHelper::GetTimestamp(*Facade().GetCapsule(id)->ActivationTime()), tapTime);
    EXPECT_EQ(SentTo("/capsules/" + id + "/activate").size(), 1u);

    // Half an hour on, the common capsule is open and can be collected.
    AdvanceClock(30 * 60 * 1000);
    EXPECT_TRUE(Facade().GetCapsule(id)->IsCapsuleReady());
    // Readiness follows from the clock, but the stored status may lag behind it; this call brings
    // the status up to date before it is checked.
    Facade().GetCapsule(id)->TimeForCompletion();
    ASSERT_EQ(Facade().GetCapsule(id)->Status(), CapsuleSlotStatus::COMPLETED);
    int coins = Facade().GetSoftCoins();
    EffectList collected;
    // The flag is still true from the stage, so without this reset StepUntil would return at once,
    // before the answer.
    done = false;
    Commands().CollectCapsule(id, nullptr, [&](const EffectList& e) {
        collected = e;
        done = true;
    });
    ASSERT_TRUE(StepUntil([&] { return done; }));
    // The emptied slot can still be found by the id of the capsule that was in it.
    EXPECT_EQ(Facade().GetCapsule(id)->Status(), CapsuleSlotStatus::EMPTY);
    EXPECT_GT(Facade().GetSoftCoins(), coins);

    // A new capsule opened at once for gems: the gems come off through the answer's effects. The robot's
    // challenge gives one: asked for with the test-mode cheat, not left to the pool's draw.
    done = false;
    Commands().GetCustomChallenge(
        "robot", nullptr, [&](const ChallengePtr&) { done = true; }, nullptr);
    ASSERT_TRUE(StepUntil([&] { return done; }));
    WinRandom();
    auto won = Facade().GetNotEmptyCapsules();
    ASSERT_FALSE(won.empty());
    std::string next = won[0]->Id().value_or("");
    Commands().AddFunds("gems", 100);
    Settle(10);
    // Gems and cost are both read before the command, as the last check needs the balance and the
    // price from before the capsule opened.
    int gems = Facade().GetHardCoins();
    int cost = Game::PlayerData::PlayerCapsules::CalculateCost(*won[0]);
    done = false;
    // Holds a cause only after a refusal, so a failed check can be printed with the status, gems
    // and cost that led to it.
    std::optional<RejectCause> rejected;
    Commands().AccelerateCapsule(
        next, [&](const ValidationPtr& v) { rejected = v->Success() ? std::nullopt : std::optional(v->Cause()); },
        [&](const EffectList&) { done = true; });
    EXPECT_EQ(rejected, std::nullopt) << static_cast<int>(won[0]->Status()) << " gems " << gems << " cost " << cost;
    // No frame has run yet: the request is under way, the blocker is up and the gems are
    // untouched. This differs from buying a stage, where the price is taken at once.
    EXPECT_EQ(popups->blockers, 1);
    EXPECT_EQ(Facade().GetHardCoins(), gems); // not paid locally
    ASSERT_TRUE(StepUntil([&] { return done; }));
    // The blocker stays until the success callback has run, and comes down right after.
    EXPECT_TRUE(StepUntil([&] { return popups->blockers == 0; }, 2));
    EXPECT_EQ(Facade().GetHardCoins(), gems - cost);
    ExpectModelMatchesServer();
}

// One row of the table below: run starts a single command and hands it the callback that catches
// the verdict, and name labels a failed check.
struct ValidationCase
{
    std::string name;
    std::function<void(CommandsManager&, ValidationCallback)> run;
    std::optional<RejectCause> expected; // none: passes
};

// All rows share one player, so a row must not disturb those after it. Only the good profile
// passes; the others are refused and leave the state alone.
TEST_F(GameFlowTest, LocalValidationTable)
{
    SignUpAndLoad();
    using Game::Logic::Gameplay::GameRules::TimeExtension;
    using Game::PlayerData::UserAvatar;
    using Game::PlayerData::UserGender;
    auto noop = [] {};
    std::string capsule;
    {
        // The completed stage makes the "already bought" row possible, and its capsule is kept for
        // the state checks after the table.
        bool done = false;
        Commands().CompleteStage("island1-stage1", [&](const EffectList&) { done = true; });
        ASSERT_TRUE(StepUntil([&] { return done; }));
        capsule = Facade().GetNotEmptyCapsules()[0]->Id().value_or("");
    }
    // Some profile rows break two rules to fix which is reported: "Al" with age 0 gives ShortName,
    // and only "Ana" with age 0 gives InvalidAge, so the name is checked before the age.
    const ValidationCase cases[] = {
        {"sign-up while signed up", [](auto& c, auto v) { c.SignUpGuest(v, nullptr); }, RejectCause::NotAllowed},
        {"social sign-up while signed up",
         [](auto& c, auto v) { c.SignUpSocial(&Game::Social::SocialNetwork::PLAY_GAMES, "s", "t", v, nullptr); },
         RejectCause::NotAllowed},
        {"empty name",
         [&](auto& c, auto v) { c.CreateProfile("", UserGender::NONE, 0, UserAvatar::AVATAR_A, v, noop); },
         RejectCause::EmptyName},
        {"short name",
         [&](auto& c, auto v) { c.CreateProfile("Al", UserGender::MALE, 0, UserAvatar::AVATAR_A, v, noop); },
         RejectCause::ShortName},
        {"two characters of three bytes each",
         [&](auto& c, auto v) {
             // Six bytes but two characters. The three-byte "Ana" is long enough, so a length
             // counted in bytes would let this name through; the age is valid to leave the name as
             // the only fault.
             c.CreateProfile("\xE2\x82\xAC\xE2\x82\xAC", UserGender::MALE, 9, UserAvatar::AVATAR_A, v, noop);
         },
         RejectCause::ShortName},
        {"no age", [&](auto& c, auto v) { c.CreateProfile("Ana", UserGender::MALE, 0, UserAvatar::AVATAR_A, v, noop); },
         RejectCause::InvalidAge},
        {"good profile",
         [&](auto& c, auto v) { c.CreateProfile("Ana", UserGender::NONE, 1, UserAvatar::AVATAR_C, v, noop); },
         std::nullopt},
        {"unknown island", [](auto& c, auto v) { c.ActivateIsland("nowhere", v); }, RejectCause::NotAllowed},
        {"active island", [](auto& c, auto v) { c.ActivateIsland("island1", v); }, RejectCause::InvalidState},
        {"locked island", [](auto& c, auto v) { c.ActivateIsland("island2", v); }, RejectCause::IslandLocked},
        {"unknown stage", [&](auto& c, auto v) { c.ActivateStage("nowhere", v, noop); }, RejectCause::NotAllowed},
        {"stage already bought", [&](auto& c, auto v) { c.ActivateStage("island1-stage1", v, noop); },
         RejectCause::InvalidState},
        {"locked stage", [&](auto& c, auto v) { c.ActivateStage("island1-stage3", v, noop); },
         RejectCause::StageLocked},
        {"unknown spot", [&](auto& c, auto v) { c.ActivateSpot("nowhere", v, noop); }, RejectCause::NotAllowed},
        {"locked spot", [&](auto& c, auto v) { c.ActivateSpot("island1-spot3", v, noop); }, RejectCause::SpotLocked},
        {"unknown capsule", [](auto& c, auto v) { c.ActivateCapsule("nope", v); }, RejectCause::NotAllowed},
        {"accelerate unknown capsule", [](auto& c, auto v) { c.AccelerateCapsule("nope", v, nullptr); },
         RejectCause::NotAllowed},
        {"collect unknown capsule", [](auto& c, auto v) { c.CollectCapsule("nope", v, nullptr); },
         RejectCause::NotAllowed},
        {"no extension", [&](auto& c, auto v) { c.ExtendChallengeTime(std::nullopt, v, noop); },
         RejectCause::NotAllowed},
        {"extension too dear",
         [&](auto& c, auto v) { c.ExtendChallengeTime(TimeExtension(Game::Utils::TimeSpan(0), 31, false), v, noop); },
         RejectCause::NotEnoughGems},
    };
    for (auto& c : cases) {
        std::optional<ValidationPtr> got;
        // Compared only after the settling frames, so a request that was queued and sent late
        // would be noticed too. The passing row skips this check because it does send one.
        std::size_t before = Sent().size();
        c.run(Commands(), [&](const ValidationPtr& v) { got = v; });
        Settle(5);
        ASSERT_TRUE(got.has_value()) << c.name;
        if (c.expected) {
            EXPECT_FALSE((*got)->Success()) << c.name;
            EXPECT_EQ((*got)->Cause(), *c.expected) << c.name;
            EXPECT_EQ(Sent().size(), before) << c.name;
        } else {
            EXPECT_TRUE((*got)->Success()) << c.name;
        }
    }
    // Gender NONE goes out as "M".
    auto profiles = SentTo("/profile");
    ASSERT_FALSE(profiles.empty());
    EXPECT_EQ(profiles.back().body.value_or(""), R"({"name":"Ana","gender":"M","age":"1","avatar":"AVATAR_C"})");

    // Capsule states: activating an active one, and accelerating with too few gems.
    Commands().ActivateCapsule(capsule, nullptr);
    // The first activation has to take effect before the second one can be refused for the
    // capsule's state.
    Settle(5);
    std::optional<RejectCause> cause;
    Commands().ActivateCapsule(capsule, [&](const ValidationPtr& v) { cause = v->Cause(); });
    EXPECT_EQ(cause, RejectCause::InvalidCapsuleState);
    // The argument is a difference, so subtracting the whole balance leaves zero gems while the
    // running capsule still costs some.
    Facade().UpdateGems(-Facade().GetHardCoins());
    // Clears the earlier cause, so the next check cannot be met by a leftover value.
    cause.reset();
    Commands().AccelerateCapsule(
        capsule, [&](const ValidationPtr& v) { cause = v->Cause(); }, nullptr);
    EXPECT_EQ(cause, RejectCause::NotEnoughGems);
    Settle(5);
    // An accepted acceleration puts a blocker up; a refused one must leave none behind.
    EXPECT_EQ(popups->blockers, 0);

    // Exact coins pass and leave none.
    Facade().UpdateCoins(40 - Facade().GetSoftCoins());
    std::optional<bool> ok;
    Commands().ActivateSpot(
        "island1-spot2", [&](const ValidationPtr& v) { ok = v->Success(); }, nullptr);
    EXPECT_EQ(ok, true);
    EXPECT_EQ(Facade().GetSoftCoins(), 0);
    Settle(5);
}

// These calls pass no validation callback, so a refusal shows only in what does not happen: no
// request, no blocker left up and the new player's 300 coins unchanged.
TEST_F(GameFlowTest, PlacingOrSellingWhatIsNotHeldIsRefused)
{
    SignUpAndLoad();
    for (auto run : std::vector<std::function<void()>>{
             [&] { Commands().PlaceModel("ghost", "island1-spot1", nullptr); },
             [&] { Commands().SellModel("ghost", nullptr); },
             [&] { Commands().CompleteStage("nowhere", nullptr); },
         }) {
        std::size_t before = Sent().size();
        run();
        Settle(5);
        EXPECT_EQ(Sent().size(), before);
    }
    EXPECT_EQ(popups->blockers, 0);
    EXPECT_EQ(Facade().GetSoftCoins(), 300);
}

} // namespace
} // namespace ServerTests
