/*
 * Checks how task triggers and their locks are read from XML and end up in two shared registries,
 * TaskTriggersSettings for triggers and LockSettings for locks with an id. Most tests store a
 * document under the parser's default path, run the parser and look the result up by trigger name
 * or lock id. Both registries outlive a parse, so the fixture clears state around each test and
 * the table-driven tests reset what they need before each row. Failures are compared by exception
 * text, which makes the messages part of the expected behaviour.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/reflect/EngineTypes.h"
#include "foundation/core/SessionFlags.h"
#include "foundation/xml/XmlAttribute.h"
#include "tasks/engine/locks/DeviceUnlockDefinition.h"
#include "tasks/engine/locks/LockService.h"
#include "tasks/engine/locks/LockSettings.h"
#include "tasks/engine/locks/SessionFlagsUnlockDefinition.h"
#include "tasks/engine/locks/TaskTriggerIdUnlockDefinition.h"
#include "tasks/engine/runtime/TaskErrors.h"
#include "tasks/engine/triggers/TaskTriggerTypes.h"
#include "tasks/engine/triggers/TaskTriggersSettings.h"
#include "tasks/engine/triggers/TaskTriggersSettingsParser.h"
#include "tests/support/HeadlessTest.h"
#include "tests/tasks/engine/support/TriggerState.h"

using namespace Corvane::TaskTriggers;
using namespace Corvane::Locks;

namespace {

using Parser = TaskTriggersSettingsParser<MultipleUnlockDto>;

// A game's own condition kind and lock element, as a game adds them.
class ExtraUnlockDefinition : public IUnlockDefinition
{
public:
    explicit ExtraUnlockDefinition(std::string level) : level(std::move(level)) {}
    std::string Name() const override { return "extra"; }
    std::string ParamsStr() const override { return "Level " + level; }
    std::string level;
};
class ExtraUnlockDto : public IUnlockDto
{
public:
    // Builds a new definition on each call with its own copy of Level, so the definition does not
    // depend on the element object it came from.
    UnlockDefinitionPtr GetUnlockDefinition() const override { return std::make_shared<ExtraUnlockDefinition>(Level); }
    static void Bind(Engine::Reflect::ClassBuilder<ExtraUnlockDto>& b)
    {
        // The XML attribute is lower-case while the field is not, so the mapping has to be spelled
        // out. The value stays text: level="3" gives the string "3".
        b.Field("Level", &ExtraUnlockDto::Level).Annotate(Corvane::Xml::Attributes::XmlAttributeAttribute{"level"});
    }
    std::string Level;
};
// Extends the library's lock element with one more repeatable child. The base's list comes first
// and the extra conditions are appended, so the position of an extra element among its siblings
// does not matter: extra, sessionFlags, device in the document comes out as device, sessionFlags,
// extra.
class ExtraLockDto : public MultipleUnlockDto
{
public:
    std::vector<UnlockDtoPtr> UnlockDefinitionsDtos() const override
    {
        auto all = MultipleUnlockDto::UnlockDefinitionsDtos();
        all.insert(all.end(), ExtraUnlockConditions.begin(), ExtraUnlockConditions.end());
        return all;
    }
    static void Bind(Engine::Reflect::ClassBuilder<ExtraLockDto>& b)
    {
        // Brings in the fields bound for the base, so the library's own condition elements are
        // still read beside the extra ones.
        b.Base<MultipleUnlockDto>();
        b.Field("ExtraUnlockConditions", &ExtraLockDto::ExtraUnlockConditions)
            .Annotate(Corvane::Xml::Attributes::XmlElementAttribute{"extra"});
    }
    std::vector<std::shared_ptr<ExtraUnlockDto>> ExtraUnlockConditions;
};

class TriggersFileTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Corvane::TaskTriggers::Testing::RegisterTriggerTypes();
        // Cleared here as well as in TearDown, so a test does not depend on what ran before it in
        // the same process.
        Corvane::TaskTriggers::Testing::ClearTriggerState();
    }
    void TearDown() override
    {
        // Runs before the base class is torn down, the reverse of the order in SetUp.
        Corvane::TaskTriggers::Testing::ClearTriggerState();
        HeadlessTest::TearDown();
    }

    // Reads the triggers (the inside of "taskTriggers") as the packaged file.
    void Read(const std::string& triggers)
    {
        // The fragment is pasted in unescaped, so it must be well-formed XML by itself. An
        // exception from the parse passes through to the caller, which the duplicate id test
        // relies on.
        SetResourceText(Parser::DefaultPath, "<config><taskTriggers>" + triggers + "</taskTriggers></config>");
        Parser parser(Parser::DefaultPath);
        parser.ParseNow();
    }
    static TaskTriggerDefinitionPtr Trigger(const std::string& name)
    {
        return TaskTriggersSettings::Instance().GetTaskTriggerDefinition(name);
    }
    static LockPtr LockOf(const std::string& name)
    {
        auto trigger = Trigger(name);
        // Null has two meanings here: there is no trigger of that name, or the trigger has no
        // lock. Call Trigger() where the difference matters.
        return trigger ? trigger->Lock() : nullptr;
    }
    static std::string ErrorOf(const std::function<void()>& fn)
    {
        // Catches what derives from std::exception and lets anything else through. The marker
        // returned on success lets callers compare strings in both outcomes.
        try {
            fn();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "(no error)";
    }
};

TEST_F(TriggersFileTest, TriggerAttributesAndTheirDefaults)
{
    // The first trigger leaves out the optional attributes to show their defaults. The second
    // gives each a value that differs from its default, so an attribute that was not read would
    // show up.
    Read(R"(<taskTrigger name="plain" taskName="TaskA"/>
            <taskTrigger name="full" taskName="TaskB" priority="-3" ignorable="false" onlyOnce="false"/>)");
    auto plain = Trigger("plain");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->TaskName(), "TaskA");
    EXPECT_EQ(plain->Priority(), 0);
    EXPECT_TRUE(plain->Ignorable());
    EXPECT_TRUE(plain->OnlyOnce());
    EXPECT_FALSE(plain->Lock());
    auto full = Trigger("full");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->Priority(), -3);
    EXPECT_FALSE(full->Ignorable());
    EXPECT_FALSE(full->OnlyOnce());
    // Booleans are printed capitalised here, although the XML spells them in lower case.
    EXPECT_EQ(full->ToString(), "Trigger: full - Task: TaskB - OnlyOnce: False");
    EXPECT_EQ(Trigger("nothing"), nullptr);
}

TEST_F(TriggersFileTest, TriggersKeepTheirFileOrder)
{
    // The names are deliberately not alphabetical: a container sorted by key would return a, m, z
    // and fail.
    Read(
        R"(<taskTrigger name="z" taskName="T"/><taskTrigger name="a" taskName="T"/><taskTrigger name="m" taskName="T"/>)");
    std::vector<std::string> names;
    for (const auto& d : TaskTriggersSettings::Instance().GetTaskTriggersDefinitions()) {
        names.push_back(d->Name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"z", "a", "m"}));
}

// One row of the lock table. The label is shown with failures, the triggers are the inside of the
// taskTriggers element, and the check runs once they have been parsed.
struct LockCase
{
    const char* what;
    std::string triggers;
    std::function<void()> check;
};

TEST_F(TriggersFileTest, LockElements)
{
    const std::string flag = R"(<sessionFlags key="f" value="true"/>)";
    const std::vector<LockCase> cases = {
        {"no lock element: always open", R"(<taskTrigger name="a" taskName="T"/>)", [] { EXPECT_FALSE(LockOf("a")); }},
        {"an empty lock never opens", R"(<taskTrigger name="a" taskName="T"><lock/></taskTrigger>)",
         [] {
             auto lock = LockOf("a");
             ASSERT_TRUE(lock);
             // A lock without an id carries this shared value, so the id alone cannot tell two
             // such locks apart.
             EXPECT_EQ(lock->Id, Lock::PublicId);
             EXPECT_TRUE(lock->UnlockDefinitions.empty());
             // An empty condition list counts as closed, whereas a trigger with no lock element
             // has a null lock.
             EXPECT_FALSE(LockService::Instance().CheckLock(lock.get()));
         }},
        {"two anonymous locks stay apart and unregistered",
         R"(<taskTrigger name="a" taskName="T"><lock>)" + flag + R"(</lock></taskTrigger>
            <taskTrigger name="b" taskName="T"><lock>)" +
             flag + R"(</lock></taskTrigger>)",
         [] {
             ASSERT_TRUE(LockOf("a") && LockOf("b"));
             EXPECT_NE(LockOf("a"), LockOf("b"));
             EXPECT_EQ(LockOf("a")->UnlockDefinitions.size(), 1u);
             EXPECT_TRUE(LockSettings::Instance().locks.empty());
         }},
        {"id, then a reference to it",
         R"(<taskTrigger name="a" taskName="T"><lock id="7">)" + flag + R"(</lock></taskTrigger>
            <taskTrigger name="b" taskName="T"><lock id-ref="7"/></taskTrigger>)",
         [] {
             ASSERT_TRUE(LockOf("a"));
             // Compares pointers, not contents: both triggers must hold the very same lock object.
             EXPECT_EQ(LockOf("a"), LockOf("b"));
             EXPECT_EQ(LockOf("a")->UnlockDefinitions.size(), 1u);
             EXPECT_EQ(LockSettings::Instance().GetLock(7), LockOf("a"));
         }},
        {"a reference before the id it names",
         R"(<taskTrigger name="b" taskName="T"><lock id-ref="7"/></taskTrigger>
            <taskTrigger name="c" taskName="T"><lock id-ref="7"/></taskTrigger>
            <taskTrigger name="a" taskName="T"><lock id="7">)" +
             flag + flag + R"(</lock></taskTrigger>)",
         [] {
             ASSERT_TRUE(LockOf("b"));
             // Both references come before the definition, yet they must end up with the object
             // that holds its conditions. The definition has two flags, so a size of 2 shows that
             // its content is visible through the earlier reference.
             EXPECT_EQ(LockOf("b"), LockOf("a"));
             EXPECT_EQ(LockOf("c"), LockOf("a"));
             EXPECT_EQ(LockOf("b")->UnlockDefinitions.size(), 2u);
             EXPECT_EQ(LockSettings::Instance().locks.size(), 1u);
         }},
        {"a reference to an undefined id never opens",
         R"(<taskTrigger name="b" taskName="T"><lock id-ref="9"/></taskTrigger>)",
         [] {
             ASSERT_TRUE(LockOf("b"));
             EXPECT_EQ(LockOf("b")->Id, 9);
             EXPECT_TRUE(LockOf("b")->UnlockDefinitions.empty());
             // The unresolved id is still registered, as a lock with id 9 and no conditions, and
             // so it stays closed like an empty lock.
             EXPECT_TRUE(LockSettings::Instance().HasLock(9));
             EXPECT_FALSE(LockService::Instance().CheckLock(LockOf("b").get()));
         }},
        {"id-ref 0 or below is no reference",
         R"(<taskTrigger name="a" taskName="T"><lock id-ref="0">)" + flag + R"(</lock></taskTrigger>
            <taskTrigger name="b" taskName="T"><lock id-ref="-2">)" +
             flag + R"(</lock></taskTrigger>)",
         [] {
             ASSERT_TRUE(LockOf("a") && LockOf("b"));
             // With id-ref 0 or -2 the element is read as an ordinary anonymous lock: its own
             // condition counts and nothing is registered.
             EXPECT_EQ(LockOf("a")->UnlockDefinitions.size(), 1u);
             EXPECT_EQ(LockOf("b")->UnlockDefinitions.size(), 1u);
             EXPECT_TRUE(LockSettings::Instance().locks.empty());
         }},
        {"a reference ignores its own id and conditions",
         R"(<taskTrigger name="a" taskName="T"><lock id="7">)" + flag + R"(</lock></taskTrigger>
            <taskTrigger name="b" taskName="T"><lock id-ref="7" id="8"><device/><device/></lock></taskTrigger>)",
         [] {
             EXPECT_EQ(LockOf("b"), LockOf("a"));
             // The two device elements inside the reference are dropped, otherwise the size would
             // be 3.
             EXPECT_EQ(LockOf("a")->UnlockDefinitions.size(), 1u);
             EXPECT_FALSE(LockSettings::Instance().HasLock(8));
         }},
        {"conditions are checked kind by kind, not in document order",
         R"(<taskTrigger name="a" taskName="T"><lock>
              <sessionFlags key="s1" value="true"/><taskTriggerId id="t" equals="2"/><device processorCount="1"/>
              <sessionFlags key="s2"/><device/>
            </lock></taskTrigger>)",
         [] {
             // The document order is sessionFlags, taskTriggerId, device, sessionFlags, device.
             // The result is grouped by kind, and within a kind the document order holds: d[0] is
             // the device with processorCount 1, d[3] is s1 and d[4] is s2.
             const auto& d = LockOf("a")->UnlockDefinitions;
             ASSERT_EQ(d.size(), 5u);
             std::vector<std::string> kinds;
             for (const auto& c : d) {
                 kinds.push_back(c->Name());
             }
             EXPECT_EQ(kinds,
                       (std::vector<std::string>{"device", "device", "taskTriggerId", "sessionFlags", "sessionFlags"}));
             auto device = std::dynamic_pointer_cast<const DeviceUnlockDefinition>(d[0]);
             ASSERT_TRUE(device);
             EXPECT_EQ(device->ProcessorCount, 1);
             // An attribute that was not given leaves its requirement unset.
             EXPECT_FALSE(device->SystemMemory);
             auto runs = std::dynamic_pointer_cast<const TaskTriggerIdUnlockDefinition>(d[2]);
             ASSERT_TRUE(runs);
             EXPECT_EQ(runs->TaskTriggerId, "t");
             // Despite its name this holds the number from the equals attribute, not a yes or no.
             EXPECT_EQ(runs->IsEquals, 2);
             auto s1 = std::dynamic_pointer_cast<const SessionFlagsUnlockDefinition>(d[3]);
             auto s2 = std::dynamic_pointer_cast<const SessionFlagsUnlockDefinition>(d[4]);
             ASSERT_TRUE(s1 && s2);
             EXPECT_EQ(s1->Key, "s1");
             EXPECT_TRUE(s1->Value);
             // A missing value attribute reads as false, which asks for the flag to be off.
             EXPECT_FALSE(s2->Value);
         }},
        {"the library registers no run-count checker: such a lock fails when evaluated",
         R"(<taskTrigger name="a" taskName="T"><lock><taskTriggerId id="x" equals="0"/></lock></taskTrigger>)",
         [] {
             EXPECT_EQ(ErrorOf([] { LockService::Instance().CheckLock(LockOf("a").get()); }),
                       "Unlock checker taskTriggerId does not exists");
             // Reading a lock element made the library's own checkers available.
             EXPECT_TRUE(LockService::Instance().Checkers().count("device"));
             EXPECT_TRUE(LockService::Instance().Checkers().count("sessionFlags"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture clears state once per test, not per row, and the rows reuse trigger names
        // and lock id 7. Without these two resets a later row would fail as a duplicate of an
        // earlier one.
        LockSettings::Instance().Clear();
        TaskTriggersSettings::Instance().SetDefinitions(std::make_shared<TaskTriggerDefinitionMap>());
        // A parse that throws ends the whole test here, while a failed ASSERT inside a check only
        // leaves that lambda and the loop goes on.
        ASSERT_NO_THROW(Read(c.triggers));
        c.check();
    }
}

TEST_F(TriggersFileTest, AnIdDefinedTwiceFailsAndAddsNoTrigger)
{
    const std::string lock = R"(<lock id="3"><sessionFlags key="f"/></lock>)";
    EXPECT_EQ(ErrorOf([&] {
                  Read(R"(<taskTrigger name="a" taskName="T">)" + lock + R"(</taskTrigger>
                          <taskTrigger name="b" taskName="T">)" +
                       lock + R"(</taskTrigger>)");
              }),
              "Duplicated Lock with id 3");
    // Trigger a was valid and came first, but it is lost too, because triggers reach the registry
    // together at the end of a parse. Locks with an id are registered while their elements are
    // read.
    EXPECT_TRUE(TaskTriggersSettings::Instance().GetTaskTriggersDefinitions().empty());
    // The lock registered before the failure stays.
    EXPECT_TRUE(LockSettings::Instance().HasLock(3));
}

// One row of the error table. No text means the resource does not exist, which differs from an
// existing but empty one. The message is the expected start of the error, and an empty message
// accepts any error.
struct FileErrorCase
{
    const char* what;
    std::optional<std::string> text;
    std::string message;
};

TEST_F(TriggersFileTest, FileErrors)
{
    const std::vector<FileErrorCase> cases = {
        {"no resource", std::nullopt, "Resource Data/task-triggers-config not found"},
        {"empty text", std::string(), "TaskTriggersSettingsParser must be loaded before deserialize"},
        {"malformed XML", std::string("<config><taskTriggers><taskTrigger name=\"a></taskTriggers></config>"),
         "TaskTriggersSettingsParsererror, Parse error at ("},
        {"unfinished document", std::string("<config><taskTriggers>"), "Serialize error, "},
        {"a trigger name used twice",
         std::string(R"(<config><taskTriggers><taskTrigger name="a" taskName="T"/><taskTrigger name="a" taskName="U"/>
                        </taskTriggers></config>)"),
         "An item with the same key has already been added. Key: a"},
        {"a priority that is not a number",
         std::string(
             R"(<config><taskTriggers><taskTrigger name="a" taskName="T" priority="high"/></taskTriggers></config>)"),
         ""},
    };
    auto existing = std::make_shared<TaskTriggerDefinition>("kept");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto map = std::make_shared<TaskTriggerDefinitionMap>();
        // A trigger already in the registry makes it visible whether a failed parse changed
        // anything.
        map->Set("kept", existing);
        TaskTriggersSettings::Instance().SetDefinitions(map);
        if (c.text) {
            SetResourceText(Parser::DefaultPath, *c.text);
        } else {
            Engine::Resources::RemoveOverlayText(Parser::DefaultPath);
            Engine::Resources::SetRoot(dataPath()); // not the packaged file either
        }
        Parser parser(Parser::DefaultPath);
        const std::string error = ErrorOf([&] { parser.ParseNow(); });
        // Needed for the row with an empty message: the prefix check below would also accept the
        // no-error marker.
        EXPECT_NE(error, "(no error)");
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. Any details after the prefix are left open.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
        // Nothing of the file reached the registry; what it held stays.
        auto all = TaskTriggersSettings::Instance().GetTaskTriggersDefinitions();
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0], existing);
    }
}

TEST_F(TriggersFileTest, EmptyOrMissingTriggerListsMergeNothing)
{
    // An empty element, a missing element and an open and close pair all count as zero triggers
    // and not as an error, unlike the empty text in FileErrors.
    for (const std::string text :
         {"<config><taskTriggers/></config>", "<config></config>", "<config><taskTriggers></taskTriggers></config>"}) {
        SCOPED_TRACE(text);
        SetResourceText(Parser::DefaultPath, text);
        Parser parser(Parser::DefaultPath);
        EXPECT_NO_THROW(parser.ParseNow());
        EXPECT_EQ(parser.TotalObjects(), 0);
        EXPECT_TRUE(TaskTriggersSettings::Instance().GetTaskTriggersDefinitions().empty());
    }
}

TEST_F(TriggersFileTest, ProgressAdvancesOneTriggerPerStep)
{
    SetResourceText(Parser::DefaultPath, R"(<config><taskTriggers>
        <taskTrigger name="a" taskName="T"/><taskTrigger name="b" taskName="T"/><taskTrigger name="c" taskName="T"/>
        </taskTriggers></config>)");
    Parser parser(Parser::DefaultPath);
    // The routine is advanced by hand, so the counters and the registry can be sampled between
    // steps.
    Engine::Routine routine = parser.Parse();
    struct Seen
    {
        int num;
        int total;
        bool merged;
    };
    std::vector<Seen> seen;
    while (routine.MoveNext()) {
        seen.push_back({parser.NumObjects(), parser.TotalObjects(),
                        !TaskTriggersSettings::Instance().GetTaskTriggersDefinitions().empty()});
    }
    // Load, deserialize, count, then one trigger per step; the merge ends the routine.
    ASSERT_EQ(seen.size(), 6u);
    // Indexes 0 to 2 are load, deserialize and count, and 3 to 5 are the triggers. The total is
    // therefore known from index 2 on, and the number done reaches 3 at index 5.
    EXPECT_EQ(seen[0].total, 0);
    EXPECT_EQ(seen[1].total, 0);
    EXPECT_EQ(seen[2].total, 3);
    EXPECT_EQ(seen[2].num, 0);
    EXPECT_EQ(seen[5].num, 3);
    for (const auto& s : seen) {
        // The merge happens in the MoveNext call that returns false, after the last sample, so no
        // step shows a partly filled registry.
        EXPECT_FALSE(s.merged);
    }
    EXPECT_EQ(TaskTriggersSettings::Instance().GetTaskTriggersDefinitions().size(), 3u);
}

TEST_F(TriggersFileTest, MergeAdoptsOrAddsAndRefusesAKnownName)
{
    // A null map must behave like an empty one for listing and lookup.
    TaskTriggersSettings::Instance().SetDefinitions(nullptr);
    EXPECT_TRUE(TaskTriggersSettings::Instance().GetTaskTriggersDefinitions().empty());
    EXPECT_EQ(TaskTriggersSettings::Instance().GetTaskTriggerDefinition("a"), nullptr);
    auto first = std::make_shared<TaskTriggerDefinitionMap>();
    first->Set("a", std::make_shared<TaskTriggerDefinition>("a"));
    TaskTriggersSettings::Instance().Merge(first);
    // With nothing to merge into, the registry takes over the given map itself, so the caller and
    // the registry now share one object.
    EXPECT_EQ(TaskTriggersSettings::Instance().Definitions(), first);

    auto second = std::make_shared<TaskTriggerDefinitionMap>();
    // The clash is put in the middle on purpose. Entries are added in order with no rollback, so
    // b, before the clash, stays, and c, after it, is never reached.
    second->Set("b", std::make_shared<TaskTriggerDefinition>("b"));
    second->Set("a", std::make_shared<TaskTriggerDefinition>("a"));
    second->Set("c", std::make_shared<TaskTriggerDefinition>("c"));
    EXPECT_EQ(ErrorOf([&] { TaskTriggersSettings::Instance().Merge(second); }),
              "An element with the key: [a] already exists in the dictionary");
    EXPECT_TRUE(TaskTriggersSettings::Instance().GetTaskTriggerDefinition("b"));
    EXPECT_FALSE(TaskTriggersSettings::Instance().GetTaskTriggerDefinition("c"));
}

TEST_F(TriggersFileTest, ParsedLocksOpenWithTheirConditions)
{
    Read(
        R"(<taskTrigger name="a" taskName="T"><lock><sessionFlags key="hint" value="true"/><device/></lock></taskTrigger>
            <taskTrigger name="b" taskName="T"><lock><sessionFlags key="hint"/></lock></taskTrigger>)");
    // The flag is not set yet: trigger a wants it on and stays closed, while b, with no value
    // given, wants it off and opens. Setting the flag swaps both answers, so locks are evaluated
    // anew on each check. The bare device element sets no requirement and does not hold a back.
    EXPECT_FALSE(LockService::Instance().CheckLock(LockOf("a").get()));
    EXPECT_TRUE(LockService::Instance().CheckLock(LockOf("b").get()));
    Corvane::Utils::SessionFlags::SetFlag("hint", true);
    EXPECT_TRUE(LockService::Instance().CheckLock(LockOf("a").get()));
    EXPECT_FALSE(LockService::Instance().CheckLock(LockOf("b").get()));
}

TEST_F(TriggersFileTest, AGameLockElementAddsItsKindsAfterTheLibrarys)
{
    auto& registry = Engine::Reflect::Registry::Instance();
    // Both types are registered before parsing, since the XML is mapped onto them through
    // reflection.
    registry.Register<ExtraUnlockDto>("Test.ExtraUnlockDto");
    registry.Register<ExtraLockDto>("Test.ExtraLockDto");
    SetResourceText(Parser::DefaultPath, R"(<config><taskTriggers>
        <taskTrigger name="a" taskName="T"><lock id="5"><extra level="3"/><sessionFlags key="f"/><device/></lock></taskTrigger>
        <taskTrigger name="b" taskName="T"><lock id-ref="5"/></taskTrigger>
        </taskTriggers></config>)");
    // The template argument decides which type a lock element is read into; the document format
    // around it stays the same.
    TaskTriggersSettingsParser<ExtraLockDto> parser(Parser::DefaultPath);
    parser.ParseNow();
    auto lock = LockOf("a");
    ASSERT_TRUE(lock);
    // References by id work for the game's lock element as well.
    EXPECT_EQ(LockOf("b"), lock);
    std::vector<std::string> kinds;
    for (const auto& c : lock->UnlockDefinitions) {
        kinds.push_back(c->Name());
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"device", "sessionFlags", "extra"}));
    // Finds the condition by its C++ type, so the caller needs no index or cast.
    EXPECT_EQ(lock->GetUnlockCondition<ExtraUnlockDefinition>()->level, "3");
}

TEST_F(TriggersFileTest, FilesCanBeReadFromTheFileSystem)
{
    Parser parser(Parser::DefaultPath);
    // The path passed here is the one that is read and reported, not the path given to the
    // constructor.
    EXPECT_EQ(ErrorOf([&] { parser.LoadFromFileSystem(dataPath() + "/missing.xml"); }),
              "File " + dataPath() + "/missing.xml not found");
    // A failed load leaves the parser without text.
    EXPECT_FALSE(parser.Text());
}

} // namespace
