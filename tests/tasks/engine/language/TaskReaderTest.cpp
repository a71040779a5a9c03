/*
 * Feeds short task texts to TaskReader and checks the definitions it builds or the exact error it
 * raises. A test passes a text to Read, then walks the result with Group and Leaf, or compares the
 * message from ErrorOf or the fields of the caught TaskParseException. Texts to be included must
 * be set with SetResourceText before the reading. Columns count from 1, a tab counts as four, and
 * an error at the end of a text points one past its last character. The debug-build switch is
 * shared state that changes which subtasks are kept.
 */
#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "engine/core/Color.h"

#include "tasks/engine/language/TaskParseException.h"
#include "tasks/engine/language/TaskReader.h"
#include "tasks/engine/subtasks/SubTaskTypes.h"
#include "tests/tasks/engine/support/TaskTest.h"

using namespace Corvane::Tasks;
using namespace Corvane::Tasks::Model::Definitions;
using Corvane::Tasks::Settings::Parsers::TaskParseException;
using Corvane::Tasks::Settings::Parsers::TaskReader;

namespace {

class TaskReaderTest : public Testing::TaskTest
{
protected:
    // The path given to the reader is the name that errors in the text itself carry. It also
    // counts as already open, so a text that includes "Data/task-config" is reported as a cycle. A
    // new reader is made on each call, so a text can be read twice with the same result.
    std::vector<std::shared_ptr<TaskDefinition>> Read(const std::string& text)
    {
        TaskReader reader(text, "Data/task-config");
        return reader.Parse();
    }
    // The message of the error the reading raises, or "" when it reads.
    std::string ErrorOf(const std::string& text)
    {
        try {
            Read(text);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
    // Casting a reference makes a wrong kind of definition throw std::bad_cast, which fails the
    // test, where a pointer cast would give null. The result is borrowed: the caller must keep the
    // definition, or something that holds it, alive while using it.
    static const SubTaskGroupDefinition& Group(const std::shared_ptr<AbstractSubTaskDefinition>& d)
    {
        return dynamic_cast<const SubTaskGroupDefinition&>(*d);
    }
    // The counterpart of Group for a single subtask, with the same cast and the same borrowed
    // result.
    static const SubTaskDefinition& Leaf(const std::shared_ptr<AbstractSubTaskDefinition>& d)
    {
        return dynamic_cast<const SubTaskDefinition&>(*d);
    }
};

TEST_F(TaskReaderTest, ErrorMessagesNameFileLineAndColumn)
{
    // This text includes itself, so the cycle is found at the inner include and reported at
    // 'Data/self' (1,9), not in the text that started it.
    SetResourceText("Data/self", "include \"Data/self\"");
    // The line feed and the tab move the error off the first line: the tab fills columns 1 to 4
    // and "task" 5 to 8, so the 7 that stands where a name is needed is at (2,10).
    SetResourceText("Data/inc", "\n\ttask 7");
    const std::string F = "Parse error at 'Data/task-config' ";
    struct Case
    {
        std::string text;
        std::string message;
    };
    // Punctuation tokens have no text, which is why a ';' is quoted as '' below. Two worked
    // places: "task A" ends after 6 characters, so the missing '{' is reported at column 7; in "a:
    // 1.2.3" the number 1.2 ends at column 49, so the second point, at 50, stands where ')' is
    // needed. The doubled points at the end of some messages are part of the exact text expected.
    const std::vector<Case> cases = {
        {"_", F + "(1,1): parse error."},
        {"task A { } ; }  $", F + "(1,17): parse error."},
        {"typedef Nope.Class X;", F + "(1,9): class not found: Nope.Class."},
        {"typedef Test.Scripted S; typedef Test.Scripted S;", F + "(1,48): alias name 'S' already defined."},
        {"typedef 5", F + "(1,9): identifier was expected."},
        {"typedef Test.Scripted S", F + "(1,24): semicolon was expected.."},
        {"include 5", F + "(1,9): string with path was expected."},
        {"include \"Data/missing\"", F + "(1,9): file 'Data/missing' not found.."},
        {"task", F + "(1,5): task identifier was expected."},
        {"task A", F + "(1,7): '{' was expected."},
        {"task A override {", F + "(1,17): overriden task identifier was expected."},
        {"task A { x }", F + "(1,10): '}', 'params' or 'group' was expected instead of 'x'."},
        {"task A { ; }", F + "(1,10): '}', 'params' or 'group' was expected instead of ''."},
        {"task A { params x", F + "(1,17): '{' was expected."},
        {"task A { params { 5 } }", F + "(1,19): parameter type identifier or '}' was expected."},
        {"task A { params { int 5; } }", F + "(1,23): parameter name was expected."},
        {"task A { params { int a required = 3; } }", F + "(1,34): ';' was expected."},
        {"task A { params { int a = b; } }", F + "(1,27): invalid identifier used as value.."},
        {"task A { params { int a = ; } }", F + "(1,27): parameter value was expected.."},
        {"task A { group }", F + "(1,16): group type identifier was expected."},
        {"task A { group consecutive if { } }", F + "(1,31): conditional parameter identifier was expected."},
        {"task A { group consecutive if not { } }", F + "(1,35): conditional parameter identifier was expected."},
        {"task A { group consecutive x }", F + "(1,28): '{' was expected."},
        {"task A { group consecutive { 5 } }", F + "(1,30): group or subtask identifier was expected."},
        {"task A { group consecutive {", F + "(1,29): group or subtask identifier was expected."},
        {"task A { group consecutive { Test.Scripted x } }", F + "(1,44): '(' was expected."},
        {"task A { group consecutive { Test.Scripted(5) } }", F + "(1,44): parameter identifier was expected."},
        {"task A { group consecutive { Test.Scripted(a 1) } }", F + "(1,46): ':' separator was expected."},
        {"task A { group consecutive { Test.Scripted(a: 1 b: 2) } }", F + "(1,49): ')' was expected."},
        {"task A { group consecutive { Test.Scripted(a: ) } }", F + "(1,47): parameter value was expected.."},
        {"task A { group consecutive { Test.Scripted(a: 1.2.3) } }", F + "(1,50): ')' was expected."},
        // The one message without the file name.
        {"task A { group consecutive { Test.Scripted(a: 1) } }", "Parse error at (1,50): ';' was expected."},
        // Errors inside an included text carry its path and its own positions.
        {"include \"Data/inc\"", "Parse error at 'Data/inc' (2,10): task identifier was expected."},
        // Mended: these were accepted or silently dropped.
        {"task A { group consecutive { } params { int a; } }",
         F + "(1,32): parameter block must come before the group."},
        {"task A { } /* never closed", F + "(1,12): unterminated comment."},
        {"task A { group consecutive { Test.Scripted(a: \"x) } }", F + "(1,47): unterminated string."},
        {"include \"Data/task-config\"", F + "(1,9): file 'Data/task-config' is included in a cycle."},
        {"include \"Data/self\"", "Parse error at 'Data/self' (1,9): file 'Data/self' is included in a cycle."},
    };
    for (const auto& c : cases) {
        // A text that reads without an error gives "" and fails here, so the block below needs no
        // check of its own for that.
        EXPECT_EQ(ErrorOf(c.text), c.message) << c.text;
        // The place in the message is the one in the exception's fields.
        try {
            // Read a second time, since ErrorOf hands back the message alone and the exception is
            // gone.
            Read(c.text);
        } catch (const TaskParseException& e) {
            EXPECT_TRUE(e.PlaceInMessage()) << c.text;
            const std::string place = (e.FileName().empty() ? "" : "'" + e.FileName() + "' ") + "(" +
                                      std::to_string(e.Line()) + "," + std::to_string(e.Column()) + "): ";
            // rfind with position 0 is a test for a prefix: the message must begin with the place
            // and reason built from the fields. For the one message without a file name this also
            // requires FileName() to be empty.
            EXPECT_EQ(c.message.rfind("Parse error at " + place + e.Reason() + ".", 0), 0u) << c.text;
        } catch (const std::exception&) {
            ADD_FAILURE() << c.text << ": no TaskParseException";
        }
    }
}

TEST_F(TaskReaderTest, ValueMapperErrorsKeepTheirMessageWithThePlaceInTheFields)
{
    SetResourceText("Data/badvalue", "task B { }\ntask A { params { int a; Nope x = 1; } }");
    struct Case
    {
        std::string text;
        std::string message;
        std::string file;
        int line;
        int column; // the value's, or the type's when there is no value
    };
    // When there is a value, its place is reported even if the type is at fault: in "    Wait w =
    // 3;" the type starts at column 5, but the 3 at column 14 is named. "Nope x;" has no value, so
    // the place is the type's, column 19.
    const std::vector<Case> cases = {
        {"task A { params { Vector3 v = \"1,2\"; } }", "Index was outside the bounds of the array.", "Data/task-config",
         1, 31},
        {"task A { params { EaseFunction e = \"quadout\"; } }",
         "The given key 'quadout' was not present in the dictionary.", "Data/task-config", 1, 36},
        {"task A { params { Nope x; } }", "Type Nope not found.", "Data/task-config", 1, 19},
        {"task A { params { int n = \"x\"; } }", "Input string was not in a correct format.", "Data/task-config", 1,
         27},
        {"task A {\n  params {\n    int a;\n    Wait w = 3;\n  }\n}", "Type Wait not found.", "Data/task-config", 4,
         14},
        {"include \"Data/badvalue\"", "Type Nope not found.", "Data/badvalue", 2, 35},
    };
    for (const auto& c : cases) {
        try {
            Read(c.text);
            ADD_FAILURE() << c.text;
        } catch (const TaskParseException& e) {
            EXPECT_STREQ(e.what(), c.message.c_str()) << c.text;
            EXPECT_EQ(e.FileName(), c.file) << c.text;
            EXPECT_EQ(e.Line(), c.line) << c.text;
            EXPECT_EQ(e.Column(), c.column) << c.text;
            // These messages hold no place, so whoever shows them must take it from the fields.
            // PlaceInMessage tells this kind of error from the ones in the test above.
            EXPECT_FALSE(e.PlaceInMessage()) << c.text;
            // The mapper's own error is kept as it was raised.
            ASSERT_TRUE(e.InnerException()) << c.text;
            // Rethrowing gives access to the type of the held exception. The assert before it is
            // needed because std::rethrow_exception must not be given a null pointer.
            EXPECT_THROW(std::rethrow_exception(e.InnerException()), std::invalid_argument) << c.text;
        }
    }
}

TEST_F(TaskReaderTest, ReadsParametersGroupsAndArguments)
{
    auto defs = Read(R"(
        typedef Test.Scripted Step;
        // a comment
        task Intro {
            params {
                int count = 3 required;
                float speed = 1.5;
                string label = "hi";
                bool flag = true;
                Vector3 where = "1, 2, 3";
                int count = 4;
                Color none;
            }
            group consecutive {
                Step(name: "a", yields: 2, speed: 0.5, loud: false, n: count);
                group concurrent if not flag {
                    Test.Scripted();
                }
            }
        }
        task Empty { }
    )");
    ASSERT_EQ(defs.size(), 2u);
    const auto& intro = *defs[0];
    EXPECT_EQ(intro.Name(), "Intro");
    EXPECT_EQ(intro.CacheInstances(), 0);
    EXPECT_EQ(intro.Scope(), Model::TaskScope::CurrentScope);
    EXPECT_TRUE(intro.OverriddenTask().empty());

    const auto& params = intro.TaskParameterListDefinition().GetValues();
    // Seven declarations give six parameters, since count is declared twice.
    ASSERT_EQ(params.size(), 6u);
    // The redeclared count keeps its place and takes the second declaration.
    EXPECT_EQ(params[0]->Name(), "count");
    EXPECT_EQ(params[0]->GetValue<int>(), 4);
    // The first declaration was marked required and the second is not; the mark is not carried
    // over.
    EXPECT_FALSE(params[0]->Required());
    EXPECT_FLOAT_EQ(params[1]->GetValue<float>(), 1.5f);
    EXPECT_EQ(params[2]->GetValue<std::string>(), "hi");
    EXPECT_TRUE(params[3]->GetValue<bool>());
    EXPECT_EQ(params[4]->GetValue<glm::vec3>(), glm::vec3(1, 2, 3));
    // Declared without a value, yet it can be read as its type and gives a color with all channels
    // zero.
    EXPECT_EQ(params[5]->GetValue<Engine::Color>(), Engine::Color(0, 0, 0, 0));

    const auto& root = Group(intro.SubTaskDefinition());
    EXPECT_EQ(root.Type(), SubTaskTypes::FindType(SubTaskTypes::ConsecutiveGroupName));
    ASSERT_EQ(root.GetChildren()->size(), 2u);
    const auto& step = Leaf((*root.GetChildren())[0]);
    // The name stays as written in the text, here the alias, while Type is already that of the
    // class behind it.
    EXPECT_EQ(step.SubTaskName, "Step");
    EXPECT_EQ(step.Type(), SubTaskTypes::FindType("Test.Scripted"));
    const auto& args = step.RefParameters();
    ASSERT_EQ(args.size(), 5u);
    // For arguments 0 to 3, which are constants; the cast gives null for a reference such as
    // argument 4.
    auto constant = [&](int i) { return std::dynamic_pointer_cast<TaskParameterDefinition>(args[i]); };
    EXPECT_EQ(constant(0)->GetValue<std::string>(), "a");
    EXPECT_EQ(constant(1)->GetValue<int>(), 2);
    EXPECT_FLOAT_EQ(constant(2)->GetValue<float>(), 0.5f);
    EXPECT_FALSE(constant(3)->GetValue<bool>());
    // A bare word as an argument becomes a reference to a parameter, held by name: Name is the
    // argument's own and Reference is the parameter it reads. The word false is the exception
    // above, where it became a bool constant.
    auto ref = std::dynamic_pointer_cast<SubTaskParameterRefDefinition>(args[4]);
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->Name(), "n");
    EXPECT_EQ(ref->Reference(), "count");

    const auto& inner = Group((*root.GetChildren())[1]);
    EXPECT_EQ(inner.Type(), SubTaskTypes::FindType(SubTaskTypes::ConcurrentGroupName));
    EXPECT_EQ(inner.ConditionalParamName(), "flag");
    EXPECT_TRUE(inner.ConditionalNegated());
    EXPECT_EQ(Leaf((*inner.GetChildren())[0]).RefParameters().size(), 0u);

    EXPECT_EQ(defs[1]->TaskParameterListDefinition().Count(), 0u);
    // A task without a group has a null definition here, so code that walks a task must check for
    // it first. The parameter list, in contrast, is there even when it is empty.
    EXPECT_FALSE(defs[1]->SubTaskDefinition());
}

// Parts of a definition stay whole when held alone: the task, its groups and its other parts may go first.
TEST_F(TaskReaderTest, PartsHeldAloneOutliveTheirTask)
{
    // Declared outside the block, so that these outlive defs and with it the task they come from.
    std::shared_ptr<TaskParameterDefinition> param;
    std::shared_ptr<AbstractTaskParameterDefinition> constant, ref;
    std::shared_ptr<AbstractSubTaskDefinition> leaf, inner;
    {
        // The strings are long on purpose: a short one may be stored inside the string object
        // itself, and then memory released too early might not show.
        auto defs = Read(R"(task T {
            params { string label = "a label long enough to take memory of its own"; int n = 2; }
            group consecutive {
                Test.Scripted(name: "a name long enough to take memory of its own", n: some_parameter_reference_name);
                group concurrent { Test.Scripted(m: 1); }
            }
        })");
        ASSERT_EQ(defs.size(), 1u);
        param = defs[0]->TaskParameterListDefinition().GetValues()[0];
        // Borrowed, and valid just inside this block: the root group is not among the parts that
        // are kept.
        const auto& root = Group(defs[0]->SubTaskDefinition());
        constant = Leaf((*root.GetChildren())[0]).RefParameters()[0];
        ref = Leaf((*root.GetChildren())[0]).RefParameters()[1];
        inner = (*root.GetChildren())[1];
        leaf = (*Group(inner).GetChildren())[0];
    }
    EXPECT_EQ(param->GetValue<std::string>(), "a label long enough to take memory of its own");
    EXPECT_EQ(std::dynamic_pointer_cast<TaskParameterDefinition>(constant)->GetValue<std::string>(),
              "a name long enough to take memory of its own");
    EXPECT_EQ(std::dynamic_pointer_cast<SubTaskParameterRefDefinition>(ref)->Reference(),
              "some_parameter_reference_name");
    ASSERT_EQ(Leaf(leaf).RefParameters().size(), 1u);
    EXPECT_EQ(Leaf(leaf).RefParameters()[0]->Name(), "m");
    // The lists of a group and of its leaf hold while only they are kept.
    ASSERT_EQ(Group(inner).GetChildren()->size(), 1u);
    EXPECT_EQ((*Group(inner).GetChildren())[0], leaf);
    // With the group gone, the leaf is the last part of it still held, and its argument list must
    // be whole all the same.
    inner.reset();
    ASSERT_EQ(Leaf(leaf).RefParameters().size(), 1u);
    EXPECT_EQ(Leaf(leaf).RefParameters()[0]->Name(), "m");
}

TEST_F(TaskReaderTest, EmptyStringDeclaresNothing)
{
    auto defs = Read(R"(task T { params { string x = ""; string y = " "; } })");
    const auto& params = defs.at(0)->TaskParameterListDefinition().GetValues();
    ASSERT_EQ(params.size(), 2u);
    // An empty string leaves the parameter in the list but without a value. A single space is a
    // real value and is kept.
    EXPECT_TRUE(params[0]->GetValue().IsAbsent());
    EXPECT_EQ(params[1]->GetValue<std::string>(), " ");
}

TEST_F(TaskReaderTest, NumberValues)
{
    struct Case
    {
        const char* text;
        const char* kind; // "int", "float" or "none"
        // A double holds the int and the float values of the table exactly, 2147483648 included.
        // It is not looked at for "none".
        double value;
    };
    // A point makes the value a float, even with no digit after it, as in "7.". Without a point it
    // is an int if it fits: 2147483648 is one more than the largest std::int32_t, 2147483647, and
    // so becomes a float. A sign alone is accepted as an argument but gives no value.
    const std::vector<Case> cases = {
        {"3", "int", 3},           {"+3", "int", 3}, {"-12", "int", -12}, {"1.5", "float", 1.5},
        {"7.", "float", 7},        {"-", "none", 0}, {"+", "none", 0},    {"2147483648", "float", 2147483648.0},
        {"-0.25", "float", -0.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto defs = Read(std::string("task A { group consecutive { Test.Scripted(v: ") + c.text + "); } }");
        const auto& leaf = Leaf((*Group(defs[0]->SubTaskDefinition()).GetChildren())[0]);
        // The parameter belongs to the definitions in defs, which must stay in scope while v is
        // used.
        const auto& v = std::dynamic_pointer_cast<TaskParameterDefinition>(leaf.RefParameters()[0])->GetValue();
        if (std::string(c.kind) == "int") {
            // GetIf tests for the exact type held, so an int read as a float would stop here
            // before the next line dereferences the result.
            ASSERT_TRUE(v.GetIf<std::int32_t>());
            EXPECT_EQ(*v.GetIf<std::int32_t>(), static_cast<int>(c.value));
        } else if (std::string(c.kind) == "float") {
            ASSERT_TRUE(v.GetIf<float>());
            EXPECT_FLOAT_EQ(*v.GetIf<float>(), static_cast<float>(c.value));
        } else {
            EXPECT_TRUE(v.IsAbsent());
        }
    }
}

TEST_F(TaskReaderTest, TopLevelLeniencyAndTheTaskBrace)
{
    EXPECT_TRUE(Read("").empty());
    EXPECT_TRUE(Read("// only\n/* comments */").empty());
    // Stray tokens are skipped; a group's brace also ends its task.
    auto defs = Read("; } 5 \"s\" word task A { group consecutive { } } task B { group consecutive { } task C { }");
    // In task A the first '}' closes both the group and the task, which makes the second one a
    // stray token that is skipped. Task B has a single '}' and is complete as well, so C is read
    // as a new task.
    ASSERT_EQ(defs.size(), 3u);
    EXPECT_EQ(defs[0]->Name(), "A");
    EXPECT_EQ(defs[1]->Name(), "B");
    EXPECT_EQ(defs[2]->Name(), "C");
    // An identifier may hold hyphens, points and underscores after its first letter.
    auto words = Read("task a-1.b_c { }");
    EXPECT_EQ(words[0]->Name(), "a-1.b_c");
    auto over = Read("task D override A { }");
    // The base is recorded by name alone: this text has no task A and still reads. Whether the
    // base exists is checked later, when the definitions are loaded into TaskSettings.
    EXPECT_EQ(over[0]->OverriddenTask(), "A");
}

TEST_F(TaskReaderTest, IncludesAreReadInPlaceWithTheirOwnPositions)
{
    SetResourceText("Data/one", "task One { }\ninclude \"Data/two\"");
    // Data/two is reached through Data/one, two levels down, and its task must still come out
    // between One and Last.
    SetResourceText("Data/two", "task Two { }");
    auto defs = Read("task First { }\ninclude \"Data/one\" task Last { }");
    ASSERT_EQ(defs.size(), 4u);
    EXPECT_EQ(defs[0]->Name(), "First");
    EXPECT_EQ(defs[1]->Name(), "One");
    EXPECT_EQ(defs[2]->Name(), "Two");
    EXPECT_EQ(defs[3]->Name(), "Last");

    // After an included text ends, positions are the including text's again.
    EXPECT_EQ(ErrorOf("include \"Data/two\"\n  task"),
              "Parse error at 'Data/task-config' (2,7): task identifier was expected.");
    // Aliases hold across included texts.
    SetResourceText("Data/alias", "typedef Test.Scripted S;");
    // The alias is defined in the included text and used in the including one, so aliases belong
    // to the whole reading and not to a single text.
    auto aliased = Read("include \"Data/alias\" task A { group consecutive { S(); } }");
    EXPECT_EQ(Leaf((*Group(aliased[0]->SubTaskDefinition()).GetChildren())[0]).Type(),
              SubTaskTypes::FindType("Test.Scripted"));
}

TEST_F(TaskReaderTest, ReleaseBuildsDropDebugOnlySubTasks)
{
    const std::string text = "task A { group consecutive { Test.Check(); Test.Auto(); } }";
    auto debug = Read(text);
    EXPECT_EQ(Group(debug[0]->SubTaskDefinition()).GetChildren()->size(), 2u);

    // The switch is static, so it holds for each reading from here until it is set back below.
    Engine::Application::SetDebugBuild(false);
    auto release = Read(text + " task B { group consecutive { Test.Check(); Test.Scripted(); } }");
    // Both children are debug-only and are dropped, but the group itself stays, now empty. In task
    // B just Test.Check goes and Test.Scripted remains.
    EXPECT_EQ(Group(release[0]->SubTaskDefinition()).GetChildren()->size(), 0u);
    EXPECT_EQ(Group(release[1]->SubTaskDefinition()).GetChildren()->size(), 1u);

    // A name that names no class: kept without a class in debug builds, an error in release builds.
    EXPECT_EQ(ErrorOf("task A { group consecutive { Nope(); } }"),
              "Parse error at 'Data/task-config' (1,36): subtask class not found: Nope.");
    Engine::Application::SetDebugBuild(true);
    auto kept = Read("task A { group consecutive { Nope(); } }");
    // A subtask's Type can therefore be null in debug builds, and code that uses it must allow for
    // that.
    EXPECT_EQ(Leaf((*Group(kept[0]->SubTaskDefinition()).GetChildren())[0]).Type(), nullptr);
}

} // namespace
