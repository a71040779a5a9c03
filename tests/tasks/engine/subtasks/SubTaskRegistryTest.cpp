#include <gtest/gtest.h>

#include <functional>

#include "engine/log/Debug.h"
#include "engine/reflect/Registry.h"
#include "tasks/engine/language/TaskReader.h"
#include "tasks/engine/subtasks/AbstractSubTaskGroup.h"
#include "tasks/engine/subtasks/SubTaskTypes.h"
#include "tasks/engine/subtasks/mappers/MapperFactory.h"
#include "tasks/engine/subtasks/mappers/TypeResolverMapper.h"
#include "tests/tasks/engine/support/TaskTest.h"

using namespace Corvane::Tasks;
using Engine::Reflect::Registry;
using Testing::JournalText;

namespace Corvane::Tasks::Testing {

// A subtask class with everything a registered one has, except the registration; in a named namespace
// so that its C++ name reads as a class name.
class UnregisteredSubTask : public AbstractSubTask
{
public:
    using AbstractSubTask::AbstractSubTask;
    static void Bind(Engine::Reflect::ClassBuilder<UnregisteredSubTask>& b)
    {
        SubTaskTypes::BindLeaf<AbstractSubTask>(b);
    }
    Engine::Routine Update() override
    {
        Testing::Journal().push_back("unregistered:ran");
        co_return;
    }
};

} // namespace Corvane::Tasks::Testing

namespace {

using Testing::UnregisteredSubTask;

// Registered by name, but without its base: the registry does not know it is a subtask.
class BaselessSubTask : public AbstractSubTask
{
public:
    using AbstractSubTask::AbstractSubTask;
    Engine::Routine Update() override { co_return; }
};

// Objects handed to tasks: a registered base, a registered derived class, and an unregistered one.
struct Animal
{
    virtual ~Animal() = default;
    std::string name = "animal";
};
struct Dog : Animal
{
    Dog() { name = "dog"; }
};
struct Cat : Animal
{
    Cat() { name = "cat"; }
};

// Reads its "pet" argument as the base class.
class PetSubTask : public AbstractSubTask
{
public:
    using AbstractSubTask::AbstractSubTask;
    static void Bind(Engine::Reflect::ClassBuilder<PetSubTask>& b) { SubTaskTypes::BindLeaf<AbstractSubTask>(b); }
    Engine::Routine Update() override
    {
        auto pet = TryGetParameterValue<std::shared_ptr<Animal>>("pet", nullptr);
        Testing::Journal().push_back("pet:" + (pet ? pet->name : std::string("none")));
        co_return;
    }
};

// Adds 9 to its "list" argument in place.
class AppendSubTask : public AbstractSubTask
{
public:
    using AbstractSubTask::AbstractSubTask;
    static void Bind(Engine::Reflect::ClassBuilder<AppendSubTask>& b) { SubTaskTypes::BindLeaf<AbstractSubTask>(b); }
    bool AtOnce() const override { return true; }
    Engine::Routine Update() override
    {
        GetParameterValue("list").AsList()->Add(9);
        co_return;
    }
};

class SubTaskRegistryTest : public Testing::TaskTest
{
protected:
    void SetUp() override
    {
        TaskTest::SetUp();
        auto& r = Registry::Instance();
        r.Register<BaselessSubTask>("Test.Baseless");
        r.Register<Animal>("Test.Animal");
        r.Register<Dog>("Test.Dog", [](Engine::Reflect::ClassBuilder<Dog>& b) { b.Base<Animal>(); });
        r.Register<PetSubTask>("Test.Pet");
        r.Register<AppendSubTask>("Test.Append");
    }

