/*
 * Checks the chest slots' view logic without a scene: time texts, reward texts, gem cost and the
 * animation chosen for each change of state. Enabling binds four views to a player's capsules,
 * updating reads the time for the opening one, and a status change reaches a bound view at once.
 * The fixture sets the shared server clock itself, so remaining times can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "foundation/core/TimeHelper.h"
#include "game/screens/main/ChestSlots.h"
#include "player/model/PlayerCapsules.h"

namespace {

using Game::PlayerData::CapsuleRarity;
using Game::PlayerData::CapsuleSlot;
using Game::PlayerData::PlayerCapsules;
using Game::UI::ChestSlots;
using Game::UI::ChestSlotView;
using Game::UI::ChestTimeTextsFor;
using Game::Utils::DateTime;
using Game::Utils::TimeHelper;
using Game::Utils::TimeSpan;
using Status = Game::PlayerData::CapsuleSlotStatus;

// Stands in for the word lookup by returning an id's last character, which is enough to tell h, m
// and s apart. The id must not be empty: the subtraction would wrap and substr would throw.
std::string Word(const std::string& id)
{
    return id.substr(id.size() - 1);
}

class ChestSlotsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        now = DateTime::UtcNow();
        TimeHelper::ServerTime(now);
    }
    // The server time is shared by the whole process, so it is put back to the real time for the
    // tests that follow.
    void TearDown() override { TimeHelper::ServerTime(DateTime::UtcNow()); }
    // The server clock moves when the test moves it (plus the few milliseconds a test runs).
    void Advance(double seconds)
    {
        // The fixture's own time moves along, so a slot made later starts relative to the new
        // time.
        now = now.AddSeconds(seconds);
        TimeHelper::ServerTime(now);
    }
    // Only an ACTIVE slot gets a start time; for other states startedSecondsAgo is ignored. Every
    // slot holds 20 to 40 coins and costs 2 gems per 10 minutes to finish early.
    std::shared_ptr<CapsuleSlot> Slot(int id, Status status, double lengthMinutes, double startedSecondsAgo = 0)
    {
        std::optional<DateTime> start;
        if (status == Status::ACTIVE)
            start = now.AddSeconds(-startedSecondsAgo);
        auto slot = std::make_shared<CapsuleSlot>(id, status, CapsuleRarity::COMMON, start,
                                                  TimeSpan::FromMinutes(lengthMinutes),
                                                  CapsuleSlot::AccelerationCost(2, TimeSpan::FromMinutes(10)));
        slot->Contents(Game::Data::Player::Capsules::CapsuleContents(20, 40));
        return slot;
    }
    DateTime now;
};

TEST_F(ChestSlotsTest, TimeTextsPickOneOrTwoUnits)
{
    struct Case
    {
        double minutes;
        bool inactive;
        std::string duration, units;
    };
    // From one hour up the units are hours and minutes, below that minutes and seconds. An
    // inactive capsule drops a zero second unit, so 60 minutes is "1", while a running one keeps
    // it as "1\n0". Hours do not turn into days: 1565 minutes stay 26 hours and 5.
    const Case cases[] = {
        {90, true, "1\n30", "h\nm"},   {60, true, "1", "h"},
        {60, false, "1\n0", "h\nm"},   {2.5, false, "2\n30", "m\ns"},
        {5, true, "5", "m"},           {5, false, "5\n0", "m\ns"},
        {135, false, "2\n15", "h\nm"}, {26 * 60 + 5, false, "26\n5", "h\nm"},
    };
    for (const auto& c : cases) {
        auto t = ChestTimeTextsFor(TimeSpan::FromMinutes(c.minutes), c.inactive, Word);
        EXPECT_EQ(t.duration, c.duration) << c.minutes;
        EXPECT_EQ(t.units, c.units) << c.minutes;
    }
}

TEST_F(ChestSlotsTest, FourStatesWithTheirViewsTransitionsAndTexts)
{
    PlayerCapsules capsules;
    capsules.AddCapsule(Slot(0, Status::INACTIVE, 90));
    // Started 1799.5 s ago out of 3600, so 1800.5 s remain. The extra half second keeps the text
    // at 30:00 despite the test's own running time, and it begins a fourth ten-minute block: 4 x 2
    // = 8 gems, where exactly 30 minutes would cost 6.
    capsules.AddCapsule(Slot(1, Status::ACTIVE, 60, 30 * 60 - 0.5));
    capsules.AddCapsule(Slot(2, Status::COMPLETED, 60));
    // Declared after the capsules, so the views are destroyed before the slots they follow.
    ChestSlots slots;
    slots.Enable(capsules, Word);
    slots.Update();

    EXPECT_EQ(slots.View(0).ShownStatus(), Status::INACTIVE);
    EXPECT_EQ(slots.View(0).LastAnim(), "Inactive");
    EXPECT_EQ(slots.View(0).Times().duration, "1\n30");
    EXPECT_EQ(slots.View(0).Reward(), "20 - 40");
    EXPECT_EQ(slots.View(1).LastAnim(), "Active");
    EXPECT_EQ(slots.View(1).Times().duration, "30\n0");
    EXPECT_EQ(slots.View(1).Cost(), "8") << "2 gems per started 10 minutes of 30:00.5";
    // A capsule that was already completed when bound shows "Ready"; one that completes while
    // shown plays "Completed", as slot 1 does below.
    EXPECT_EQ(slots.View(2).LastAnim(), "Ready");
    EXPECT_EQ(slots.View(3).ShownStatus(), Status::EMPTY) << "a missing slot shows the empty view";
    EXPECT_EQ(slots.View(3).LastAnim(), "Empty");
    EXPECT_EQ(slots.View(3).Id(), "Chest4");

    // The opening capsule runs out while shown: the frame's reading completes it.
    Advance(29 * 60 + 59);
    // 1800.5 - 1799 leaves 1.5 s, shown as 0 minutes and 1 second. Two more seconds pass the end,
    // and the next update completes the slot.
    slots.Update();
    EXPECT_EQ(slots.View(1).ShownStatus(), Status::ACTIVE);
    EXPECT_EQ(slots.View(1).Times().duration, "0\n1");
    Advance(2);
    slots.Update();
    EXPECT_EQ(slots.View(1).ShownStatus(), Status::COMPLETED);
    EXPECT_EQ(slots.View(1).LastAnim(), "Completed");

    // Collected: "Open" into the empty view; activated: "Activate".
    capsules.Capsules().at(2)->ChangeStatus(Status::EMPTY);
    // No update in between: the view hears of the change from the slot itself.
    EXPECT_EQ(slots.View(2).LastAnim(), "Open");
    capsules.Capsules().at(0)->ChangeStatus(Status::ACTIVE);
    EXPECT_EQ(slots.View(0).LastAnim(), "Activate");
}

TEST_F(ChestSlotsTest, DisabledViewsNoLongerFollowTheirSlotsAndRebindOnTheNextEnable)
{
    PlayerCapsules capsules;
    capsules.AddCapsule(Slot(0, Status::INACTIVE, 30));
    ChestSlots slots;
    slots.Enable(capsules, Word);
    slots.Disable();
    // Changed while unbound, so the view keeps its old state until the next Enable reads the slot
    // afresh.
    capsules.Capsules().at(0)->ChangeStatus(Status::COMPLETED);
    EXPECT_EQ(slots.View(0).ShownStatus(), Status::INACTIVE);
    slots.Enable(capsules, Word);
    EXPECT_EQ(slots.View(0).ShownStatus(), Status::COMPLETED);
    EXPECT_EQ(slots.View(0).LastAnim(), "Ready") << "shown without a transition when bound";
}

TEST_F(ChestSlotsTest, EqualCoinBoundsShowOneNumber)
{
    auto slot = Slot(0, Status::INACTIVE, 10);
    slot->Contents(Game::Data::Player::Capsules::CapsuleContents(25, 25));
    EXPECT_EQ(Game::UI::ChestRewardText(*slot), "25");
    // A slot without contents gives an empty text and not a zero.
    slot->Contents(std::nullopt);
    EXPECT_EQ(Game::UI::ChestRewardText(*slot), "");
}

} // namespace
