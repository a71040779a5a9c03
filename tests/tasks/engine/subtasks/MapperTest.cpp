/*
 * Checks how texts and values are turned into typed values through the shared TypeResolverMapper,
 * and how a subtask's typed argument reads build on the same conversions. The tests fetch the
 * mapper from MapperFactory, convert by type name and compare either the result or the exact
 * exception text. One test converts values directly and demands the same outcome as going through
 * their text form. The factory's instances are shared between tests, so the test that overrides
 * one clears the factory before it ends.
 */
#include <gtest/gtest.h>

#include <bit>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "tasks/engine/subtasks/AbstractSubTask.h"
#include "tasks/engine/subtasks/mappers/MapperFactory.h"
#include "tasks/engine/subtasks/mappers/TypeResolverMapper.h"
#include "tests/tasks/engine/support/TestSubTasks.h"

using namespace Corvane::Tasks;
using Corvane::Tasks::Settings::Mappers::MapperFactory;
using Corvane::Tasks::Settings::Mappers::Resolver::TypeResolverMapper;

namespace {

// An empty optional stands for no text at all, which some types treat differently from an empty
// string.
Value Map(const std::string& type, std::optional<std::string> text)
{
    return MapperFactory::Get<TypeResolverMapper>().Map(type, text);
}

// Returns the exception's message, or an empty string when the conversion succeeds, so a missing
// error shows up as a mismatch with the expected text.
std::string MapError(const std::string& type, std::optional<std::string> text)
{
    try {
        Map(type, text);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

// Sets the components by name because the argument order of the glm constructor puts w first by
// default, while the texts under test list x, y, z, w.
glm::quat Quat(float x, float y, float z, float w)
{
    glm::quat q;
    q.x = x;
    q.y = y;
    q.z = z;
    q.w = w;
    return q;
}

TEST(MapperTest, ConvertsTextsByTypeName)
{
    // Channels are written from 0 to 255 and stored as fractions, so 255 becomes 1 and 128 becomes
    // about 0.502. A missing fourth number means full alpha.
    EXPECT_EQ(ValueAs<Engine::Color>(Map("Color", "255,0,0")), Engine::Color(1, 0, 0, 1));
    EXPECT_EQ(ValueAs<Engine::Color>(Map("Color", "255, 0, 0, 128")), Engine::Color(1, 0, 0, 128 / 255.0f));
    // Without numbers the alpha is 0 as well, unlike the three-number form above.
    EXPECT_EQ(ValueAs<Engine::Color>(Map("Color", "")), Engine::Color(0, 0, 0, 0));
    EXPECT_EQ(ValueAs<Engine::Color>(Map("Color", std::nullopt)), Engine::Color(0, 0, 0, 0));
    EXPECT_EQ(ValueAs<glm::quat>(Map("Quaternion", "identity")), Quat(0, 0, 0, 1));
    EXPECT_EQ(ValueAs<glm::quat>(Map("Quaternion", "")), Quat(0, 0, 0, 0));
    // Surplus numbers are ignored: the 5 is dropped. Too few are an error, as the next test shows.
    EXPECT_EQ(ValueAs<glm::quat>(Map("Quaternion", "1,2,3,4,5")), Quat(1, 2, 3, 4));
    EXPECT_EQ(ValueAs<glm::vec3>(Map("Vector3", "one")), glm::vec3(1));
    EXPECT_EQ(ValueAs<glm::vec3>(Map("Vector3", "zero")), glm::vec3(0));
    EXPECT_EQ(ValueAs<glm::vec3>(Map("Vector3", "0.5, 2, 3")), glm::vec3(0.5f, 2, 3));
    EXPECT_EQ(ValueAs<glm::vec3>(Map("Vector3", std::nullopt)), glm::vec3(0));
    // The registered name of the type selects the same conversion as the short one.
    EXPECT_EQ(ValueAs<glm::vec3>(Map("Engine.Vector3", "1,2,3")), glm::vec3(1, 2, 3));
    EXPECT_TRUE(ValueAs<bool>(Map("bool", "TRUE")));
    EXPECT_TRUE(ValueAs<bool>(Map("bool", " true ")));
    // Only the word true counts, in any case and with blanks around it; a number is read as false,
    // not rejected.
    EXPECT_FALSE(ValueAs<bool>(Map("bool", "1")));
    EXPECT_FALSE(ValueAs<bool>(Map("bool", std::nullopt)));
    EXPECT_EQ(ValueAs<EaseFunction>(Map("EaseFunction", "QuadOut")), EaseFunction::QuadOut);
    EXPECT_EQ(ValueAs<EaseFunction>(Map("EaseFunction", "BounceInOut")), EaseFunction::BounceInOut);
    EXPECT_EQ(ValueAs<std::int32_t>(Map("int", "42")), 42);
    EXPECT_EQ(ValueAs<std::int32_t>(Map("int", std::nullopt)), 0);
    EXPECT_FLOAT_EQ(ValueAs<float>(Map("float", "1.5")), 1.5f);
    EXPECT_EQ(ValueAs<std::string>(Map("string", "text")), "text");
    EXPECT_TRUE(Map("string", std::nullopt).IsAbsent());
    EXPECT_TRUE(Map("string", "").IsAbsent()) << "an empty text is nothing for a reference kind";
    // A blank is real text for a string: it is neither trimmed nor taken as absent.
    EXPECT_EQ(ValueAs<std::string>(Map("string", " ")), " ");
    // The number lies outside the 32-bit range, so a detour through int would fail or change it.
    EXPECT_EQ(ValueAs<std::int64_t>(Map("long", "-9000000000")), -9000000000LL);
}

TEST(MapperTest, RejectsWhatItCannotRead)
{
    struct Case
    {
        const char* type;
        const char* text;
        const char* message;
    };
    // Messages are compared whole, so their wording is part of the contract. Note that ease names
    // are case-sensitive, while bool texts are not.
    const std::vector<Case> cases = {
        {"Color", "1,2", "Index was outside the bounds of the array."},
        {"Color", "1,x,3", "Input string was not in a correct format."},
        {"Color", "1.5,2,3", "Input string was not in a correct format."},
        {"Quaternion", "1,2,3", "Index was outside the bounds of the array."},
        {"Vector3", "1,2", "Index was outside the bounds of the array."},
        {"EaseFunction", "quadout", "The given key 'quadout' was not present in the dictionary."},
        {"int", "4.5", "Input string was not in a correct format."},
        {"int", "99999999999", "Value was either too large or too small for an Int32."},
        {"bool!", "x", "Type bool! not found."},
        {"Corvane.Nothing", "x", "Type Corvane.Nothing not found."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MapError(c.type, std::string(c.text)), c.message) << c.type << " " << c.text;
    }
    // Stands outside the table because its text field is a plain pointer that is made into a
    // std::string, which must not be built from null.
    EXPECT_EQ(MapError("EaseFunction", std::nullopt), "Value cannot be null. (Parameter 'key')");
}

// A value of a task file converts as its text does, also where the converter takes the value itself.
TEST(MapperTest, ValueConvertsAsItsText)
{
    using Corvane::Tasks::Settings::Mappers::Resolver::MapperText;
    struct Case
    {
        const char* type;
        Value value;
    };
    // The float rows matter most where the text drops digits. 123456792 is written as 1.234568E+08
    // and so reads back as 123456800; a direct conversion must give that rounded number too, not
    // the original one.
    const std::vector<Case> cases = {
        {"int", std::int32_t{-7}},
        {"int", 2.5f},
        {"int", std::string("12")},
        {"int", true},
        {"int", Value{}},
        {"long", std::int32_t{5}},
        {"float", std::int32_t{16777217}}, // not a float: rounds as the text does
        {"float", 1.5f},
        {"float", 1.23456789f},   // more digits than the text keeps
        {"float", 123456792.0f},  // written with an exponent
        {"float", 8589935616.0f}, // near a power of two
        {"float", -0.0f},
        {"float", 0.1f}, // not exact in seven digits
        {"float", 0.0001234f},
        {"float", 2.75f}, // exact in a few digits
        {"float", 1234567.0f},
        {"float", 12345678.0f},
        {"float", 12340000.0f},
        {"float", 1e-12f},
        {"float", 3.4028235e38f},
        {"float", std::string("0.25")},
        {"float", true},
        {"double", 0.1f},
        {"string", std::string("text")},
        {"string", std::string("")},
        {"string", std::int32_t{3}},
        {"string", 0.5f},
        {"string", false},
        {"string", Value{}},
        {"bool", true},
        {"bool", false},
        {"bool", std::int32_t{1}},
        {"bool", std::string("True")},
        {"bool", Value{}},
        {"Vector3", std::string("1, 2, 3")},
        {"Vector3", std::string("1, 2")},
        {"Color", std::string("255,0,0")},
        {"EaseFunction", std::string("QuadOut")},
        {"Engine.Vector3", std::string("4,5,6")},
        {"Quaternion", std::string("identity")},
        {"NoSuchType", std::int32_t{1}},
    };
    auto& mapper = MapperFactory::Get<TypeResolverMapper>();
    // Turns a conversion into a pair of value and error message. Success leaves the message empty
    // and failure leaves the value absent, so failing rows such as "NoSuchType" are compared in
    // the same way as the others.
    auto convert = [](auto&& f) -> std::pair<Value, std::string> {
        try {
            return {f(), ""};
        } catch (const std::exception& e) {
            return {Value{}, e.what()};
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.value.ToString());
        auto fromText = convert([&] { return mapper.Map(c.type, MapperText(c.value)); });
        // By name, and with the converter found beforehand as a reader of many values finds it.
        for (const bool resolved : {false, true}) {
            SCOPED_TRACE(resolved ? "resolved" : "by name");
            // Resolve runs inside the lambda, so an exception from finding the converter is
            // captured like one from the conversion itself.
            auto fromValue = convert([&] {
                return resolved ? mapper.MapValue(mapper.Resolve(c.type), c.type, c.value)
                                : mapper.MapValue(c.type, c.value);
            });
            EXPECT_EQ(fromValue.second, fromText.second);
            EXPECT_EQ(fromValue.first.Tag(), fromText.first.Tag());
            EXPECT_EQ(fromValue.first.ToString(), fromText.first.ToString());
            // Equal text is not enough for floats, since it keeps only seven digits, and == would
            // accept 0.0 for -0.0. Comparing the bits catches both.
            if (const auto* f = fromText.first.GetIf<float>()) {
                EXPECT_EQ(std::bit_cast<std::uint32_t>(*fromValue.first.GetIf<float>()),
                          std::bit_cast<std::uint32_t>(*f));
            }
        }
    }
    // A converter class of its own is given the text, whichever way the value comes.
    class Doubling : public TypeResolverMapper
    {
    public:
        // Answers with a string for "int", which makes it visible whether this override was used:
        // 12 gives "1212", while a shortcut past it would give the number 12.
        Value Map(const std::string& type, const std::optional<std::string>& text) override
        {
            return type == "int" && text ? Value(std::string(*text + *text)) : TypeResolverMapper::Map(type, text);
        }
    };
    Doubling doubling;
    EXPECT_EQ(ValueAs<std::string>(doubling.MapValue("int", std::int32_t{12})), "1212");
    EXPECT_EQ(ValueAs<std::string>(doubling.MapValue(doubling.Resolve("int"), "int", std::int32_t{12})), "1212");
    EXPECT_EQ(*MapperText(123456792.0f), "1.234568E+08");
    EXPECT_EQ(*MapperText(true), "True");
    EXPECT_FALSE(MapperText(Value{}).has_value());
}

TEST(MapperTest, SharedInstancesAndOverrides)
{
    auto& a = MapperFactory::Get<TypeResolverMapper>();
    EXPECT_EQ(&a, &MapperFactory::Get<TypeResolverMapper>());
    class Derived : public TypeResolverMapper
    {};
    auto custom = std::make_shared<Derived>();
    MapperFactory::Override<TypeResolverMapper>(custom);
    EXPECT_EQ(&MapperFactory::Get<TypeResolverMapper>(), custom.get());
    // Overriding the base also makes the object the shared instance of its own class.
    EXPECT_EQ(&MapperFactory::Get<Derived>(), custom.get());
    EXPECT_THROW(MapperFactory::Override<TypeResolverMapper>(nullptr), ArgumentException);
    // Without this, later tests in the same process would still get the Derived mapper. The local
    // custom pointer keeps the old object alive, so the new instance cannot have the same address.
    MapperFactory::Clear();
    EXPECT_NE(&MapperFactory::Get<TypeResolverMapper>(), custom.get());
}

} // namespace

// Typed reads of a subtask's arguments; declared outside any namespace so its class name reads plainly.
class ArgsSubTask : public Corvane::Tasks::AbstractSubTask
{
public:
    using AbstractSubTask::AbstractSubTask;
    // The bare co_return makes this a coroutine with no work; the tests only use the argument
    // accessors.
    Engine::Routine Update() override { co_return; }
};

namespace {

// Builds a subtask from name and value pairs; each name serves both as the key in the map and as
// the parameter's own name.
ArgsSubTask Make(std::vector<std::pair<std::string, Value>> args)
{
    Parameter::SubTaskParameters map;
    for (auto& [name, value] : args) {
        map.Set(name, std::make_shared<Parameter::TaskParameter>(name, value));
    }
    return ArgsSubTask(std::move(map));
}

TEST(TypedReadTest, ConvertsThroughTheTextForm)
{
    auto t = Make({{"three", "3"},
                   {"abc", "abc"},
                   {"yes", "yes"},
                   {"True", "tRuE"},
                   {"vec", "1,2,3"},
                   {"five", 5},
                   {"half", 1.5f},
                   {"empty", Value{}},
                   {"ease", "SineIn"}});
    EXPECT_EQ(t.GetParameterValue<int>("three"), 3);
    // The stored int 5 is read through its text "5", so kinds need not match as long as the text
    // can be parsed.
    EXPECT_FLOAT_EQ(t.GetParameterValue<float>("five"), 5.0f);
    EXPECT_FALSE(t.GetParameterValue<bool>("yes"));
    EXPECT_TRUE(t.GetParameterValue<bool>("True"));
    EXPECT_EQ(t.GetParameterValue<glm::vec3>("vec"), glm::vec3(1, 2, 3));
    EXPECT_EQ(t.GetParameterValue<std::string>("five"), "5");
    EXPECT_EQ(t.TryGetParameterValue<EaseFunction>("ease", EaseFunction::Linear), EaseFunction::SineIn);
    EXPECT_EQ(t.TryGetParameterValue<std::optional<int>>("three", std::nullopt), 3);
    EXPECT_EQ(t.TryGetParameterValue<int>("abc", -1), -1);
    // The text "1.5" is no whole number, so the fallback is returned rather than a truncated 1.
    EXPECT_EQ(t.TryGetParameterValue<int>("half", -1), -1);
    EXPECT_EQ(t.TryGetParameterValue<int>("empty", -1), -1);
    EXPECT_EQ(t.TryGetParameterValue<int>("missing", -1), -1);
    // The key exists although its value is absent. CheckType differs: it is true only if the value
    // can be read as that type.
    EXPECT_TRUE(t.HasParameterValue("empty"));
    EXPECT_FALSE(t.CheckType<int>("empty"));
    EXPECT_FALSE(t.CheckType<int>("abc"));
    EXPECT_TRUE(t.CheckType<int>("three"));

    // The messages put their own brackets around this description, which itself opens one and does
    // not close it.
    const std::string self = "[AbstractSubTask--> Name: ArgsSubTask";
    struct Case
    {
        std::function<void()> read;
        std::string message;
    };
    // The typed and untyped reads of an empty parameter word their errors slightly differently, so
    // each has its own row.
    const std::vector<Case> cases = {
        {[&] { t.GetParameterValue<int>("missing"); },
         "There is no parameter with the key [missing] asked by subtask [" + self + "] for task: []"},
        {[&] { t.GetParameterValue<int>("empty"); },
         "No value for parameter with key [empty] asked by subtask [" + self + "] on Task: []"},
        {[&] { t.GetParameterValue("empty"); },
         "No value for parameter with key [empty] asked by subtask [" + self + "] for task: []"},
        {[&] { t.GetParameterValue<int>("abc"); },
         "The T Type [int] provided by the client mismatch with the object Type [string] for the parameter with "
         "name: [abc] asked by subtask [" +
             self + "]  - Error-> Input string was not in a correct format."},
        {[&] { t.SetParameterValue("missing", 1); },
         "There is no parameter with the name: [missing] into parameter list of subtask: [" + self + "] for task: []"},
    };
    for (const auto& c : cases) {
        try {
            c.read();
            // Reports a read that did not throw; it does not throw itself, so the remaining cases
            // still run.
            ADD_FAILURE() << c.message;
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // The Try form reports an unknown name by returning false, where SetParameterValue throws.
    EXPECT_FALSE(t.TrySetParameterValue("missing", 1));
    EXPECT_TRUE(t.TrySetParameterValue("five", 6));
    EXPECT_EQ(t.GetParameterValue<int>("five"), 6);
}

} // namespace