    std::string BuildError(const std::string& name, const TaskRecord& record = {})
    {
        try {
            Run(name, record);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(SubTaskRegistryTest, OnlySubTaskClassesOfTheEngineRegistryAreMadeFromData)
{
    const std::string unregistered = ValueKinds::NameOf<UnregisteredSubTask>();
    // Names a task file might use for a class that is not a registered subtask: never registered (by its
    // C++ name either), registered without its base, and registered types that are no subtasks.
    const std::vector<std::string> names = {"Test.Unregistered", unregistered,       "Test.Baseless",
                                            "Test.Animal",       "Engine.Transform", "int"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        // Each case its own task names: a failed run's container waits in the cache under its name.
        const std::string n = std::to_string(i);
        SCOPED_TRACE(name);
        EXPECT_EQ(SubTaskTypes::FindType(name), nullptr);

        Engine::Application::SetDebugBuild(false);
        Settings::Parsers::TaskReader release("task A { group consecutive { " + name + "(); } }", "Data/task-config");
        try {
            release.Parse();
            ADD_FAILURE() << "read in a release build";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find("subtask class not found: " + name), std::string::npos) << e.what();
        }

        Engine::Application::SetDebugBuild(true);
        Load("task Named" + n + " { group consecutive { " + name + "(); } }");
        EXPECT_EQ(BuildError("Named" + n), "Subtask class not found: " + name);

        Load("task Iterated" + n +
             " { params { object p; } group consecutive { "
             "Corvane.Tasks.ConcurrentIteratorSubTask(subTaskName: \"" +
             name + "\", iterators: \"i\", parameters: p); } }");
        ValueMap p;
        p.Set("i", Value(ValueList{1}));
        auto status = Run("Iterated" + n, {{"p", p}});
        EXPECT_TRUE(status->Failed());
        EXPECT_EQ(status->ErrorMsg, "AbstractIteratorSubTask: type " + name + " not found.");
    }
    EXPECT_EQ(JournalText(), "");

    // Once registered, the same class is made from data.
    Registry::Instance().Register<UnregisteredSubTask>("Test.Unregistered");
    Load("task Registered { group consecutive { Test.Unregistered(); } }");
    EXPECT_TRUE(Run("Registered")->Succeeded());
    EXPECT_EQ(JournalText(), "unregistered:ran");
}

TEST_F(SubTaskRegistryTest, RegisteredDerivedClassesAreFoundByTheirBases)
{
    TypeHandle check = SubTaskTypes::FindType("Test.Check");
    ASSERT_NE(check, nullptr);
    const auto& r = Registry::Instance();
    // Test.Check derives from the game's check base, which derives from the engine's; all are subtasks.
    for (const char* base : {"Corvane.Tasks.AbstractMelkoCheckStateSubTask", SubTaskTypes::CheckStateName,
                             SubTaskTypes::AbstractSubTaskName, SubTaskTypes::SubTaskInterfaceName}) {
        ASSERT_NE(r.Find(base), nullptr) << base;
        EXPECT_TRUE(check->IsA(*r.Find(base))) << base;
    }
    EXPECT_FALSE(check->IsA(*r.Find(SubTaskTypes::AutoName)));
    // Which is what leaves it out of release builds.
    EXPECT_TRUE(SubTaskTypes::IsDebugOnly(check));
    EXPECT_TRUE(SubTaskTypes::IsDebugOnly(SubTaskTypes::FindType("Test.Auto")));
    EXPECT_FALSE(SubTaskTypes::IsDebugOnly(SubTaskTypes::FindType("Test.Scripted")));
    EXPECT_TRUE(SubTaskTypes::IsGroup(SubTaskTypes::FindType(SubTaskTypes::ConcurrentGroupName)));
    EXPECT_FALSE(SubTaskTypes::IsGroup(SubTaskTypes::FindType("Corvane.Tasks.IncludeSubTask")));

    // A subtask made by the registry is read back as any of its registered bases.
    Value made = check->CreateWithParams({});
    auto asBase = ValueAs<std::shared_ptr<CheckStateAbstractSubTask>>(made);
    ASSERT_NE(asBase, nullptr);
    EXPECT_EQ(asBase->CheckTaskName(), "scripted");
    EXPECT_EQ(ValueAs<std::shared_ptr<ISubTask>>(made).get(), static_cast<ISubTask*>(asBase.get()));
    EXPECT_THROW(ValueAs<std::shared_ptr<AutoAbtractSubTask>>(made), InvalidCastException);
    // Its class name is its registered name.
    EXPECT_EQ(asBase->ClassName(), "Test.Check");
    EXPECT_EQ(made.ToString(), "[AbstractSubTask--> Name: Test.Check");
}

TEST_F(SubTaskRegistryTest, CreatingSubTasksAndGroupsByClass)
{
    // A record of plain values becomes plain parameters; parameter objects are taken as they are.
    auto shared = std::make_shared<Parameter::TaskParameter>("shared", Value(3));
    ValueMap record;
    record.Set("name", "made");
    record.Set("yields", Value::From(std::static_pointer_cast<Parameter::ITaskParameter>(shared)));
    auto made =
        ValueAs<std::shared_ptr<AbstractSubTask>>(SubTaskTypes::FindType("Test.Scripted")->CreateWithParams(record));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetParameterValue<std::string>("name"), "made");
    EXPECT_EQ(made->GetParameterValue<int>("yields"), 3);
    made->SetParameterValue("yields", 4);
    EXPECT_EQ(ValueAs<int>(shared->Value()), 4);

    auto group = SubTaskTypes::CreateGroup(SubTaskTypes::FindType(SubTaskTypes::ConsecutiveGroupName));
    EXPECT_NE(dynamic_cast<ConsecutiveSubTaskGroup*>(group.get()), nullptr);

    Parameter::SubTaskParameters arguments;
    arguments.Set("a", std::make_shared<Parameter::TaskParameter>("a", Value(1)));
    struct Case
    {
        const char* what;
        std::function<void()> create;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"abstract", [] { SubTaskTypes::Create(SubTaskTypes::FindType(SubTaskTypes::AbstractSubTaskName), {}); },
         "Cannot create an instance of Corvane.Tasks.AbstractSubTask with a parameter map."},
        {"group with arguments",
         [&] { SubTaskTypes::Create(SubTaskTypes::FindType(SubTaskTypes::ConcurrentGroupName), arguments); },
         "Cannot create an instance of Corvane.Tasks.ConcurrentSubTaskGroup with a parameter map."},
        {"no subtask", [] { SubTaskTypes::Create(Registry::Instance().Find("Test.Baseless"), {}); },
         "Unable to cast object of type 'Test.Baseless' to type 'Corvane.Tasks.ISubTask'."},
        {"leaf as group", [] { SubTaskTypes::CreateGroup(SubTaskTypes::FindType("Test.Scripted")); },
         "Unable to cast object of type 'Test.Scripted' to type 'Corvane.Tasks.AbstractSubTaskGroup'."},
        {"abstract group", [] { SubTaskTypes::CreateGroup(SubTaskTypes::FindType(SubTaskTypes::GroupName)); },
         "Cannot create an instance of Corvane.Tasks.AbstractSubTaskGroup."},
        {"no class", [] { SubTaskTypes::CreateGroup(nullptr); }, "A subtask group has no class."},
    };
    for (const auto& c : cases) {
        try {
            c.create();
            ADD_FAILURE() << c.what;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.what;
        }
    }
}

TEST_F(SubTaskRegistryTest, ObjectValuesAreReadThroughRegisteredBases)
{
    Load("task Pet { params { object pet; } group consecutive { Test.Pet(pet: pet); } }");
    struct Case
    {
        const char* what;
        Value pet;
        const char* journal;
    };
    const std::vector<Case> cases = {
        {"base", std::make_shared<Animal>(), "pet:animal"},
        {"registered derived", std::make_shared<Dog>(), "pet:dog"},
        {"registered derived held as base", std::shared_ptr<Animal>(std::make_shared<Dog>()), "pet:dog"},
        // Not registered: known only as the class it was handed over as.
        {"unregistered held as base", std::shared_ptr<Animal>(std::make_shared<Cat>()), "pet:cat"},
        {"unregistered", std::make_shared<Cat>(), "pet:none"},
        {"no object", Value(), "pet:none"},
        {"another kind", 5, "pet:none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Testing::Journal().clear();
        EXPECT_TRUE(Run("Pet", {{"pet", c.pet}})->Succeeded());
        EXPECT_EQ(JournalText(), c.journal);
    }

    // The same rule for the plain casts of records and parameter lists.
    Value dog = std::make_shared<Dog>();
    EXPECT_EQ(ValueAs<std::shared_ptr<Animal>>(dog)->name, "dog");
    EXPECT_EQ(ValueAs<std::shared_ptr<Dog>>(dog)->name, "dog");
    EXPECT_THROW(ValueAs<std::shared_ptr<Cat>>(dog), InvalidCastException);
    EXPECT_THROW(ValueAs<std::shared_ptr<Animal>>(Value(std::make_shared<Cat>())), InvalidCastException);
    EXPECT_EQ(dog.TypeName(), "Test.Dog");
    EXPECT_EQ(ValueKinds::NameOf<std::shared_ptr<Animal>>(), "Test.Animal");
}

TEST_F(SubTaskRegistryTest, RecordsHoldAnyValue)
{
    auto status = std::make_shared<TaskStatus>(std::weak_ptr<ITask>(), 7);
    auto* object = Engine::SceneObject::Create("target");
    TaskRecord record = {{"flag", true},
                         {"count", 3},
                         {"speed", 0.5f},
                         {"label", "text"},
                         {"where", glm::vec3(1, 2, 3)},
                         {"status", status},
                         {"target", object},
                         {"items", ValueList{1, "two"}},
                         {"own", std::vector<Value>{1, status}},
                         {"count", 4}};
    // A repeated name replaces the earlier value in its place.
    std::vector<std::string> names;
    for (const auto& [name, value] : record.Fields()) {
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"flag", "count", "speed", "label", "where", "status", "target", "items",
                                               "own"}));
    EXPECT_EQ(ValueAs<int>(*record.Find("count")), 4);
    EXPECT_EQ(ValueAs<TaskStatusPtr>(*record.Find("status")), status);
    EXPECT_EQ(record.Find("target")->AsEngineObject(), object);
    EXPECT_EQ(record.Find("items")->AsList()->size(), 2u);
    ASSERT_NE(record.Find("own")->AsList(), nullptr);
    EXPECT_EQ(ValueAs<TaskStatusPtr>(record.Find("own")->AsList()->items.at(1)), status);
    EXPECT_EQ(record.Find("missing"), nullptr);
    // Plain kinds are read as exactly the kind stored.
    EXPECT_THROW(ValueAs<float>(*record.Find("count")), InvalidCastException);
    EXPECT_THROW(ValueAs<int>(Value()), InvalidCastException);
    EXPECT_EQ(ValueAs<std::string>(Value()), "");
}

