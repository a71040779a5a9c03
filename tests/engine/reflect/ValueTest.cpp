/*
 * Sets down how a Value takes in C++ data and gives it back: the tag and type it reports, which
 * conversions As allows, how objects are shared, how values print and when two are equal. Tests
 * that need the registered test types use a fixture that registers them in the shared Registry
 * first. The last test uses only plain ints and strings, and covers the two containers keyed by
 * name and by Value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <unordered_map>

#include "tests/engine/reflect/ReflectTestTypes.h"

namespace ReflectTest {
namespace {

class ValueTest : public ::testing::Test
{
protected:
    // Runs before each test of the fixture, so the same types are registered again and again in
    // one process.
    void SetUp() override { RegisterTestTypes(Registry::Instance()); }
};

// T is deduced from the argument, so the exact type of the literal at each call decides which
// conversion is tested. The checks do not stop the test, and the label tells which call failed.
template <typename T> void ExpectRoundTrip(const T& x, ValueTag tag, const char* what)
{
    Value v = Value::From(x);
    EXPECT_EQ(v.Tag(), tag) << what;
    EXPECT_EQ(v.As<T>(), x) << what;
}

TEST_F(ValueTest, EverySupportedCppTypeRoundTrips)
{
    ExpectRoundTrip(true, ValueTag::Bool, "bool");
    ExpectRoundTrip(std::int8_t{-5}, ValueTag::Int8, "int8");
    ExpectRoundTrip(std::uint8_t{200}, ValueTag::UInt8, "uint8");
    ExpectRoundTrip(std::int16_t{-300}, ValueTag::Int16, "int16");
    ExpectRoundTrip(std::uint16_t{60000}, ValueTag::UInt16, "uint16");
    ExpectRoundTrip(-7, ValueTag::Int32, "int");
    ExpectRoundTrip(4000000000u, ValueTag::UInt32, "uint");
    ExpectRoundTrip(std::numeric_limits<std::int64_t>::min(), ValueTag::Int64, "int64");
    ExpectRoundTrip(std::numeric_limits<std::uint64_t>::max(), ValueTag::UInt64, "uint64");
    // On platforms where int64_t is long, long long is a distinct type of the same width, and it
    // must get the same tag.
    ExpectRoundTrip(1LL << 40, ValueTag::Int64, "long long");
    ExpectRoundTrip(0.25f, ValueTag::Float, "float");
    ExpectRoundTrip(-1e300, ValueTag::Double, "double");
    ExpectRoundTrip(std::string("text"), ValueTag::String, "string");
    ExpectRoundTrip(Shape::Cone, ValueTag::Enum, "enum");
    ExpectRoundTrip(glm::vec2(1, 2), ValueTag::Vector2, "vec2");
    ExpectRoundTrip(glm::vec3(1, 2, 3), ValueTag::Vector3, "vec3");
    ExpectRoundTrip(glm::vec4(1, 2, 3, 4), ValueTag::Vector4, "vec4");
    ExpectRoundTrip(glm::quat(1, 0, 0, 0), ValueTag::Quaternion, "quat");
    ExpectRoundTrip(Engine::Color(1, 0.5f, 0, 1), ValueTag::Color, "Color");
    ExpectRoundTrip(static_cast<const TypeInfo*>(&TypeNamed("int")), ValueTag::Type, "type");
    ExpectRoundTrip(std::vector<int>{1, 2, 3}, ValueTag::List, "vector");
    ExpectRoundTrip(std::vector<std::vector<std::string>>{{"a"}, {}, {"b", "c"}}, ValueTag::List, "nested vector");
    ExpectRoundTrip(std::map<std::string, int>{{"a", 1}, {"b", 2}}, ValueTag::Dictionary, "map");
    ExpectRoundTrip(std::unordered_map<std::string, float>{{"x", 0.5f}}, ValueTag::Dictionary, "unordered_map");
    // An optional has no tag of its own: it takes the tag of its content, or Absent when empty,
    // and both read back as an optional.
    ExpectRoundTrip(std::optional<int>(3), ValueTag::Int32, "optional with value");
    ExpectRoundTrip(std::optional<int>(), ValueTag::Absent, "optional without value");

    // Types are compared by address, so these lines also require the value and the registry to
    // share one TypeInfo for each type.
    EXPECT_EQ(Value::From(std::vector<int>{1}).Type(), Registry::Instance().Find("List<int>"));
    EXPECT_EQ(Value::From(Shape::Sphere).Type(), Registry::Instance().Find("Test.Shape"));
    EXPECT_EQ(Value::From(std::map<std::string, int>{}).Type(), Registry::Instance().Find("Dictionary<string,int>"));
    EXPECT_EQ(Value(5).Type(), Registry::Instance().Find("int"));
    EXPECT_EQ(Value::From("literal").As<std::string>(), "literal");
    // A null C string becomes an absent value, not an empty text. The cast keeps the argument a
    // const char pointer instead of a plain nullptr.
    EXPECT_TRUE(Value::From(static_cast<const char*>(nullptr)).IsAbsent());
}

TEST_F(ValueTest, AsReadsIntegersAcrossWidthsWithRangeChecks)
{
    // The stored width does not matter as long as the number fits the one asked for: 100 lies
    // within 0 to 255.
    EXPECT_EQ(Value(std::int64_t{100}).As<std::uint8_t>(), 100);
    EXPECT_EQ(Value(std::uint8_t{7}).As<std::int64_t>(), 7);
    EXPECT_EQ(Value(3).As<double>(), 3.0);
    EXPECT_EQ(Value(0.5).As<float>(), 0.5f);
    EXPECT_EQ(Value::From(Shape::Cone).As<int>(), 4);
    EXPECT_EQ(Value(1).As<Shape>(), Shape::Sphere);

    // A number of a readable kind but out of range gives OverflowError, while a kind that cannot
    // be read as the target gives InvalidCastError. Here 256 is one above the largest uint8, and
    // below, 1 shifted by 31 is 2147483648, one above the largest int.
    EXPECT_THROW(Value(256).As<std::uint8_t>(), OverflowError);
    EXPECT_THROW(Value(-1).As<std::uint32_t>(), OverflowError);
    EXPECT_THROW(Value(std::numeric_limits<std::uint64_t>::max()).As<std::int64_t>(), OverflowError);
    EXPECT_THROW(Value(std::int64_t{1} << 31).As<int>(), OverflowError);
    // No silent truncation, and text is not a number.
    EXPECT_THROW(Value(1.5).As<int>(), InvalidCastError);
    EXPECT_THROW(Value("12").As<int>(), InvalidCastError);
    // Bool and the integers do not stand in for each other, in either direction.
    EXPECT_THROW(Value(1).As<bool>(), InvalidCastError);
    EXPECT_THROW(Value(true).As<int>(), InvalidCastError);
    EXPECT_THROW(Value(3).As<std::string>(), InvalidCastError);
    EXPECT_THROW(Value(glm::vec2(1, 2)).As<glm::vec3>(), InvalidCastError);
    EXPECT_THROW(Value::From(std::vector<std::string>{"x"}).As<std::vector<int>>(), InvalidCastError);
}

TEST_F(ValueTest, ObjectsKeepTheirDynamicTypeAndCastToRegisteredBases)
{
    auto block = std::make_shared<Block>();
    block->label = "b";

    // Held through the interface, the value still knows it is a Block.
    Value v = Value::From(std::static_pointer_cast<INamed>(block));
    EXPECT_EQ(v.Type(), &TypeNamed("Test.Block"));
    EXPECT_EQ(v.As<std::shared_ptr<Block>>(), block);
    // The raw pointers are compared because a base part may lie at another address than the whole
    // object.
    EXPECT_EQ(v.As<std::shared_ptr<Piece>>().get(), static_cast<Piece*>(block.get()));
    auto named = v.As<std::shared_ptr<INamed>>();
    EXPECT_EQ(named.get(), static_cast<INamed*>(block.get())); // adjusted for the second base
    EXPECT_EQ(named->GetName(), "block:b");
    EXPECT_EQ(named.use_count(), block.use_count()); // shares ownership

    // Reading as a derived type works only if the object really is one; a plain Piece is not a
    // Block.
    EXPECT_THROW(Value::From(std::make_shared<Piece>()).As<std::shared_ptr<Block>>(), InvalidCastError);
    EXPECT_THROW(v.As<std::shared_ptr<Step>>(), InvalidCastError);
    // Absent reads as a null pointer and does not throw.
    EXPECT_EQ(Value().As<std::shared_ptr<Block>>(), nullptr);

    // An unregistered subclass falls back to the registered type it is held as.
    struct Unregistered : Block
    {};
    // The outer shared_ptr fixes the held type to Block, which is what the value reports, as the
    // real class has no registration. The cast to an interface still works from there.
    Value sub = Value::From(std::shared_ptr<Block>(std::make_shared<Unregistered>()));
    EXPECT_EQ(sub.Type(), &TypeNamed("Test.Block"));
    EXPECT_NE(sub.As<std::shared_ptr<INamed>>(), nullptr);

    // Copies by value for value-semantics types; identity for shared objects.
    Size size{3, 4};
    Value boxed = Value::From(size);
    EXPECT_EQ(boxed.As<Size>().w, 3);
    EXPECT_EQ(Value::From(block), Value::From(block));
    EXPECT_FALSE(Value::From(block) == Value::From(std::make_shared<Block>()));

    Block local;
    // The value refers to the local object without owning it, so the object must outlive it.
    // Writing the label through the member therefore changes the local itself.
    Value borrowed = Value::Borrow(local);
    TypeNamed("Test.Block").FindMember("label")->SetValue(borrowed, Value("on stack"));
    EXPECT_EQ(local.label, "on stack");
}

TEST_F(ValueTest, TextFormsAreCultureIndependent)
{
    // Some rows are easy to misread. The float 0.1 prints in its short form, not with the extra
    // digits it has as a double. The quaternion is built with w first but printed with w last. A
    // flags value of 5 has two bits set and prints both names, while 9 matches no Shape and prints
    // as a number.
    const std::pair<Value, const char*> rows[] = {
        {Value(), ""},
        {Value(true), "True"},
        {Value(false), "False"},
        {Value(-12), "-12"},
        {Value(0.1f), "0.1"},
        {Value(2.0f), "2"},
        {Value(1e20), "1e+20"},
        {Value(std::nan("")), "NaN"},
        {Value(-std::numeric_limits<double>::infinity()), "-Infinity"},
        {Value("as is"), "as is"},
        {Value(glm::vec3(1, 2.5f, -3)), "(1, 2.5, -3)"},
        {Value(glm::quat(1, 0, 0, 0)), "(0, 0, 0, 1)"},
        {Value(Engine::Color(1, 0, 0, 1)), "RGBA(1, 0, 0, 1)"},
        {Value::From(Shape::Sphere), "Sphere"},
        {Value::From(static_cast<Flags>(5)), "A, C"},
        {Value::From(static_cast<Shape>(9)), "9"},
        {Value(&TypeNamed("Test.Block")), "Test.Block"},
        {Value::From(std::vector<int>{1, 2}), "[1, 2]"},
        {Value::From(std::map<std::string, int>{{"a", 1}, {"b", 2}}), "{a=1, b=2}"},
        {Value::From(std::make_shared<Piece>()), "Test.Piece"},
    };
    for (const auto& [value, text] : rows)
        EXPECT_EQ(value.ToString(), text);
}

TEST_F(ValueTest, EqualityComparesContentsOfListsAndDictionaries)
{
    EXPECT_EQ(Value::From(std::vector<int>{1, 2}), Value::From(std::vector<int>{1, 2}));
    // Order counts in a list but not in a dictionary: below, a sorted map and an unordered one
    // with the same pairs are equal.
    EXPECT_FALSE(Value::From(std::vector<int>{1, 2}) == Value::From(std::vector<int>{2, 1}));
    EXPECT_EQ(Value::From(std::map<std::string, int>{{"a", 1}, {"b", 2}}),
              Value::From(std::unordered_map<std::string, int>{{"b", 2}, {"a", 1}}));
    EXPECT_FALSE(Value(1) == Value(std::int64_t{1})); // kinds differ
    EXPECT_FALSE(Value(1) == Value());
    EXPECT_EQ(Value(), Value(nullptr));
}

TEST(ValueMapTest, KeepsInsertionOrderAndReplacesInPlace)
{
    // The second "b" replaces the value of the first and keeps its place: b=1, a=2, then b=3
    // leaves two entries, b=3 followed by a=2.
    ValueMap map{{"b", Value(1)}, {"a", Value(2)}, {"b", Value(3)}};
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.begin()->first, "b");
    EXPECT_EQ(map.Get("b"), Value(3));
    map.Set("c", Value());
    EXPECT_TRUE(map.Has("c")); // an explicitly absent value is still a present name
    EXPECT_FALSE(map.Has("d"));
    // Get gives an absent value for a missing name too, so only Has tells "c" from "d".
    EXPECT_TRUE(map.Get("d").IsAbsent());
    // The result says whether an entry was there, so removing the same name again gives false.
    EXPECT_TRUE(map.Remove("b"));
    EXPECT_FALSE(map.Remove("b"));
    EXPECT_EQ(map.begin()->first, "a");

    DictValue dict;
    dict.Add(Value("k"), Value(1));
    // Add refuses a key that is already present, while Set overwrites its value. Keys match by
    // content, as each call here builds a new Value.
    EXPECT_THROW(dict.Add(Value("k"), Value(2)), ReflectError);
    dict.Set(Value("k"), Value(2));
    EXPECT_EQ(*dict.Find(Value("k")), Value(2));
}

} // namespace
} // namespace ReflectTest
