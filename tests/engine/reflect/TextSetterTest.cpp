/*
 * Checks the setters that write text straight into a field's memory against the longer route
 * through Values, expecting the same result or the same error text from both. FieldsType registers
 * one struct with a field for each type under test. ThroughSetter and ThroughValues each write
 * into a new object of that struct and give back the member's value as text, or the exception's
 * message, so the table test only has to compare two strings. The other tests cover a failed
 * conversion, which must leave the field as it was, and the members that have no setter.
 */
#include "engine/reflect/TextSetter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/Convert.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/Registry.h"

namespace {

using Engine::Reflect::Convert;
using Engine::Reflect::FindTextSetter;
using Engine::Reflect::MemberInfo;
using Engine::Reflect::Registry;
using Engine::Reflect::TypeInfo;
using Engine::Reflect::Value;

enum class Mode
{
    Off,
    On,
};

// Both paths start from a newly created object, so these initial values are what a path would read
// back if it wrote nothing.
struct Fields
{
    std::string text;
    std::optional<std::string> maybeText;
    bool flag = false;
    std::int8_t i8 = 0;
    std::uint8_t u8 = 0;
    std::int16_t i16 = 0;
    std::uint16_t u16 = 0;
    int i32 = 0;
    unsigned u32 = 0;
    std::int64_t i64 = 0;
    std::uint64_t u64 = 0;
    float f = 0;
    double d = 0;
    std::optional<int> maybeInt;
    std::optional<bool> maybeFlag;
    std::optional<double> maybeDouble;
    // No typed setter for these: written through Values as before.
    Mode mode = Mode::Off;
    std::vector<int> list;
    std::shared_ptr<Fields> child;
    // Being const, this can be read through its member but not written, so it has neither a setter
    // nor a field address.
    const int fixed = 7;
};

// Each test calls this, so in one run the same names are registered repeatedly in the single
// Registry instance, and the registration has to accept that.
const TypeInfo& FieldsType()
{
    auto& r = Registry::Instance();
    Engine::RegisterTypes(r);
    r.RegisterEnum<Mode>("TextSetterTest.Mode", {{"Off", Mode::Off}, {"On", Mode::On}});
    return r.Register<Fields>("TextSetterTest.Fields", [](Engine::Reflect::ClassBuilder<Fields>& b) {
        b.Field("text", &Fields::text);
        b.Field("maybeText", &Fields::maybeText);
        b.Field("flag", &Fields::flag);
        b.Field("i8", &Fields::i8);
        b.Field("u8", &Fields::u8);
        b.Field("i16", &Fields::i16);
        b.Field("u16", &Fields::u16);
        b.Field("i32", &Fields::i32);
        b.Field("u32", &Fields::u32);
        b.Field("i64", &Fields::i64);
        b.Field("u64", &Fields::u64);
        b.Field("f", &Fields::f);
        b.Field("d", &Fields::d);
        b.Field("maybeInt", &Fields::maybeInt);
        b.Field("maybeFlag", &Fields::maybeFlag);
        b.Field("maybeDouble", &Fields::maybeDouble);
        b.Field("mode", &Fields::mode);
        b.Field("list", &Fields::list);
        b.Field("child", &Fields::child);
        b.Field("fixed", &Fields::fixed);
        // Computed by a getter with no field behind it, so there is no address to hand to a
        // setter.
        b.Property("twice", [](const Fields& x) { return x.i32 * 2; });
    });
}

// What the dynamic path makes of the text: the converted value written through the member's setter,
// read back as a Value; or the conversion's error text.
std::string ThroughValues(const MemberInfo& member, const std::string& text)
{
    const TypeInfo* declared = member.DeclaredType();
    // A nullable type is unwrapped before converting: for an optional int the text is converted to
    // int, and SetValue then puts that int into the optional.
    const TypeInfo* target = declared->IsNullable() ? declared->UnderlyingType() : declared;
    Value object = member.DeclaringType().Create();
    try {
        member.SetValue(object, Convert::ToType(Value(text), *target));
    } catch (const std::exception& e) {
        return std::string("error: ") + e.what();
    }
    return member.GetValue(object).ToString();
}

// Unlike ThroughValues, this hands the setter the declared type without unwrapping it, so the
// setter itself deals with optionals. The member must have a setter, since the result of
// FindTextSetter is called unchecked.
std::string ThroughSetter(const MemberInfo& member, const std::string& text)
{
    Value object = member.DeclaringType().Create();
    try {
        FindTextSetter(member)(member.FieldAddress(object), text, *member.DeclaredType());
    } catch (const std::exception& e) {
        // Uses the same prefix as ThroughValues, so two failures compare equal only if their
        // messages match too.
        return std::string("error: ") + e.what();
    }
    return member.GetValue(object).ToString();
}

TEST(TextSetterTest, EachFieldTypeConvertsAndFailsAsTheValuePathDoes)
{
    const TypeInfo& type = FieldsType();
    // No expected results are listed, because the Value path is the reference. The texts sit on
    // and just past the limits: for i8, "127" fits and "128" is one too many, "-128" fits and
    // "-129" does not. The long i32 texts have 18, 19 and 20 digits, all far outside its range.
    struct Row
    {
        const char* member;
        std::vector<std::string> texts;
    } rows[] = {
        {"text", {"", "plain", " spaced ", "a much longer text than fits in place"}},
        {"maybeText", {"", "x"}},
        {"flag", {"true", "FALSE", " True ", "yes", "1", "", "True", "false", "False", "tRUE", "true "}},
        {"i8", {"-128", "127", "128", "x", "-129", "-0"}},
        {"u8", {"0", "255", "256", "-1", "-0", "007"}},
        {"i16", {"-32768", "32767", "40000"}},
        {"u16", {"65535", "65536"}},
        {"i32",
         {"3", " -3 ", "+4", "2147483648", "1.5", "", "x", "99999999999999999999", "-", "--1", "-2147483648",
          "-2147483649", "0012", "1 2", "999999999999999999", "1000000000000000000"}},
        {"u32", {"4294967295", "4294967296", "-1"}},
        {"i64", {"-9223372036854775808", "9223372036854775808", "-999999999999999999", "1000000000000000000"}},
        {"u64", {"18446744073709551615", "18446744073709551616", "-0"}},
        {"f", {"0.5", "1e3", "-Infinity", "NaN", "1e39", "1e-50", "1.", ".5", "x"}},
        {"d", {"0.1", "1e308", "1e309", "abc"}},
        {"maybeInt", {"5", " 6 ", "x", "", "-7", "99999999999"}},
        {"maybeFlag", {"true", "no", "False"}},
        {"maybeDouble", {"2.25", "-"}},
    };
    for (const Row& row : rows) {
        const MemberInfo* member = type.FindMember(row.member);
        // Both checks end the test at once, because the code below dereferences the member and
        // calls its setter.
        ASSERT_NE(member, nullptr) << row.member;
        ASSERT_NE(FindTextSetter(*member), nullptr) << row.member;
        for (const std::string& text : row.texts)
            EXPECT_EQ(ThroughSetter(*member, text), ThroughValues(*member, text))
                << row.member << " from \"" << text << "\"";
    }
}

TEST(TextSetterTest, AFailedConversionWritesNothing)
{
    const TypeInfo& type = FieldsType();
    Value object = type.Create();
    const MemberInfo& member = *type.FindMember("i32");
    // A value other than the initial 0, so that a setter which cleared the field before failing
    // would be noticed.
    member.SetValue(object, Value(11));
    EXPECT_THROW(FindTextSetter(member)(member.FieldAddress(object), "eleven", *member.DeclaredType()),
                 Engine::Reflect::FormatError);
    EXPECT_EQ(member.GetValue(object).As<int>(), 11);
}

TEST(TextSetterTest, OtherMembersHaveNoSetterAndSayWhatTheyAre)
{
    const TypeInfo& type = FieldsType();
    // An enum, a list, a shared pointer, a const field and a computed property.
    for (const char* name : {"mode", "list", "child", "fixed", "twice"})
        EXPECT_EQ(FindTextSetter(*type.FindMember(name)), nullptr) << name;

    // Field type and whether it can read as null; nothing for read-only members and properties.
    EXPECT_TRUE(type.FindMember("list")->FieldType() == typeid(std::vector<int>));
    EXPECT_FALSE(type.FindMember("list")->FieldMayBeNull());
    EXPECT_FALSE(type.FindMember("text")->FieldMayBeNull());
    EXPECT_TRUE(type.FindMember("child")->FieldMayBeNull());
    EXPECT_TRUE(type.FindMember("maybeInt")->FieldMayBeNull());
    for (const char* name : {"fixed", "twice"}) {
        // The type void stands for "no writable field", matching the null address below.
        EXPECT_TRUE(type.FindMember(name)->FieldType() == typeid(void)) << name;
        EXPECT_EQ(type.FindMember(name)->FieldAddress(type.Create()), nullptr) << name;
    }

    // The address is the field itself; a wrong target fails as a write through the member would.
    Value object = type.Create();
    // The cast checks nothing, so its type must be exactly the one the field is declared with.
    auto* text = static_cast<std::string*>(type.FindMember("text")->FieldAddress(object));
    ASSERT_NE(text, nullptr);
    *text = "set in place";
    EXPECT_EQ(type.FindMember("text")->GetValue(object).As<std::string>(), "set in place");
    // An absent value and an int are not Fields objects. A wrong target throws, whereas a member
    // without a writable field gives a null address.
    EXPECT_THROW(type.FindMember("text")->FieldAddress(Value()), Engine::Reflect::MemberError);
    EXPECT_THROW(type.FindMember("text")->FieldAddress(Value(3)), Engine::Reflect::MemberError);
}

} // namespace