TEST_F(SubTaskRegistryTest, TheDefaultConverterKnowsEveryRegisteredTypeByName)
{
    auto& mapper = Settings::Mappers::MapperFactory::Get<Settings::Mappers::Resolver::TypeResolverMapper>();
    auto error = [&](const std::string& type, const std::string& text) -> std::string {
        try {
            mapper.Map(type, text);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    };
    EXPECT_EQ(ValueAs<Engine::LogType>(mapper.Map("Engine.LogType", "Warning")), Engine::LogType::Warning);
    EXPECT_EQ(ValueAs<glm::vec2>(mapper.Map("Engine.Vector2", "1, 2")), glm::vec2(1, 2));
    EXPECT_EQ(ValueAs<EaseFunction>(mapper.Map("Corvane.Tasks.EaseFunction", "BackIn")), EaseFunction::BackIn);
    EXPECT_EQ(ValueAs<TypeHandle>(mapper.Map("Engine.Type", "Test.Scripted")), SubTaskTypes::FindType("Test.Scripted"));
    EXPECT_EQ(ValueAs<ValueList>(mapper.Map("List<int>", "1,2")), (ValueList{1, 2}));
    // Each whole-number kind keeps its own width and range.
    EXPECT_EQ(ValueAs<std::int16_t>(mapper.Map("short", "-300")), -300);
    EXPECT_EQ(ValueAs<std::uint8_t>(mapper.Map("byte", "")), 0);
    EXPECT_EQ(ValueAs<std::uint64_t>(mapper.Map("ulong", "18446744073709551615")), 18446744073709551615ULL);
    EXPECT_EQ(error("short", "40000"), "Value was either too large or too small for an Int16.");
    EXPECT_EQ(error("ulong", "-1"), "Value was either too large or too small for a UInt64.");
    EXPECT_EQ(error("ulong", "x"), "Input string was not in a correct format.");
    // A class has no text form to read; with no text it is nothing.
    EXPECT_NE(error("Test.Animal", "rex"), "");
    EXPECT_TRUE(mapper.Map("Test.Animal", std::nullopt).IsAbsent());
    // The converters' second names are the registry's names of the kinds the typed reads ask for.
    EXPECT_EQ(ValueKinds::NameOf<glm::vec3>(), Settings::Mappers::Resolver::Vector3ResolverMapper().Type());
    EXPECT_EQ(ValueKinds::NameOf<glm::quat>(), Settings::Mappers::Resolver::QuaternionResolverMapper().Type());
    EXPECT_EQ(ValueKinds::NameOf<Engine::Color>(), Settings::Mappers::Resolver::ColorResolverMapper().Type());
    EXPECT_EQ(ValueKinds::NameOf<bool>(), Settings::Mappers::Resolver::BooleanResolverMapper().Type());
    EXPECT_EQ(ValueKinds::NameOf<EaseFunction>(), Settings::Parsers::Mappers::EasingResolverMapper().Type());

    // Task files declare parameters of registered kinds, which subtasks read typed.
    Load("task Kinds { params { Engine.LogType level = \"Error\"; short small = 7; } group consecutive { "
         "Test.Scripted(name: \"k\"); } }");
    auto status = Run("Kinds");
    EXPECT_EQ(status->Parameters()->GetParameterValue<Engine::LogType>("level"), Engine::LogType::Error);
    EXPECT_EQ(status->Parameters()->GetParameterValue<std::int16_t>("small"), 7);
}

TEST_F(SubTaskRegistryTest, ListDefaultsAreCopiedForEachRun)
{
    // Lists are shared between the values holding them; a run changing its own in place leaves the
    // declared default, and the next run, alone. (Task files can not write lists; definitions made in
    // code can hold them.)
    Load("task Grow { params { object xs; } group consecutive { Test.Append(list: xs); } }");
    auto& declared = Settings::TaskSettings::Instance().GetDefinition("Grow")->TaskParameterListDefinition();
    declared.AddParameter("xs", Value(ValueList{1, 2}));
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        auto status = Run("Grow");
        EXPECT_TRUE(status->Succeeded());
        EXPECT_EQ(ValueAs<ValueList>(status->Parameters()->GetParameter("xs").Value()), (ValueList{1, 2, 9}));
    }
    EXPECT_EQ(ValueAs<ValueList>(declared.GetParameterValue("xs")), (ValueList{1, 2}));
}

} // namespace
