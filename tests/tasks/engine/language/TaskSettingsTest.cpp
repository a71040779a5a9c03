/*
 * Loads task texts into the TaskSettings registry and checks what ends up there and which errors
 * stop a load. The registry is one shared instance: making a TaskSettingsParser empties it,
 * parsing fills it, and Merge adds to what it holds. Tests of the parser itself set a resource and
 * then step through Parse or call ParseNow; the others hand a text to Load or LoadFailure.
 * Overrides are resolved in the order of the tasks, so a base must stand before the tasks derived
 * from it.
 */
#include <gtest/gtest.h>

#include "tasks/engine/language/TaskParseException.h"
#include "tasks/engine/language/TaskSettings.h"
#include "tasks/engine/language/TaskSettingsParser.h"
#include "tests/tasks/engine/support/TaskTest.h"

using namespace Corvane::Tasks;
using Corvane::Tasks::Settings::TaskSettings;
using Corvane::Tasks::Settings::TaskSettingsParser;

namespace {

class TaskSettingsTest : public Testing::TaskTest
{
protected:
    // The error a load raises: its message and, for a task-file error, the place from its fields.
    struct Failure
    {
        std::string message;
        std::string file;
        int line = 0;
        int column = 0;
    };
    // The task-file error is caught first, because the general handler would take it too and lose
    // its place. A load that succeeds gives an empty message, which matches none of the expected
    // ones.
    Failure LoadFailure(const std::string& text)
    {
        try {
            Load(text);
        } catch (const Settings::Parsers::TaskParseException& e) {
            return {e.what(), e.FileName(), e.Line(), e.Column()};
        } catch (const std::exception& e) {
            return {e.what(), "", 0, 0};
        }
        return {};
    }
    // Keeps the order of the list, which the tests of derived tasks rely on.
    std::vector<std::string> ParamNames(const std::string& task)
    {
        std::vector<std::string> out;
        for (const auto& p : TaskSettings::Instance().GetDefinition(task)->TaskParameterListDefinition().GetValues()) {
            out.push_back(p->Name());
        }
        return out;
    }
};

TEST_F(TaskSettingsTest, EmptyFileAndUnknownNames)
{
    Load("// nothing");
    EXPECT_EQ(TaskSettings::Instance().DefinitionsCount(), 0);
    EXPECT_TRUE(TaskSettings::Instance().Definitions().empty());
    try {
        // An unknown name is reported by throwing, so a caller has no null result to test for.
        TaskSettings::Instance().GetDefinition("Missing");
        ADD_FAILURE();
    } catch (const ArgumentException& e) {
        EXPECT_STREQ(e.what(), "No TaskDefinition with the name [Missing]");
    }
}

TEST_F(TaskSettingsTest, RoutineReportsProgressAndYieldsOnce)
{
    SetResourceText("Data/task-config", "task A { }");
    TaskSettingsParser parser("Data/task-config");
    EXPECT_EQ(parser.TotalObjects(), 0);
    auto routine = parser.Parse();
    // The first step loads the one task and stops at the single yield, so the counts and the
    // registry are already filled before the routine has ended.
    EXPECT_TRUE(routine.MoveNext());
    EXPECT_EQ(parser.NumObjects(), 1);
    EXPECT_EQ(parser.TotalObjects(), 1);
    EXPECT_EQ(TaskSettings::Instance().DefinitionsCount(), 1);
    EXPECT_FALSE(routine.MoveNext());
    // A new parser starts from an empty registry.
    TaskSettingsParser again("Data/task-config");
    EXPECT_EQ(TaskSettings::Instance().DefinitionsCount(), 0);
}

TEST_F(TaskSettingsTest, LoadingFailuresLeaveTheRegistryEmpty)
{
    SetResourceText("Data/dup", "task A { }");
    SetResourceText("Data/derived", "\ntask C override Z { }");
    struct Case
    {
        std::string text;
        std::string message;
        std::string file;
        int line;
        int column;
    };
    // The place of an override error is that of the base's name: "task B override " is 16
    // characters long, so A is at column 17. A name used twice brings no place, so the file is
    // empty and line and column are 0.
    const std::vector<Case> cases = {
        {"task A { } task A { }", "An item with the same key has already been added. Key: A", "", 0, 0},
        {"task A { } include \"Data/dup\"", "An item with the same key has already been added. Key: A", "", 0, 0},
        // The override errors keep their own words; the place of the override rides in the fields.
        {"task B override A { }", "Overridden task 'A' does not exist.", "Data/task-config", 1, 17},
        {"task A { } task B override A { group consecutive { } }",
         "Derived task 'B' mustn't have defined a main subtask.", "Data/task-config", 1, 28},
        {"task A { } include \"Data/derived\"", "Overridden task 'Z' does not exist.", "Data/derived", 2, 17},
        // Mended: a base read later is not complete when its derived task is; that is an error now.
        {"task A { group consecutive { } } task C override B { } task B override A { }",
         "Overridden task 'B' must be defined before its derived task 'C'.", "Data/task-config", 1, 50},
    };
    for (const auto& c : cases) {
        const Failure failure = LoadFailure(c.text);
        EXPECT_EQ(failure.message, c.message) << c.text;
        EXPECT_EQ(failure.file, c.file) << c.text;
        EXPECT_EQ(failure.line, c.line) << c.text;
        EXPECT_EQ(failure.column, c.column) << c.text;
        // A failed load leaves nothing behind, not even a valid task A that stood before the
        // error.
        EXPECT_EQ(TaskSettings::Instance().DefinitionsCount(), 0) << c.text;
    }
    TaskSettingsParser missing("Data/none");
    EXPECT_THROW(
        {
            try {
                // The missing resource is noticed here, not in the constructor above. The inner
                // handler checks the words and rethrows, so that EXPECT_THROW can check the type
                // as well.
                missing.ParseNow();
            } catch (const std::exception& e) {
                EXPECT_STREQ(e.what(), "Resource Data/none not found");
                throw;
            }
        },
        std::runtime_error);
}

TEST_F(TaskSettingsTest, DerivedTasksTakeTheBaseGroupAndTheParametersTheyLack)
{
    Load(R"(
        task A { params { int x = 1; int y = 2 required; } group consecutive { Test.Scripted(name: "a"); } }
        task B override A { params { int y = 5; int z = 9; } }
        task C override B { }
    )");
    auto& settings = TaskSettings::Instance();
    // B's own parameters come first in their order, then x, the one it lacks, from A.
    EXPECT_EQ(ParamNames("B"), (std::vector<std::string>{"y", "z", "x"}));
    auto b = settings.GetDefinition("B");
    // y is B's own declaration: its 5 stands in place of A's 2, and A's required mark is not taken
    // over.
    EXPECT_EQ(b->TaskParameterListDefinition().GetParameterValue<int>("y"), 5);
    EXPECT_FALSE(b->TaskParameterListDefinition().Parameters().Find("y")->get()->Required());
    // Both pointers are equal, so base and derived tasks share one group object; a change to it
    // would show in all of them.
    EXPECT_EQ(b->SubTaskDefinition(), settings.GetDefinition("A")->SubTaskDefinition());
    // The chain resolves fully when every base comes first.
    EXPECT_EQ(settings.GetDefinition("C")->SubTaskDefinition(), settings.GetDefinition("A")->SubTaskDefinition());
    EXPECT_EQ(ParamNames("C"), (std::vector<std::string>{"y", "z", "x"}));
    // The direct base is kept as the overridden task, not A at the root of the chain.
    EXPECT_EQ(settings.GetDefinition("C")->OverriddenTask(), "B");

    // And the derived task runs the base's group.
    auto status = Run("C", {{"y", 1}});
    EXPECT_TRUE(status->Succeeded());
    EXPECT_EQ(Testing::JournalText(), "a:step1 a:end");
}

TEST_F(TaskSettingsTest, MergeAddsToAnExistingRegistry)
{
    Load("task A { }");
    auto more = std::make_shared<Settings::TaskDefinitionMap>();
    more->Set("B", std::make_shared<Model::Definitions::TaskDefinition>("B", Model::TaskScope::CurrentScope, 0, nullptr,
                                                                        nullptr, nullptr));
    // The map is used again below, so Merge must leave B in it for the second call to clash.
    TaskSettings::Instance().Merge(more);
    EXPECT_EQ(TaskSettings::Instance().DefinitionsCount(), 2);
    try {
        TaskSettings::Instance().Merge(more);
        ADD_FAILURE();
    } catch (const ArgumentException& e) {
        EXPECT_STREQ(e.what(), "An element with the key: [B] already exists in the dictionary");
    }
}

} // namespace
