/*
 * Runs the value subtasks (arithmetic, text formatting, comparison, array access, dictionaries,
 * member access) through small task definitions and checks what they leave in the task parameters.
 * SetUp loads the definitions, a test starts one by name with a record of parameter values, and
 * Param reads the outcome from the returned status. Results are read right after Run, without
 * stepping a frame, so these tests rely on the subtasks doing their work while the task starts.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Transform.h"
#include "tests/game/tasks/support/LibraryTest.h"

using namespace Game::Tasks::Testing;

namespace {

// A subtask writes its outcome into the task parameter bound to its result or output argument, so
// each outcome is declared as a parameter here. The -1 in Calc and CalcBare and the true in
// Literals differ from what the tests expect, so a subtask that writes nothing cannot pass. The
// "old" in Element serves the other way round: it shows that nothing was written.
constexpr const char* kTasks = R"(
    task Calc {
        params { string op = "add"; int a = 0; int b = 0; float result = -1; }
        group consecutive { Corvane.Tasks.Subtasks.Misc.CalcSubTask(op: op, a: a, b: b, result: result); }
    }
    task CalcBare {
        params { float result = -1; }
        group consecutive { Corvane.Tasks.Subtasks.Misc.CalcSubTask(result: result); }
    }
    task Format {
        params { string format; object replace; string result; }
        group consecutive {
            Corvane.Tasks.Subtasks.Misc.FormatStringsSubTask(format: format, replace: replace, result: result);
        }
    }
    task Concat {
        params { string result; object suffix; }
        group consecutive {
            Corvane.Tasks.Subtasks.Misc.ConcatStringsSubTask(prefix: "tid_", suffix: suffix, result: result);
        }
    }
    task Compare {
        params { object a; object b; bool same; bool twice; bool none; }
        group consecutive {
            Corvane.Tasks.Subtasks.Misc.CompareObjectsSubTask(objectA: a, objectB: b, result: same);
            Corvane.Tasks.Subtasks.Misc.CompareObjectsSubTask(objectA: a, objectB: a, result: twice);
            Corvane.Tasks.Subtasks.Misc.CompareObjectsSubTask(result: none);
        }
    }
    task Literals {
        params { bool same = true; }
        group consecutive { Corvane.Tasks.Subtasks.Misc.CompareObjectsSubTask(objectA: 5, objectB: 5, result: same); }
    }
    task IsNull {
        params { object target; bool result; }
        group consecutive { Corvane.Tasks.Subtasks.Misc.IsNullSubTask(target: target, result: result); }
    }
    task Element {
        params { object array; int index; object result = "old"; }
        group consecutive {
            Corvane.Tasks.Subtasks.Engine.GetArrayObjectSubTask(array: array, index: index, result: result);
        }
    }
    task Dictionary {
        params { object out; string keys = "a,b"; }
        group consecutive {
            Corvane.Tasks.Subtasks.Misc.CreateDictionarySubTask(keys: keys, a: 1, b: 2, output: out);
        }
    }
    task Members {
        params { object target; string path; object value; object out; }
        group consecutive {
            Corvane.Tasks.Subtasks.Misc.SetValueSubTask(target: target, propertyName: path, value: value);
            Corvane.Tasks.Subtasks.Misc.GetValueSubTask(target: target, propertyName: path, output: out);
        }
    }
)";

class ValueSubTasksTest : public LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        Load(kTasks);
    }
    // Reads the result with no Step in between: the number is there when Run returns, although the
    // task itself ends a frame later (see CalcCostsOneFrame).
    float Calc(const std::string& op, int a, int b)
    {
        return Param(Run("Calc", {{"op", op}, {"a", a}, {"b", b}}), "result").As<float>();
    }
};

TEST_F(ValueSubTasksTest, CalcOperations)
{
    // The operands are ints, yet 7 / 2 keeps its fraction, so the division must not be done in
    // int.
    EXPECT_FLOAT_EQ(Calc("divide", 7, 2), 3.5f);
    EXPECT_FLOAT_EQ(Calc("subtract", 7, 2), 5.0f);
    EXPECT_FLOAT_EQ(Calc("multiply", 7, 2), 14.0f);
    // An unknown operation falls back to adding: 7 + 2 = 9, not 49.
    EXPECT_FLOAT_EQ(Calc("power", 7, 2), 9.0f);
    // Names are compared exactly.
    EXPECT_FLOAT_EQ(Calc("Subtract", 7, 2), 9.0f);
    // A zero divisor gives 0 instead of infinity and is reported in the log.
    EXPECT_FLOAT_EQ(Calc("divide", 7, 0), 0.0f);
    EXPECT_NE(Errors().find("Dividing by zero"), std::string::npos);
    // With no operation and no operands bound the subtask still writes a result: 0 replaces the
    // preset -1.
    EXPECT_FLOAT_EQ(Param(Run("CalcBare"), "result").As<float>(), 0.0f);
    // Wrap-around without signed overflow.
    EXPECT_FLOAT_EQ(Calc("add", INT_MAX, 1), static_cast<float>(INT_MIN));
    EXPECT_FLOAT_EQ(Calc("subtract", INT_MIN, 1), static_cast<float>(INT_MAX));
    // INT_MAX * 2 is 4294967294, which in 32 bits wraps to -2.
    EXPECT_FLOAT_EQ(Calc("multiply", INT_MAX, 2), -2.0f);
    // The quotient is one more than an int can hold; an int division would overflow here.
    EXPECT_FLOAT_EQ(Calc("divide", INT_MIN, -1), 2147483648.0f);
}

TEST_F(ValueSubTasksTest, CalcCostsOneFrame)
{
    auto status = Run("Calc", {{"a", 1}, {"b", 2}});
    // The value is already computed, but the task stays in the running state until the next frame.
    // Steps that follow a calculation in a consecutive group therefore start one frame later.
    EXPECT_TRUE(status->Running());
    Step();
    EXPECT_TRUE(status->Succeeded());
}

TEST_F(ValueSubTasksTest, FormatsAndConcatenation)
{
    // Returns the status rather than the text, so the same helper serves the failure cases below.
    auto format = [&](const std::string& f, Value replace) {
        return Run("Format", {{"format", f}, {"replace", replace}});
    };
    // A ValueList supplies one argument per placeholder; a single value, as in the next check,
    // stands for {0}.
    EXPECT_EQ(Param(format("{0} of {1}", Value::From(Corvane::Tasks::ValueList{3, 10})), "result").ToString(),
              "3 of 10");
    EXPECT_EQ(Param(format("[{0}]", 7), "result").ToString(), "[7]");
    // A positive width pads on the left and a negative one on the right, so 7 becomes "  7" and "7
    // ". Doubled braces come out as single ones.
    EXPECT_EQ(Param(format("[{0,3}|{0,-3}] {{x}}", 7), "result").ToString(), "[  7|7  ] {x}");
    EXPECT_EQ(Param(format("{0:D3}", 7), "result").ToString(), "007");
    // Null is formatted as empty text and does not fail the task.
    EXPECT_EQ(Param(format("<{0}>", Value()), "result").ToString(), "<>");
    // {1} asks for a second argument where only one is given, and the next format never closes its
    // brace. Both fail the task.
    EXPECT_TRUE(format("{1}", 7)->Failed());
    EXPECT_TRUE(format("{0", 7)->Failed());

    EXPECT_EQ(Param(Run("Concat", {{"suffix", "hello"}}), "result").ToString(), "tid_hello");
    // Unlike formatting, concatenation does not accept a missing suffix.
    EXPECT_TRUE(Run("Concat")->Failed());
}

TEST_F(ValueSubTasksTest, IdentityAndNullTests)
{
    Engine::SceneObject* a = Engine::SceneObject::Create("A");
    auto same = Run("Compare", {{"a", a}, {"b", a}});
    EXPECT_TRUE(Param(same, "same").As<bool>());
    EXPECT_TRUE(Param(same, "twice").As<bool>());
    // Neither side is bound in this comparison, and two nulls count as the same.
    EXPECT_TRUE(Param(same, "none").As<bool>());
    EXPECT_FALSE(Param(Run("Compare", {{"a", a}, {"b", Engine::SceneObject::Create("B")}}), "same").As<bool>());
    // Bound to the same task parameter: the same object even for plain values.
    EXPECT_TRUE(Param(Run("Compare", {{"a", 5}}), "twice").As<bool>());
    // Two literals written apart are two objects.
    EXPECT_FALSE(Param(Run("Literals"), "same").As<bool>());

    EXPECT_TRUE(Param(Run("IsNull"), "result").As<bool>());
    // The value is taken before the object is destroyed, so it still refers to it. IsNullSubTask
    // looks at the reference and not at whether the object is alive, hence false.
    Value destroyed = Value::From(Engine::SceneObject::Create("Gone"));
    Engine::Object::DestroyImmediate(destroyed.AsEngineObject());
    EXPECT_FALSE(Param(Run("IsNull", {{"target", destroyed}}), "result").As<bool>());
}

TEST_F(ValueSubTasksTest, ArraysDictionariesAndMembers)
{
    const Corvane::Tasks::ValueList items{"x", "y"};
    EXPECT_EQ(Param(Run("Element", {{"array", items}, {"index", 1}}), "result").ToString(), "y");
    // Two items allow the indexes 0 and 1. Beyond either end the subtask writes nothing, and the
    // preset "old" stays.
    EXPECT_EQ(Param(Run("Element", {{"array", items}, {"index", 2}}), "result").ToString(), "old");
    EXPECT_EQ(Param(Run("Element", {{"array", items}, {"index", -1}}), "result").ToString(), "old");

    // Each name in keys is looked up among the arguments of the subtask, so "a,b" picks a: 1 and
    // b: 2.
    auto dict = Param(Run("Dictionary"), "out");
    ASSERT_NE(dict.AsDictionary(), nullptr);
    EXPECT_EQ(dict.ToString(), "{a=1, b=2}");
    // The names are not trimmed: " b" is looked up with its blank, and is not bound.
    auto blank = Run("Dictionary", {{"keys", "a, b"}});
    EXPECT_TRUE(blank->Failed());
    EXPECT_NE(blank->ErrorMsg.find("[ b]"), std::string::npos) << blank->ErrorMsg;

    Engine::SceneObject* o = Engine::SceneObject::Create("O");
    // The transform is passed by address, so the write reaches the live component. The checks look
    // at it both directly and through GetValueSubTask.
    auto members =
        Run("Members", {{"target", &o->transform()}, {"path", "localPosition"}, {"value", glm::vec3(1, 2, 3)}});
    EXPECT_TRUE(members->Succeeded()) << members->ErrorMsg;
    EXPECT_EQ(o->transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(Param(members, "out").As<glm::vec3>(), glm::vec3(1, 2, 3));
    // A dotted path through a member holding null.
    auto broken = Run("Members", {{"target", &o->transform()}, {"path", "parent.name"}, {"value", "x"}});
    EXPECT_TRUE(broken->Failed());
    // The message quotes the whole path, not just the part that could not be resolved.
    EXPECT_NE(broken->ErrorMsg.find("There is no property with the name [parent.name]"), std::string::npos)
        << broken->ErrorMsg;
    // No target: nothing happens.
    EXPECT_TRUE(Run("Members")->Succeeded());
}

} // namespace
