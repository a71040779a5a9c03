/*
 * Checks that a lock opens when its conditions hold, with LockService picking the checker for each
 * condition by the condition's Name(). The fixture installs a recording checker under "fake", so
 * the order of evaluation and the point where it stops can be read from its list of calls. The
 * library's own checkers are called directly, without a lock around them. Checkers, lock settings,
 * session flags and stored preferences are shared by the whole process, so SetUp empties them
 * before each test. The last tests cover operation contexts and the by-name registry of operation
 * flags.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/EngineTypes.h"
#include "foundation/core/SessionFlags.h"
#include "foundation/xml/XmlAttribute.h"
#include "tasks/engine/locks/BasicOperationContext.h"
#include "tasks/engine/locks/DeviceUnlockChecker.h"
#include "tasks/engine/locks/LockService.h"
#include "tasks/engine/locks/LockSettings.h"
#include "tasks/engine/locks/LockTypes.h"
#include "tasks/engine/locks/MultipleUnlockDto.h"
#include "tasks/engine/locks/OperationFlag.h"
#include "tasks/engine/locks/SessionFlagsUnlockChecker.h"
#include "tasks/engine/locks/TaskTriggerIdUnlockChecker.h"
#include "tasks/engine/runtime/TaskErrors.h"
#include "tests/support/HeadlessTest.h"

using namespace Corvane::Locks;
using Corvane::Utils::SessionFlags;

namespace {

// A condition of any kind name, with a checker that records its calls and answers as told.
class FakeDefinition : public IUnlockDefinition
{
public:
    // Members are initialised in declaration order, holds_ before name_, whatever order is written
    // here; the list keeps to that order.
    FakeDefinition(std::string name, bool holds) : holds_(holds), name_(std::move(name)) {}
    std::string Name() const override { return name_; }
    std::string ParamsStr() const override { return holds_ ? "holds" : "fails"; }
    bool holds_;

private:
    std::string name_;
};

class FakeChecker : public UnlockChecker<FakeDefinition>
{
public:
    using UnlockChecker<FakeDefinition>::CheckCondition;
    // Overriding this overload would hide the inherited ones of the same name. The using
    // declaration above keeps them callable on a FakeChecker.
    bool CheckCondition(const FakeDefinition& definition, IOperationContext* context) override
    {
        calls.push_back(definition.Name());
        lastContext = context;
        return definition.holds_;
    }
    std::vector<std::string> calls;
    // Not owned. It may be compared after a check, but must not be followed once the caller's
    // context is gone.
    IOperationContext* lastContext = nullptr;
};

class LockTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Engine::RegisterTypes(Engine::Reflect::Registry::Instance());
        Corvane::Xml::RegisterTypes(Engine::Reflect::Registry::Instance());
        RegisterTypes(Engine::Reflect::Registry::Instance());
        // Must come before AddChecker below: the first checker of a name stays, so a "fake" left
        // by an earlier test would win and this test's checker would record no calls.
        LockService::Instance().SetCheckers({});
        LockSettings::Instance().Clear();
        SessionFlags::Flags().clear();
        Engine::PlayerPrefs::DeleteAll();
        checker = std::make_shared<FakeChecker>();
        LockService::Instance().AddChecker("fake", checker);
    }
    // Lets go of the test's checkers and flags before the base class shuts down. Lock settings and
    // preferences are left as they are until the next SetUp clears them.
    void TearDown() override
    {
        LockService::Instance().SetCheckers({});
        SessionFlags::Flags().clear();
        HeadlessTest::TearDown();
    }

    // The name decides which checker is looked up. With any name but "fake" the condition has no
    // checker, unless the test adds one.
    static UnlockDefinitionPtr Fake(bool holds, const std::string& name = "fake")
    {
        return std::make_shared<FakeDefinition>(name, holds);
    }

    // Shared with LockService, so a test reads the calls made on the very object the service used.
    std::shared_ptr<FakeChecker> checker;
};

// The two cases differ on purpose: a null lock blocks nothing, while a lock with an empty list of
// conditions does not count as having all of them met.
TEST_F(LockTest, NoLockIsOpenAndALockWithoutConditionsIsClosed)
{
    EXPECT_TRUE(LockService::Instance().CheckLock(nullptr));
    Lock empty(4);
    EXPECT_FALSE(LockService::Instance().CheckLock(&empty));
}

TEST_F(LockTest, ConditionsAreCheckedInOrderUntilTheFirstThatFails)
{
    // A holds, B fails, C has no checker: false without an error, C never looked at.
    Lock lock;
    lock.AddUnlockCondition(Fake(true));
    lock.AddUnlockCondition(Fake(false));
    lock.AddUnlockCondition(Fake(true, "unknownKind"));
    EXPECT_FALSE(LockService::Instance().CheckLock(&lock));
    // Two calls: the one that held and the one that failed. This has to be counted before the next
    // lock is checked, since both locks add to the same list and it would then read 4.
    EXPECT_EQ(checker->calls.size(), 2u);

    Lock open;
    open.AddUnlockCondition(Fake(true));
    open.AddUnlockCondition(Fake(true));
    EXPECT_TRUE(LockService::Instance().CheckLock(&open));
}

TEST_F(LockTest, AConditionWithoutCheckerFailsTheEvaluation)
{
    Lock lock;
    // Has to hold. A failing condition here would end the evaluation with false before the missing
    // checker was looked up.
    lock.AddUnlockCondition(Fake(true));
    lock.AddUnlockCondition(Fake(true, "unknownKind"));
    try {
        LockService::Instance().CheckLock(&lock);
        FAIL() << "expected an error";
    } catch (const Corvane::Tasks::KeyNotFoundException& e) {
        EXPECT_STREQ(e.what(), "Unlock checker unknownKind does not exists");
    }
}

TEST_F(LockTest, TheContextReachesTheChecker)
{
    Lock lock;
    lock.AddUnlockCondition(Fake(true));
    BasicOperationContext context;
    context.Put("event", 5);
    EXPECT_TRUE(LockService::Instance().CheckLock(&lock, &context));
    // Compares addresses: the checker gets the caller's own context, not a copy of it.
    EXPECT_EQ(checker->lastContext, &context);
}

// Adding under a taken name is no error and changes nothing. AddCheckers applies this entry by
// entry: "fake" is skipped while "other" from the same map goes in.
TEST_F(LockTest, TheFirstCheckerOfANameStays)
{
    auto second = std::make_shared<FakeChecker>();
    LockService::Instance().AddChecker("fake", second);
    LockService::Instance().AddCheckers({{"fake", second}, {"other", second}});
    EXPECT_EQ(LockService::Instance().Checkers().at("fake"), checker);
    EXPECT_EQ(LockService::Instance().Checkers().at("other"), second);

    // Lock elements register the library's checkers once; a "device" checker set earlier stays.
    auto device = std::make_shared<DeviceUnlockChecker>([] { return DeviceCapabilities{}; });
    // Has to be added before the first MultipleUnlockDto is constructed, because the library's own
    // "device" checker would otherwise take the name first.
    LockService::Instance().AddChecker("device", device);
    MultipleUnlockDto a;
    MultipleUnlockDto b(3);
    // The constructor argument is the id of the lock referred to, so it lands in IdRef and leaves
    // Id at PublicId.
    EXPECT_EQ(b.IdRef, 3);
    EXPECT_EQ(b.Id, Lock::PublicId);
    EXPECT_EQ(LockService::Instance().Checkers().at("device"), device);
    EXPECT_TRUE(LockService::Instance().Checkers().count("sessionFlags"));
    // This checker is not among those registered by lock elements. A lock with such a condition
    // needs it added separately, or CheckLock throws as for an unknown kind.
    EXPECT_FALSE(LockService::Instance().Checkers().count("taskTriggerId"));
}

TEST_F(LockTest, ACheckerGivenAnotherKindOfDefinitionFails)
{
    SessionFlagsUnlockChecker sessionChecker;
    // Carries the right name but the wrong type, which shows that the checker goes by the type of
    // the definition and not by its name.
    FakeDefinition wrong("sessionFlags", true);
    // The cast selects the overload that takes any definition, where the concrete type can be
    // tested only at run time.
    EXPECT_THROW(sessionChecker.CheckCondition(static_cast<const IUnlockDefinition&>(wrong), nullptr),
                 Corvane::Tasks::InvalidCastException);
}

// The arguments go object first, then action, but the message turns them round: "stage 3", "buy"
// becomes "buy on stage 3".
TEST_F(LockTest, ValidateLockNamesTheActionTheObjectAndTheLock)
{
    Lock lock(12);
    lock.AddUnlockCondition(Fake(false));
    try {
        LockService::Instance().ValidateLock(&lock, "stage 3", "buy");
        FAIL() << "expected an error";
    } catch (const LockedException& e) {
        EXPECT_STREQ(e.what(),
                     "Can not execute buy on stage 3 because is locked by [Lock: Id=12, UnlockConditionsLength=1]");
    }
    // A null lock is open, so there is nothing to report and the empty names are accepted.
    EXPECT_NO_THROW(LockService::Instance().ValidateLock(nullptr, "", ""));
}

TEST_F(LockTest, LockSettingsKeepOnlyLocksWithAnId)
{
    auto named = std::make_shared<Lock>(3);
    LockSettings::Instance().AddLock(named);
    // Has no id of its own. Adding it is accepted without an error, but it is not stored, as the
    // HasLock check on PublicId shows.
    LockSettings::Instance().AddLock(std::make_shared<Lock>());
    EXPECT_TRUE(LockSettings::Instance().HasLock(3));
    EXPECT_FALSE(LockSettings::Instance().HasLock(Lock::PublicId));
    EXPECT_EQ(LockService::Instance().GetLock(3), named);
    // An unknown id throws instead of giving null, so callers that are unsure ask HasLock first.
    EXPECT_THROW(LockSettings::Instance().GetLock(4), Corvane::Tasks::KeyNotFoundException);
}

TEST_F(LockTest, LockFindsItsConditionsByType)
{
    Lock lock;
    lock.AddUnlockCondition(std::make_shared<SessionFlagsUnlockDefinition>("a", true));
    // Sits between the two matches to show that other types are skipped and that the matches keep
    // the order in which they were added.
    lock.AddUnlockCondition(Fake(true));
    lock.AddUnlockCondition(std::make_shared<SessionFlagsUnlockDefinition>("b", false));
    auto first = lock.GetUnlockCondition<SessionFlagsUnlockDefinition>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Key, "a");
    auto all = lock.GetUnlockConditions<SessionFlagsUnlockDefinition>();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1]->Key, "b");
    // No match gives an empty pointer, not an exception.
    EXPECT_FALSE(lock.GetUnlockCondition<DeviceUnlockDefinition>());
}

// ---- the library's checkers ----

struct DeviceCase
{
    // Printed when the row fails, since the line number is the same for all rows.
    const char* what;
    DeviceUnlockDefinition definition;
    bool holds;
};

// The five optional minimums are, in order, system memory, graphics memory, texture size,
// processor count and processor frequency. One left as nullopt is not compared. The comparison
// includes the limit: 2048 against 2048 holds, 2049 does not. The rows with a single value show
// that one unmet minimum is enough to fail.
TEST_F(LockTest, DeviceConditionComparesEachMinimumGiven)
{
    DeviceCapabilities caps;
    caps.SystemMemory = 2048;
    caps.GraphicsMemory = 512;
    caps.MaxTextureSize = 4096;
    caps.ProcessorCount = 2;
    caps.ProcessorFrequency = 1800;
    // Supplies fixed capabilities in place of the machine's, so the results do not depend on where
    // the test runs.
    DeviceUnlockChecker device([caps] { return caps; });
    const std::vector<DeviceCase> cases = {
        {"no minimum", {}, true},
        {"four processors on two", {std::nullopt, std::nullopt, std::nullopt, 4, std::nullopt}, false},
        {"two processors on two", {std::nullopt, std::nullopt, std::nullopt, 2, std::nullopt}, true},
        {"every minimum met exactly", {2048, 512, 4096, 2, 1800}, true},
        {"system memory above", {2049, std::nullopt, std::nullopt, std::nullopt, std::nullopt}, false},
        {"graphics memory above", {std::nullopt, 513, std::nullopt, std::nullopt, std::nullopt}, false},
        {"texture size above", {std::nullopt, std::nullopt, 8192, std::nullopt, std::nullopt}, false},
        {"frequency above", {std::nullopt, std::nullopt, std::nullopt, std::nullopt, 2000}, false},
        {"zero minimum", {0, 0, 0, 0, 0}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(device.CheckCondition(c.definition, nullptr), c.holds) << c.what;
    }
}

// The bounds are loose because the values come from real hardware. A frequency of 0 is accepted,
// while memory has to be above 0 and there has to be at least one processor.
TEST_F(LockTest, DeviceCapabilitiesOfThisMachineAreUsable)
{
    DeviceCapabilities caps = DeviceCapabilities::Current();
    EXPECT_GT(caps.SystemMemory, 0);
    EXPECT_GE(caps.ProcessorCount, 1);
    EXPECT_GE(caps.ProcessorFrequency, 0);
    DeviceUnlockChecker device;
    EXPECT_TRUE(device.CheckCondition(DeviceUnlockDefinition(std::nullopt, std::nullopt, std::nullopt, 1, std::nullopt),
                                      nullptr));
}

// The condition asks for equality, so a wanted value of false is a real requirement: it holds
// while the flag is unset and stops holding once the flag is true.
TEST_F(LockTest, SessionFlagConditionComparesTheFlag)
{
    SessionFlagsUnlockChecker session;
    // Never set reads as false.
    EXPECT_TRUE(session.CheckCondition(SessionFlagsUnlockDefinition("mapHint", false), nullptr));
    EXPECT_FALSE(session.CheckCondition(SessionFlagsUnlockDefinition("mapHint", true), nullptr));
    SessionFlags::SetFlag("mapHint", true);
    EXPECT_FALSE(session.CheckCondition(SessionFlagsUnlockDefinition("mapHint", false), nullptr));
    EXPECT_TRUE(session.CheckCondition(SessionFlagsUnlockDefinition("mapHint", true), nullptr));
}

// The count is stored under "taskTrigger-" followed by the id, and a missing entry reads as 0. A
// condition with nullopt holds for any count tried here. The number is compared for equality, not
// as a minimum: at a count of 1, the condition that wants 0 fails.
TEST_F(LockTest, TaskTriggerIdConditionReadsTheStoredRunCount)
{
    TaskTriggerIdUnlockChecker runs;
    const TaskTriggerIdUnlockDefinition always("intro", std::nullopt);
    const TaskTriggerIdUnlockDefinition never("intro", 0);
    const TaskTriggerIdUnlockDefinition once("intro", 1);
    EXPECT_TRUE(runs.CheckCondition(always, nullptr));
    EXPECT_TRUE(runs.CheckCondition(never, nullptr));
    EXPECT_FALSE(runs.CheckCondition(once, nullptr));
    Engine::PlayerPrefs::SetInt("taskTrigger-intro", 1);
    EXPECT_TRUE(runs.CheckCondition(always, nullptr));
    EXPECT_FALSE(runs.CheckCondition(never, nullptr));
    EXPECT_TRUE(runs.CheckCondition(once, nullptr));
}

TEST_F(LockTest, DefinitionsDescribeThemselves)
{
    // A minimum that is not given keeps its label and leaves the value blank, hence the two spaces
    // after "GraphicsMemory".
    EXPECT_EQ(DeviceUnlockDefinition(1, std::nullopt, 3, std::nullopt, 5).ParamsStr(),
              "SystemMemory 1 - GraphicsMemory  - MaxTextureSize 3 - ProcessorCount  - ProcessorFrequency 5");
    EXPECT_EQ(SessionFlagsUnlockDefinition("k", true).ParamsStr(), "Key k - ValueTrue");
    EXPECT_EQ(TaskTriggerIdUnlockDefinition("t", 2).ParamsStr(), "TaskTriggerId t - IsEquals 2");
    EXPECT_EQ(TaskTriggerIdUnlockDefinition("t", std::nullopt).ParamsStr(), "TaskTriggerId t - IsEquals ");
    // These names are the keys under which LockService looks for checkers, so changing one means
    // registering its checker under the new name too.
    EXPECT_EQ(DeviceUnlockDefinition().Name(), "device");
    EXPECT_EQ(SessionFlagsUnlockDefinition().Name(), "sessionFlags");
    EXPECT_EQ(TaskTriggerIdUnlockDefinition().Name(), "taskTriggerId");
}

// ---- contexts and flags ----

TEST_F(LockTest, OperationContextKeepsValuesAndFlags)
{
    BasicOperationContext context{&OperationFlag::PayBribe()};
    EXPECT_TRUE(context.HasFlag(OperationFlag::PayBribe()));
    EXPECT_FALSE(context.HasFlag(OperationFlag::Overflow()));
    context.AddFlag(OperationFlag::Overflow());
    EXPECT_EQ(context.Flags().size(), 2u);

    context.Put(BasicOperationContext::CostKey, 3);
    // Replaces the 3 stored just before: a key holds one value, so Get gives 4 and Keys lists
    // "cost" once.
    context.Put(BasicOperationContext::CostKey, 4);
    EXPECT_TRUE(context.ContainsKey("cost"));
    EXPECT_EQ(context.Get<int>("cost"), 4);
    EXPECT_EQ(context.Keys(), std::vector<std::string>{"cost"});
    EXPECT_THROW(context.Get("reward"), Corvane::Tasks::KeyNotFoundException);
    // The stored int is not converted to the type asked for. A wrong type and a missing key raise
    // different exceptions.
    EXPECT_THROW(context.Get<std::string>("cost"), Corvane::Tasks::InvalidCastException);
}

// Flags are compared by address, as there is one object for each name. A flag is in the registry
// for as long as it lives, so a pointer from GetByName must not be kept beyond that.
TEST_F(LockTest, OperationFlagsAreKnownByName)
{
    EXPECT_EQ(OperationFlag::GetByName("replace_cost"), &OperationFlag::PayBribe());
    EXPECT_EQ(OperationFlag::GetByName(std::string("igsl")), &OperationFlag::Overflow());
    // The cast picks the overload for C strings, which accepts null and finds nothing.
    EXPECT_EQ(OperationFlag::GetByName(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(OperationFlag::GetByName("nothing"), nullptr);
    {
        OperationFlag custom("custom");
        EXPECT_EQ(OperationFlag::GetByName("custom"), &custom);
        // The two built-in flags plus the custom one.
        EXPECT_EQ(OperationFlag::Values().size(), 3u);
        EXPECT_THROW(OperationFlag("custom"), Corvane::Tasks::ArgumentException);
        EXPECT_EQ(custom.ToString(), "custom");
    }
    // The custom flag was destroyed at the end of the block, and its name went with it.
    EXPECT_EQ(OperationFlag::GetByName("custom"), nullptr);
}

} // namespace
