// Capsule slots: building, timers and gem prices on the server clock, and the unseen counter.
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "player/facades/PlayerFacade.h"
#include "tests/player/PlayerTestSupport.h"

namespace PlayerTests {
namespace {

using namespace Game::PlayerData;
using Engine::PlayerPrefs;
using Game::Api::Commands::RejectCause;
using Game::Data::Player::Capsules::AccelerationCost;
using Game::Utils::TimeSpan;

// Durations in these tests are whole milliseconds; an hour is 3,600,000.
constexpr int Minute = 60 * 1000;
constexpr int Hour = 60 * Minute;

class CapsuleTest : public PlayerTest
{
protected:
    // Fills the player with these capsules in a holder of `size` slots.
    std::shared_ptr<PlayerCapsules> FillCapsules(std::vector<Json> capsules, int size = 4)
    {
        // The rest of the sample document stays as it is, so the wallet and the other parts are
        // filled too. Slots beyond the listed capsules are left for the holder to make up as empty
        // ones.
        Json doc = SampleDocument();
        doc["capsuleHolder"] = Json{{"size", size}, {"capsules", capsules}};
        Fill(doc);
        return Player::Instance().Capsules();
    }
};

TEST_F(CapsuleTest, TheGamePackagesEveryChestPicture)
{
    // All twelve pairs of rarity and status are tried. The sprite is asserted before use because
    // the next check reads through it, so the first missing picture ends the test and names its
    // path.
    for (CapsuleRarity rarity : {CapsuleRarity::COMMON, CapsuleRarity::RARE, CapsuleRarity::EXCEPTIONAL})
        for (CapsuleSlotStatus status : {CapsuleSlotStatus::EMPTY, CapsuleSlotStatus::INACTIVE,
                                         CapsuleSlotStatus::ACTIVE, CapsuleSlotStatus::COMPLETED}) {
            auto sprite = CapsuleSlot::GetChestIconState(status, rarity);
            ASSERT_TRUE(sprite && sprite->texture()) << CapsuleSlot::GetChestIconPath(status, rarity);
            EXPECT_GT(sprite->texture()->width(), 0);
        }
}

TEST_F(CapsuleTest, ChestPicturesAreLoadedSprites)
{
    auto texture = std::make_shared<Engine::Texture2D>(4, 4);
    auto silver = Engine::Sprite::Create(texture, Engine::Rect{0, 0, 4, 4});
    auto empty = Engine::Sprite::Create(texture, Engine::Rect{0, 0, 2, 2});
    Engine::RenderAssets::AddSprite("Textures/Chest/ChestSilver", silver);
    Engine::RenderAssets::AddSprite("Textures/Chest/ChestEmpty", empty);
    // For a rare capsule, waiting and completed share one picture, while an empty slot shows the
    // empty chest whatever its rarity.
    EXPECT_EQ(CapsuleSlot::GetChestIconState(CapsuleSlotStatus::INACTIVE, CapsuleRarity::RARE), silver);
    EXPECT_EQ(CapsuleSlot::GetChestIconState(CapsuleSlotStatus::COMPLETED, CapsuleRarity::RARE), silver);
    EXPECT_EQ(CapsuleSlot::GetChestIconState(CapsuleSlotStatus::EMPTY, CapsuleRarity::RARE), empty);
    auto holder = FillCapsules({Capsule("b", "rare", Hour, "DEACTIVATED")});
    EXPECT_EQ(holder->Capsules().at(0)->GetChestIconCurrentState(), silver);
    // The document lists one capsule, so slot 1 is one of the empty slots the holder adds.
    EXPECT_EQ(holder->Capsules().at(1)->GetChestIconCurrentState(), empty);
    // Without a rarity there is no chest name to append, and the path stops at the folder.
    EXPECT_EQ(CapsuleSlot::GetChestIconPath(CapsuleSlotStatus::ACTIVE, CapsuleRarity::NONE), "Textures/Chest/");
}

TEST_F(CapsuleTest, GemPrice)
{
    struct Case
    {
        int factor;
        std::int64_t unitMs;
        std::int64_t leftMs;
        int cost;
    };
    // The price is the factor times the number of started units. With 2 gems per 10 minutes, 25
    // minutes is 2.5 units, rounded up to 3, so 6 gems; 20 minutes is exactly 2 units, so 4; a
    // single millisecond already costs one unit. Zero or negative time is free. A unit of 0 must
    // not divide: any time left then costs the factor once. In the last row 2,073,600,000 units
    // times 1000 is beyond an int, and the result stops at the largest int.
    const Case cases[] = {
        {2, 10 * Minute, 25 * Minute, 6},
        {2, 10 * Minute, 20 * Minute, 4},
        {2, 10 * Minute, 1, 2},
        {2, 10 * Minute, 0, 0},
        {2, 10 * Minute, -5 * Minute, 0},
        {3, 0, 5 * Minute, 3},
        {3, 0, 0, 0},
        {1000, 1, 24LL * 24 * Hour, 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.factor) + " per " + std::to_string(c.unitMs) + " ms, left " +
                     std::to_string(c.leftMs));
        // TimeSpan counts in ticks, so the milliseconds of the table are scaled first.
        AccelerationCost cost(c.factor, TimeSpan(c.unitMs * TimeSpan::TicksPerMillisecond));
        EXPECT_EQ(cost.Calculate(TimeSpan(c.leftMs * TimeSpan::TicksPerMillisecond)), c.cost);
    }
}

TEST_F(CapsuleTest, HolderBuildFillsSlotsAndEmptyOnes)
{
    // Capsules take slots in document order from 0. Their rarity is read without regard to case,
    // as "COMMON" and "rare" both work.
    auto holder =
        FillCapsules({Capsule("a", "COMMON", Hour, "DEACTIVATED"), Capsule("b", "rare", Hour, "DEACTIVATED")});
    ASSERT_EQ(holder->Capsules().size(), 4u);
    EXPECT_EQ(holder->Capsules().at(1)->Id(), "b");
    EXPECT_EQ(holder->Capsules().at(1)->Status(), CapsuleSlotStatus::INACTIVE);
    EXPECT_EQ(holder->Capsules().at(1)->Contents()->MaxCoins(), 50);
    // The id "-" marks a slot that no capsule fills.
    EXPECT_EQ(holder->Capsules().at(2)->Id(), "-");
    EXPECT_EQ(holder->Capsules().at(3)->Status(), CapsuleSlotStatus::EMPTY);
    // The lowest free slot is reported, here 2 although 3 is free as well.
    EXPECT_EQ(holder->GetEmptySlotId(), 2);
    EXPECT_FALSE(holder->IsAnyActive());
    EXPECT_TRUE(holder->IsAnyInactive());
    EXPECT_EQ(CapsuleSlot::GetChestIconPath(CapsuleSlotStatus::INACTIVE, CapsuleRarity::RARE),
              "Textures/Chest/ChestSilver");

    // An unknown state id leaves the slot empty without an error.
    auto odd = FillCapsules({Capsule("c", "COMMON", Hour, "OPENING")});
    EXPECT_EQ(odd->Capsules().at(0)->Status(), CapsuleSlotStatus::EMPTY);
    // The id is still read, so such a slot differs from a filler slot, whose id is "-".
    EXPECT_EQ(odd->Capsules().at(0)->Id(), "c");
}

TEST_F(CapsuleTest, ActiveCapsuleStatusAndTimeLeft)
{
    // Both capsules started an hour ago. The 30 minute one has run out by then and is completed
    // while the holder is built; the 2 hour one is half way.
    auto holder = FillCapsules({Capsule("done", "COMMON", 30 * Minute, "ACTIVE", Now() - Hour),
                                Capsule("open", "COMMON", 2 * Hour, "ACTIVE", Now() - Hour)});
    auto done = holder->Capsules().at(0);
    auto open = holder->Capsules().at(1);
    EXPECT_EQ(done->Status(), CapsuleSlotStatus::COMPLETED);
    EXPECT_EQ(open->Status(), CapsuleSlotStatus::ACTIVE);
    // The capsule found completed during the build is the one counted; a running capsule adds
    // nothing.
    EXPECT_EQ(holder->UnseenCapsules(), 1);
    EXPECT_EQ(open->TimeForCompletion().TotalMilliseconds(), Hour);
    EXPECT_FLOAT_EQ(open->CompletedPercent(), 0.5f);
    EXPECT_EQ(holder->FirstActiveCapsule(), open);
    EXPECT_EQ(PlayerCapsules::CalculateLeftTime(*done).Ticks(), 0);
    // 1 hour left at 2 gems per started 10 minutes.
    EXPECT_EQ(PlayerCapsules::CalculateCost(*open), 12);
}

TEST_F(CapsuleTest, TimerReadCompletesOnceAndCountsOnce)
{
    // Starting an hour ago plus one minute leaves exactly one minute to run.
    auto holder = FillCapsules({Capsule("x", "COMMON", Hour, "ACTIVE", Now() - Hour + Minute)});
    auto slot = holder->Capsules().at(0);
    std::vector<CapsuleSlotStatus> seen;
    // The subscription is made after the fill, so the list holds the later changes alone.
    Engine::Subscription s(holder->CapsuleStateChanged, [&](CapsuleSlot* changed) {
        EXPECT_EQ(changed, slot.get());
        seen.push_back(changed->Status());
    });
    // The fill may have caused trigger checks of its own, so the count starts again here.
    triggers->checks = 0;
    EXPECT_EQ(holder->UnseenCapsules(), 0);

    SetNow(Now() + Minute);
    // The two reads treat the exact end differently. IsCapsuleReady wants the end to be past and
    // changes nothing, while TimeForCompletion counts zero time left as finished and moves the
    // slot to COMPLETED. Their order matters here: the timer read changes the state.
    EXPECT_FALSE(slot->IsCapsuleReady()) << "the end exactly now is not yet ready";
    EXPECT_EQ(slot->TimeForCompletion().Ticks(), 0) << "but a timer read completes it";
    EXPECT_EQ(slot->Status(), CapsuleSlotStatus::COMPLETED);
    EXPECT_EQ(holder->UnseenCapsules(), 1);
    EXPECT_EQ(seen, (std::vector<CapsuleSlotStatus>{CapsuleSlotStatus::COMPLETED}));
    EXPECT_EQ(triggers->checks, 1);

    // Once the slot is completed, further timer reads return zero and raise no event, count or
    // trigger check.
    SetNow(Now() + Minute);
    EXPECT_EQ(slot->TimeForCompletion().Ticks(), 0);
    EXPECT_EQ(holder->UnseenCapsules(), 1);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(CapsuleTest, OverdueReadGivesNegativeSpanOnce)
{
    auto holder = FillCapsules({Capsule("x", "COMMON", Hour, "ACTIVE", Now() - 10 * Minute)});
    auto slot = holder->Capsules().at(0);
    // After the jump 70 minutes of a 60 minute capsule have passed. The read that discovers this
    // returns the real difference, minus 10 minutes, and completes the slot; the next read finds
    // it completed and returns zero. A caller showing the time must therefore cope with one
    // negative value.
    SetNow(Now() + Hour);
    EXPECT_EQ(slot->TimeForCompletion().TotalMilliseconds(), -10 * Minute);
    EXPECT_EQ(holder->UnseenCapsules(), 1);
    EXPECT_EQ(slot->TimeForCompletion().Ticks(), 0);
    EXPECT_EQ(holder->UnseenCapsules(), 1);
}

TEST_F(CapsuleTest, UnseenCounterAtBuild)
{
    struct Case
    {
        const char* what;
        int stored;
        std::vector<bool> ready;
        int expected;
    };
    // The count starts from the stored number and grows by one for each capsule found ready,
    // within a cap. The slot's position matters: 3 stored with a ready capsule in slot 0 gives 1,
    // while 1 stored with a ready capsule in slot 1 gives 2.
    const Case cases[] = {
        {"stored above the capsules is capped", 5, {false, false}, 2},
        {"a ready capsule in slot 0 caps the count at 1", 3, {true, false, false}, 1},
        {"a ready capsule counts on top of the stored count", 1, {false, true}, 2},
        {"nothing stored", 0, {false}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerPrefs::DeleteAll();
        // The stored count must be in place before the next fill builds a new player, because the
        // holder takes its start value from the preferences. Destroying the old player keeps the
        // counts of the previous row out of this one.
        PlayerPrefs::SetInt("CAPSULE_NOTIS", c.stored);
        Player::DestroyInstance();
        std::vector<Json> capsules;
        // A ready capsule started two hours ago and lasts one; the others start now and have the
        // full hour left.
        for (std::size_t i = 0; i < c.ready.size(); ++i)
            capsules.push_back(
                Capsule("c" + std::to_string(i), "COMMON", Hour, "ACTIVE", c.ready[i] ? Now() - 2 * Hour : Now()));
        auto holder = FillCapsules(capsules);
        EXPECT_EQ(holder->UnseenCapsules(), c.expected);
        // The corrected count is written back, so a stored 5 does not return at the next start.
        EXPECT_EQ(PlayerPrefs::GetInt("CAPSULE_NOTIS"), c.expected);
    }
}

TEST_F(CapsuleTest, ReadyCapsuleIsNotCountedAgainOnRebuild)
{
    // Capsule "a" ran out an hour ago, so each build finds it ready again. The test checks that
    // this adds to the counter a single time.
    std::vector<Json> capsules{Capsule("a", "COMMON", Hour, "ACTIVE", Now() - 2 * Hour),
                               Capsule("b", "COMMON", Hour, "DEACTIVATED")};
    auto holder = FillCapsules(capsules);
    EXPECT_EQ(holder->UnseenCapsules(), 1);
    FillCapsules(capsules);
    EXPECT_EQ(holder->UnseenCapsules(), 1);
    // As in a new process with the counters saved when the last one quit.
    PlayerPrefs::Save();
    // Reloading takes the values back from what was saved, and destroying the player drops what it
    // held in memory. What is remembered about capsule "a" must therefore come from the
    // preferences.
    PlayerPrefs::Reload();
    Player::DestroyInstance();
    EXPECT_EQ(FillCapsules(capsules)->UnseenCapsules(), 1);
    // The player looked at the chests: a rebuild brings nothing back.
    Player::Instance().Capsules()->UnseenCapsules(0);
    // The capsule is still ready, but it was counted before, so the zero set by the player stays.
    EXPECT_EQ(FillCapsules(capsules)->UnseenCapsules(), 0);
    // A capsule completed by a timer read is not counted again by the next build either.
    capsules.push_back(Capsule("c", "COMMON", Hour, "ACTIVE", Now() - Hour + Minute));
    // The new capsule has one minute left at this build, so it is not counted yet.
    auto live = FillCapsules(capsules);
    SetNow(Now() + 2 * Minute);
    // The returned time is not needed; the read is made for its side effect of completing the
    // slot.
    live->Capsules().at(2)->TimeForCompletion();
    EXPECT_EQ(live->UnseenCapsules(), 1);
    EXPECT_EQ(FillCapsules(capsules)->UnseenCapsules(), 1);
}

TEST_F(CapsuleTest, NewCapsuleCountsUnseenUpToTheNumberOfSlots)
{
    auto holder = FillCapsules({}, 4);
    // The counter is put at its ceiling, equal to the four slots, before anything is added.
    holder->UnseenCapsules(4);
    Game::Facades::PlayerFacade facade;
    Json won = Capsule("w", "EXCEPTIONAL", Hour, "DEACTIVATED");
    // The new slot takes its index from the facade. Reading the optional directly is allowed here
    // because the holder is empty, so slot 0 is free.
    facade.AddCapsule(std::make_shared<CapsuleSlot>(*facade.GetCapsuleEmptySlotId(), &won));
    EXPECT_EQ(holder->UnseenCapsules(), 4);
    EXPECT_EQ(facade.GetCapsule("w")->SlotId(), 0);
    EXPECT_EQ(facade.GetNotEmptyCapsules().size(), 1u);
    // Slot 0 is now taken, which moves the first free slot on to 1.
    EXPECT_EQ(facade.GetCapsuleEmptySlotId(), 1);
}

TEST_F(CapsuleTest, AccelerationCheck)
{
    // One capsule for each state: waiting, half way, and run out. The fourth slot stays empty and
    // is found under the id "-".
    auto holder = FillCapsules({Capsule("idle", "COMMON", Hour, "DEACTIVATED"),
                                Capsule("open", "COMMON", Hour, "ACTIVE", Now() - 30 * Minute),
                                Capsule("done", "COMMON", Hour, "ACTIVE", Now() - 2 * Hour)});
    struct Case
    {
        const char* id;
        int gems;
        std::optional<RejectCause> cause;
    };
    // A waiting capsule is priced for its whole duration: six units of 10 minutes at 2 gems, so 12
    // is enough and 11 is not. A finished or empty slot is refused for its state, however many
    // gems there are.
    const Case cases[] = {
        {"idle", 12, std::nullopt},                       // the whole hour: 12 gems
        {"idle", 11, RejectCause::NotEnoughGems},         //
        {"open", 6, std::nullopt},                        // 30 minutes left
        {"done", 1000, RejectCause::InvalidCapsuleState}, //
        {"-", 1000, RejectCause::InvalidCapsuleState},    // an empty slot
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " with " + std::to_string(c.gems));
        EXPECT_EQ(
            PlayerCapsules::ValidateCapsuleAcceleration(Game::Facades::PlayerFacade().GetCapsule(c.id).get(), c.gems),
            c.cause);
    }
    // No slot at all has a cause of its own, different from a slot in the wrong state.
    EXPECT_EQ(PlayerCapsules::ValidateCapsuleAcceleration(nullptr, 1000), RejectCause::NotAllowed);
    // The slot's own check uses the wallet's gems (20 in the sample).
    EXPECT_FALSE(holder->Capsules().at(1)->ValidateCapsuleAccelerationRejection().has_value());
    // The waiting capsule costs 12 and the running one 6, so 20 gems cover either.
    EXPECT_EQ(holder->Capsules().at(0)->ValidateCapsuleAccelerationRejection(), std::nullopt);
}

TEST_F(CapsuleTest, LocalChangesKeepTheCapsuleAndRaiseEvents)
{
    auto holder = FillCapsules({Capsule("a", "RARE", Hour, "DEACTIVATED")});
    auto slot = holder->Capsules().at(0);
    int changes = 0;
    Engine::Subscription s(holder->CapsuleStateChanged, [&](CapsuleSlot*) { ++changes; });
    // One time value is used for both the activation and the check, so the two can be compared
    // exactly.
    auto start = Game::Utils::TimeHelper::ServerTime();
    slot->Activate(start);
    EXPECT_EQ(slot->Status(), CapsuleSlotStatus::ACTIVE);
    EXPECT_EQ(slot->ActivationTime(), start);
    // Nothing of the hour has passed yet, so the price is that of the full duration.
    EXPECT_EQ(PlayerCapsules::CalculateCost(*slot), 12);
    // Accelerating ends the slot as EMPTY, not COMPLETED, in a single change; with the activation
    // that makes two events.
    slot->Accelerate();
    EXPECT_EQ(slot->Status(), CapsuleSlotStatus::EMPTY);
    EXPECT_EQ(Game::Facades::PlayerFacade().GetCapsule("a"), slot) << "an emptied slot is still found by its id";
    EXPECT_EQ(changes, 2);
}

TEST_F(CapsuleTest, ZeroDurationAndTimeUnitDoNotBreakTimers)
{
    // The last two arguments are the gem factor and the time unit. Duration and unit are both 0,
    // the two values that the percentage and the price would divide by.
    auto holder = FillCapsules({Capsule("z", "COMMON", 0, "ACTIVE", Now(), 2, 0)});
    auto slot = holder->Capsules().at(0);
    // The end falls exactly on the current time, which the build does not count as over, so the
    // slot starts out ACTIVE.
    EXPECT_EQ(slot->Status(), CapsuleSlotStatus::ACTIVE);
    EXPECT_EQ(PlayerCapsules::CalculateCost(*slot), 0);
    // A zero duration reads as fully done.
    EXPECT_FLOAT_EQ(slot->CompletedPercent(), 1.0f);
    // The timer reads above have completed the slot, though the clock has not moved.
    EXPECT_EQ(slot->Status(), CapsuleSlotStatus::COMPLETED);
}

TEST_F(CapsuleTest, RefillTakesOverSlotsAndRestartZeroesTheCounter)
{
    auto holder = FillCapsules({Capsule("a", "COMMON", Hour, "DEACTIVATED")});
    // Holding the first slot keeps it alive after the refill, so its link to the holder can be
    // tested.
    auto oldSlot = holder->Capsules().at(0);
    FillCapsules({Capsule("b", "COMMON", Hour, "DEACTIVATED")});
    // The refill reuses the holder object and replaces its slots, so pointers and subscriptions to
    // the holder stay good while pointers to slots go stale.
    EXPECT_EQ(Player::Instance().Capsules(), holder);
    EXPECT_EQ(holder->Capsules().at(0)->Id(), "b");
    int changes = 0;
    Engine::Subscription s(holder->CapsuleStateChanged, [&](CapsuleSlot*) { ++changes; });
    oldSlot->ChangeStatus(CapsuleSlotStatus::EMPTY);
    EXPECT_EQ(changes, 0) << "a slot of the old document no longer reaches the holder";
    holder->Capsules().at(0)->ChangeStatus(CapsuleSlotStatus::EMPTY);
    EXPECT_EQ(changes, 1);

    // A restart empties the same holder and clears the stored count along with the one in memory.
    Player::Instance().Restart();
    EXPECT_EQ(holder->UnseenCapsules(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("CAPSULE_NOTIS"), 0);
    EXPECT_TRUE(holder->Capsules().empty());
    FillCapsules({Capsule("r", "COMMON", Hour, "ACTIVE", Now() - 2 * Hour)});
    EXPECT_EQ(holder->UnseenCapsules(), 0) << "after a restart the refill is capped by the emptied holder";
}

} // namespace
} // namespace PlayerTests
