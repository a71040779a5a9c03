/*
 * Runs tables of input values through the reflection converter and compares the result, or the
 * kind of error, with what each row expects. One table covers conversions that succeed and another
 * those that fail, split into malformed text, numbers out of range and kinds that do not convert
 * at all. The remaining tests cover objects, which pass through unchanged when they are instances
 * of the target, and numbers printed to text and parsed back. Types are looked up by name in the
 * shared registry, so registration has to come first.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/reflect/Convert.h"
#include "tests/engine/reflect/ReflectTestTypes.h"

namespace ReflectTest {
namespace {

class ConvertTest : public ::testing::Test
{
protected:
    // Runs before each test on the same process-wide registry, which works because registering the
    // same types again changes nothing.
    void SetUp() override { RegisterTestTypes(Registry::Instance()); }
};

// Builds a list value that carries the named list type. The items are stored as given, without
// conversion, so a list typed List<string> can hold the number 2 as an input row.
Value ListOf(std::vector<Value> items, const char* typeName)
{
    Value list = Value::NewList(&TypeNamed(typeName));
    list.AsList()->items = std::move(items);
    return list;
}

// Pairs the enumeration type with a raw number, so a row states the expected number itself instead
// of relying on name lookup.
Value EnumOf(const char* typeName, std::int64_t v)
{
    return Value(EnumValue{&TypeNamed(typeName), v});
}

TEST_F(ConvertTest, ConvertsToTheTargetType)
{
    // Same key in both dictionaries, with the text "1" in one and the number 1 in the other:
    // converting the first must give the second.
    auto dict = Value::NewDictionary(&TypeNamed("Dictionary<string,string>"));
    dict.AsDictionary()->Set(Value("a"), Value("1"));
    auto dictInt = Value::NewDictionary(&TypeNamed("Dictionary<string,int>"));
    dictInt.AsDictionary()->Set(Value("a"), Value(1));

    struct Row
    {
        const char* type;
        Value input;
        Value expected;
    };
    // An absent input gives the target's default: 0 for int, a zero vector for Vector3, absent for
    // text and classes. Flag names are combined by value, so "A, C" is 1 + 4 = 5. "1,2" read as a
    // Vector3 is padded to (1, 2, 0), while "1,2,3" read as a Vector2 drops the 3. A list converts
    // item by item, so the text "1" and the number 2 become 1.0 and 2.0.
    const Row rows[] = {
        // numbers and booleans from text, blanks around allowed, no culture
        {"int", Value("12"), Value(12)},
        {"int", Value(" -3 "), Value(-3)},
        {"int", Value("+7"), Value(7)},
        {"long", Value("-9223372036854775808"), Value(std::numeric_limits<std::int64_t>::min())},
        {"ulong", Value("18446744073709551615"), Value(std::numeric_limits<std::uint64_t>::max())},
        {"byte", Value("255"), Value(std::uint8_t{255})},
        {"sbyte", Value("-128"), Value(std::int8_t{-128})},
        {"float", Value("0.5"), Value(0.5f)},
        {"float", Value("1e3"), Value(1000.0f)},
        {"float", Value("3"), Value(3.0f)},
        {"double", Value(" -2.25"), Value(-2.25)},
        {"double", Value("1e-400"), Value(0.0)}, // too small to hold reads as zero
        {"float", Value("-1e-50"), Value(-0.0f)},
        {"float", Value(1e30), Value(1e30f)},
        {"bool", Value("TRUE"), Value(true)},
        {"bool", Value(" false "), Value(false)},
        // between kinds
        {"int", Value(2.5), Value(2)}, // half to even
        {"int", Value(3.5), Value(4)},
        {"int", Value(-2.5f), Value(-2)},
        {"long", Value(std::int8_t{5}), Value(std::int64_t{5})},
        {"float", Value(3), Value(3.0f)},
        {"double", Value(true), Value(1.0)},
        {"bool", Value(0), Value(false)},
        {"bool", Value(2.5), Value(true)},
        {"int", Value::From(Shape::Cone), Value(4)},
        // to text
        {"string", Value(5), Value("5")},
        {"string", Value(true), Value("True")},
        {"string", Value(0.1f), Value("0.1")},
        {"string", Value::From(Shape::Sphere), Value("Sphere")},
        // already of the type: returned as it is
        {"object", Value(5), Value(5)},
        {"Engine.Vector3", Value(glm::vec3(1, 2, 3)), Value(glm::vec3(1, 2, 3))},
        // absent gives the default
        {"int", Value(), Value(0)},
        {"string", Value(), Value()},
        {"Engine.Vector3", Value(), Value(glm::vec3(0))},
        {"Test.Block", Value(), Value()},
        // nullables
        {"Nullable<int>", Value(), Value()},
        {"Nullable<int>", Value("4"), Value(4)},
        // enumerations by name (exact case), by number, by names of flags
        {"Test.Shape", Value("Sphere"), EnumOf("Test.Shape", 1)},
        {"Test.Shape", Value(" Cone "), EnumOf("Test.Shape", 4)},
        {"Test.Shape", Value("4"), EnumOf("Test.Shape", 4)},
        {"Test.Shape", Value(1), EnumOf("Test.Shape", 1)},
        {"Test.Flags", Value("A, C"), EnumOf("Test.Flags", 5)},
        {"Engine.LogType", Value("Warning"), EnumOf("Engine.LogType", 2)},
        {"Engine.Ease", Value("QuadOut"), EnumOf("Engine.Ease", 5)},
        {"Engine.Ease", Value("BounceInOut"), EnumOf("Engine.Ease", 31)},
        // vectors from comma-separated numbers; missing components are zero, extra ones ignored
        {"Engine.Vector3", Value("1, 2, 3"), Value(glm::vec3(1, 2, 3))},
        {"Engine.Vector3", Value("1,2"), Value(glm::vec3(1, 2, 0))},
        {"Engine.Vector2", Value("1,2"), Value(glm::vec2(1, 2))},
        {"Engine.Vector2", Value("1,2,3"), Value(glm::vec2(1, 2))},
        {"Engine.Vector4", Value("0.5"), Value(glm::vec4(0.5f, 0, 0, 0))},
        {"Engine.Vector3", Value(""), Value(glm::vec3(0))},
        // types by name
        {"Engine.Type", Value("int"), Value(&TypeNamed("int"))},
        {"Engine.Type", Value("List<Test.Block>"), Value(&TypeNamed("List<Test.Block>"))},
        // lists from text pieces or from lists, each item converted
        {"List<int>", Value("12"), ListOf({Value(12)}, "List<int>")},
        {"List<int>", Value("1, 2"), ListOf({Value(1), Value(2)}, "List<int>")},
        {"List<int>", Value(""), ListOf({}, "List<int>")},
        {"List<string>", Value("a,b"), ListOf({Value("a"), Value("b")}, "List<string>")},
        {"List<float>", ListOf({Value("1"), Value(2)}, "List<string>"),
         ListOf({Value(1.0f), Value(2.0f)}, "List<float>")},
        {"List<Test.Shape>", Value("Cube,Cone"),
         ListOf({EnumOf("Test.Shape", 0), EnumOf("Test.Shape", 4)}, "List<Test.Shape>")},
        // dictionaries, keys and values converted
        {"Dictionary<string,int>", dict, dictInt},
    };
    for (const Row& row : rows) {
        // Names the target and input in a failure message, since the rows share the same
        // assertions.
        SCOPED_TRACE(std::string(row.type) + " from " + row.input.ToString());
        Value out = Convert::ToType(row.input, TypeNamed(row.type));
        EXPECT_EQ(out, row.expected) << out.ToString();
        // A list result must also carry the target's own type object, compared by address, and not
        // the type of the list it was made from.
        if (out.AsList()) {
            EXPECT_EQ(out.Type(), &TypeNamed(row.type));
        }
    }
}

TEST_F(ConvertTest, BadInputRaisesItsKindOfError)
{
    // One value for each exception type the converter is expected to throw.
    enum Kind
    {
        Format,
        Overflow,
        Cast,
    };
    struct Row
    {
        const char* type;
        Value input;
        Kind error;
    };
    // Text must be a whole number of the target's form: "1.5" is malformed for an int, although
    // the number 2.5 is rounded to one. Well-formed text outside the range is an overflow, so "-1"
    // and "256" overflow a byte. NaN has no integer value and counts as overflow too. A cast error
    // means the two kinds have no conversion: the number 5 does not become a List<int>, though the
    // text "12" does, and a Piece does not become the derived Block.
    const Row rows[] = {
        {"int", Value("x"), Format},
        {"int", Value("1.5"), Format},
        {"int", Value(""), Format},
        {"int", Value("1 2"), Format},
        {"int", Value("--1"), Format},
        {"int", Value("0x10"), Format},
        {"int", Value("1,000"), Format},
        {"int", Value("99999999999"), Overflow},
        {"int", Value("99999999999999999999999"), Overflow},
        {"int", Value(1e20), Overflow},
        {"int", Value(std::numeric_limits<double>::quiet_NaN()), Overflow},
        {"byte", Value("-1"), Overflow},
        {"byte", Value("256"), Overflow},
        {"byte", Value(-1), Overflow},
        {"ulong", Value("-5"), Overflow},
        {"long", Value("9223372036854775808"), Overflow},
        {"float", Value("abc"), Format},
        {"float", Value("1.5.2"), Format},
        {"double", Value("1e999"), Overflow},
        {"float", Value("1e39"), Overflow},
        {"float", Value(1e300), Overflow}, // a double too large for a float
        {"float", Value(-1e39), Overflow},
        {"double", Value("inf"), Format}, // only the text forms "Infinity" and "NaN"
        {"double", Value("nan"), Format},
        {"double", Value("0x1p3"), Format},
        {"double", Value("+-1"), Format},
        {"double", Value("1e"), Format},
        {"bool", Value("yes"), Format},
        {"bool", Value("1"), Format},
        {"Test.Shape", Value("sphere"), Format},
        {"Test.Shape", Value("Cube, Nope"), Format},
        {"Test.Shape", Value(""), Format},
        {"Engine.Ease", Value("quadout"), Format},
        {"Engine.Vector3", Value("1,a"), Format},
        {"Engine.Vector3", Value(5), Cast},
        {"Engine.Type", Value("No.Such.Type"), Format},
        {"List<int>", Value("1,x"), Format},
        {"List<int>", Value(5), Cast},
        {"Dictionary<string,int>", Value("a=1"), Cast},
        {"int", Value(glm::vec3(1)), Cast},
        {"Test.Block", Value("abc"), Cast},
        {"Test.Block", Value::From(std::make_shared<Piece>()), Cast},
        {"Engine.Quaternion", Value("0,0,0,1"), Cast},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.type) + " from " + row.input.ToString());
        const TypeInfo& type = TypeNamed(row.type);
        // EXPECT_THROW needs the exception type at compile time, so the row's kind is turned into
        // a type here.
        switch (row.error) {
        case Format:
            EXPECT_THROW(Convert::ToType(row.input, type), FormatError);
            break;
        case Overflow:
            EXPECT_THROW(Convert::ToType(row.input, type), OverflowError);
            break;
        case Cast:
            EXPECT_THROW(Convert::ToType(row.input, type), InvalidCastError);
            break;
        }
    }
}

TEST_F(ConvertTest, ObjectsPassWhenTheyAreOfTheTarget)
{
    auto block = std::make_shared<Block>();
    Value v = Value::From(block);
    // The object's own class, its base, its interface and the root type all accept it, and
    // conversion returns an equal value.
    for (const char* type : {"Test.Block", "Test.Piece", "Test.INamed", "object"}) {
        EXPECT_TRUE(Convert::IsInstanceOf(v, TypeNamed(type))) << type;
        EXPECT_EQ(Convert::ToType(v, TypeNamed(type)), v) << type;
    }
    // The interface is declared by Block, so a plain Piece does not have it.
    EXPECT_FALSE(Convert::IsInstanceOf(Value::From(std::make_shared<Piece>()), TypeNamed("Test.INamed")));
    // An absent value is an instance of nothing, not even of object.
    EXPECT_FALSE(Convert::IsInstanceOf(Value(), TypeNamed("object")));
    // Being an instance is stricter than being convertible: an int is not a long, though
    // conversion between integer widths works.
    EXPECT_FALSE(Convert::IsInstanceOf(Value(1), TypeNamed("long")));
    EXPECT_TRUE(Convert::IsInstanceOf(Value::From(std::vector<int>{}), TypeNamed("List<int>")));
    // The item type counts even when the list is empty.
    EXPECT_FALSE(Convert::IsInstanceOf(Value::From(std::vector<int>{}), TypeNamed("List<long>")));
}

TEST_F(ConvertTest, NumberTextsRoundTrip)
{
    // The printed text needs enough digits to give back the same float. One third and 123456.79
    // are sensitive to lost digits, and the largest float must not overflow when read.
    for (float f : {0.1f, 1.0f / 3.0f, 1e-8f, 123456.79f, -0.0f, std::numeric_limits<float>::max()})
        EXPECT_EQ(Convert::FromText(Value(f).ToString(), TypeNamed("float")), Value(f)) << f;
    // 5e-324 is the smallest positive double; it must survive, while smaller text such as "1e-400"
    // reads as zero.
    for (double d : {0.1, 1.0 / 3.0, 5e-324, -1e300})
        EXPECT_EQ(Convert::FromText(Value(d).ToString(), TypeNamed("double")), Value(d)) << d;
    EXPECT_TRUE(std::isinf(Convert::ParseDouble("-Infinity")));
    EXPECT_TRUE(std::isnan(Convert::ParseFloat("NaN")));
    EXPECT_EQ(Convert::ParseFloatList(" 1, 2.5 ,3"), (std::vector<float>{1, 2.5f, 3}));
    // Blank text is an empty list, but an empty piece between two commas is an error.
    EXPECT_TRUE(Convert::ParseFloatList("  ").empty());
    EXPECT_THROW(Convert::ParseFloatList("1,,2"), FormatError);
}

} // namespace
} // namespace ReflectTest
