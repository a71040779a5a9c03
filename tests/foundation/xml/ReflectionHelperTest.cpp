/*
 * Exercises type lookup by name, conversion of loosely typed values, and reading and writing
 * members by dotted path, all on top of the reflection registry. ReflectionHelper and
 * ReflectionUtils offer similar calls but answer some of the same inputs differently, and the
 * tests record those differences. The fixture registers the test types first, since names and
 * members can only be found after that. Writing through a path also converts the value to the
 * member's type, so the conversion tests bear on the path test as well. Parsing of enumeration
 * names closes the set.
 */
#include "foundation/xml/ReflectionHelper.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "engine/reflect/ReflectError.h"
#include "foundation/collections/EnumUtils.h"
#include "foundation/core/StringUtils.h"
#include "foundation/xml/CsvHelper.h"
#include "foundation/xml/ReflectionUtils.h"
#include "tests/foundation/xml/XmlTestTypes.h"
#include "tests/support/HeadlessTest.h"

using Corvane::Xml::Utils::ReflectionHelper;
using Engine::Reflect::Registry;
using Engine::Reflect::TypeInfo;
using Engine::Reflect::Value;
using Game::Utils::ReflectionUtils;
using namespace XmlTestTypes;

namespace {

class ReflectionHelperTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        // This runs before each test, so Register is called several times in one process and has
        // to tolerate that.
        Register();
    }
    // T finds a type by its registered name and Of by its C++ type. Comparing a lookup with either
    // shows that the text led to the right entry.
    static const TypeInfo* T(const char* name) { return Registry::Instance().Find(name); }
    template <typename C> static const TypeInfo* Of() { return Registry::Instance().TypeOf<C>(); }
};

} // namespace

TEST_F(ReflectionHelperTest, TypesByName)
{
    EXPECT_EQ(ReflectionHelper::GetCustomType("int"), Of<int>());
    EXPECT_EQ(ReflectionHelper::GetCustomType("string"), Of<std::string>());
    EXPECT_EQ(ReflectionHelper::GetCustomType("XmlTest.Circle"), T("XmlTest.Circle"));
    EXPECT_EQ(ReflectionHelper::GetCustomType("Engine.Vector3"), Of<glm::vec3>());
    // Names are case-sensitive, so the lower-case spelling is unknown.
    EXPECT_EQ(ReflectionHelper::GetCustomType("xmltest.circle"), nullptr);
    EXPECT_EQ(ReflectionHelper::GetCustomType("No.Such"), nullptr);
    // Asked a second time on purpose: a repeated miss must give null just as the first one did.
    EXPECT_EQ(ReflectionHelper::GetCustomType("No.Such"), nullptr);
    // ReflectionUtils does not know the short name "int", although it finds registered full names
    // like the one below.
    EXPECT_EQ(ReflectionUtils::GetCustomType("int"), nullptr);
    EXPECT_EQ(ReflectionUtils::GetCustomType("XmlTest.Circle"), T("XmlTest.Circle"));

    auto types = Corvane::Xml::Utils::CsvHelper::GetTypes("int, XmlTest.Note,missing");
    ASSERT_EQ(types.size(), 3u);
    EXPECT_EQ(types[0], Of<int>());
    EXPECT_EQ(types[1], T("XmlTest.Note"));
    // An unknown name keeps its place as a null entry, so the result still lines up with the names
    // in the text.
    EXPECT_EQ(types[2], nullptr);
}

TEST_F(ReflectionHelperTest, ConvertToTypeRows)
{
    // Builds a list with no element type whose items may still be strings, so converting it to a
    // typed list must convert each item.
    auto list = [](std::vector<Value> items) {
        auto l = std::make_shared<Engine::Reflect::ListValue>();
        l->items = std::move(items);
        return Value(l);
    };
    // A null becomes 0 for int but stays null for a string or an optional. A fraction is cut, 2.5
    // to 2. Vector text is forgiving: "1,2" fills the third component with 0, extra components are
    // dropped, and unreadable text gives the zero vector. An unknown enumeration name gives
    // Stage::Locked. A list can be made from a list, from comma-separated text, or from a single
    // value.
    struct Row
    {
        const TypeInfo* type;
        Value in;
        Value out;
    } rows[] = {
        {Of<int>(), Value("12"), Value(12)},
        {Of<int>(), Value(" -7 "), Value(-7)},
        {Of<int>(), Value(), Value(0)},
        {Of<int>(), Value(2.5), Value(2)},
        {Of<int>(), Value(true), Value(1)},
        {Of<std::int64_t>(), Value("99999999999"), Value(std::int64_t{99999999999})},
        {Of<float>(), Value("1.5"), Value(1.5f)},
        {Of<double>(), Value(3), Value(3.0)},
        {Of<bool>(), Value("TRUE"), Value(true)},
        {Of<bool>(), Value(0), Value(false)},
        {Of<std::string>(), Value(5), Value("5")},
        {Of<std::string>(), Value(true), Value("True")},
        {Of<std::string>(), Value(), Value()},
        {Of<std::optional<int>>(), Value("4"), Value(4)},
        {Of<std::optional<int>>(), Value(), Value()},
        {Of<glm::vec3>(), Value("1, 2, 3"), Value(glm::vec3(1, 2, 3))},
        {Of<glm::vec3>(), Value("1,2"), Value(glm::vec3(1, 2, 0))},
        {Of<glm::vec3>(), Value("x"), Value(glm::vec3(0))},
        {Of<glm::vec2>(), Value("4,5,6"), Value(glm::vec2(4, 5))},
        {Of<Stage>(), Value("Completed"), Value::From(Stage::Completed)},
        {Of<Stage>(), Value("Nope"), Value::From(Stage::Locked)},
        {Of<const TypeInfo*>(), Value("int"), Value(Of<int>())},
        {Of<std::vector<int>>(), list({Value("1"), Value("2")}), Value::From(std::vector<int>{1, 2})},
        {Of<std::vector<int>>(), Value("12"), Value::From(std::vector<int>{12})},
        {Of<std::vector<int>>(), Value("1, 2"), Value::From(std::vector<int>{1, 2})},
        {Of<std::vector<std::string>>(), Value(""), Value::From(std::vector<std::string>{})},
        {Of<std::map<std::string, int>>(), Value::From(std::map<std::string, std::string>{{"a", "1"}}),
         Value::From(std::map<std::string, int>{{"a", 1}})},
    };
    for (const Row& r : rows) {
        // Stops the test here if a type is not registered, because the message below dereferences
        // it.
        ASSERT_NE(r.type, nullptr);
        Value got = ReflectionHelper::ConvertToType(r.type, r.in);
        EXPECT_EQ(got, r.out) << r.type->FullName() << " from " << r.in.ToString() << " got " << got.ToString();
    }
    EXPECT_THROW(ReflectionHelper::ConvertToType(Of<int>(), Value("x")), Engine::Reflect::FormatError);
    // 300 is a readable number but exceeds 255, so it is reported as an overflow and not as a
    // format error.
    EXPECT_THROW(ReflectionHelper::ConvertToType(Of<std::uint8_t>(), Value("300")), Engine::Reflect::OverflowError);
    // A double too large for a float is out of range, not infinity.
    EXPECT_THROW(ReflectionHelper::ConvertToType(Of<float>(), Value(1e300)), Engine::Reflect::OverflowError);
    EXPECT_THROW(ReflectionUtils::ConvertToType(Of<float>(), Value(-1e39)), Engine::Reflect::OverflowError);
    EXPECT_FLOAT_EQ(ReflectionHelper::ConvertTo<float>(Value("0.25")), 0.25f);
    EXPECT_EQ(ReflectionHelper::GetDefaultValue(Of<std::string>()), Value());
    EXPECT_EQ(ReflectionHelper::GetDefaultValue(Of<int>()), Value(0));
}

TEST_F(ReflectionHelperTest, GameConversionsReadEnumNamesAndLogFailures)
{
    EXPECT_EQ(ReflectionUtils::ConvertToType(Of<Stage>(), Value("Activated")), Value::From(Stage::Activated));
    // The wrong case throws here, whereas ReflectionHelper turned an unknown name into
    // Stage::Locked. Vector text differs as well: the next line gives the zero vector for input
    // that ReflectionHelper reads as (1, 2, 3).
    EXPECT_THROW(ReflectionUtils::ConvertToType(Of<Stage>(), Value("activated")), std::invalid_argument);
    EXPECT_EQ(ReflectionUtils::ConvertToType(Of<glm::vec3>(), Value("1,2,3")), Value(glm::vec3(0)));
    EXPECT_EQ(ReflectionUtils::ConvertToType(Of<int>(), Value("8")), Value(8));
    EXPECT_EQ(ReflectionUtils::ConvertToType(Of<std::vector<int>>(), Value("3,4")),
              Value::From(std::vector<int>{3, 4}));
    // One unreadable item costs the whole list: the result is null, not the items read so far, and
    // the log names the text and the target type.
    EXPECT_EQ(ReflectionUtils::ConvertToType(Of<std::vector<int>>(), Value("3,x")), Value());
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "Error converting value 3,x to List<int>:"));
}

TEST_F(ReflectionHelperTest, PathsReadAndWriteMembers)
{
    auto holder = std::make_shared<Holder>();
    holder->inner = std::make_shared<Inner>();
    holder->inner->value = 5;
    // The Value shares ownership of the holder and does not copy it, so writes through obj can be
    // checked on holder directly.
    Value obj = Value::From(holder);

    EXPECT_EQ(ReflectionHelper::GetProperty(obj, "inner.value"), Value(5));
    EXPECT_EQ(ReflectionHelper::GetProperty(obj, "Count"), Value(0));
    // Reading "hidden" gives null, yet SetProperty below can write it, so the two directions do
    // not cover the same members.
    EXPECT_EQ(ReflectionHelper::GetProperty(obj, "hidden"), Value());
    // inner.next is null, and a path that runs through it reads as null instead of failing.
    EXPECT_EQ(ReflectionHelper::GetProperty(obj, "inner.next.value"), Value());
    EXPECT_EQ(ReflectionHelper::GetParameterValue(obj, "inner.value"), Value(5));
    EXPECT_EQ(ReflectionHelper::GetParameterValue(obj, "inner.next.value"), Value());
    EXPECT_EQ(ReflectionHelper::GetParameterValue(obj, "missing.value"), Value());

    // The text is converted to the member's own type before it is stored. The same holds for the
    // double 3.0 written to Count below and for the name given to stage.
    ReflectionHelper::SetProperty(obj, "hidden", Value("17"));
    EXPECT_EQ(holder->hidden, 17);
    ReflectionHelper::SetProperty(obj, "inner.value", Value("-2"));
    EXPECT_EQ(holder->inner->value, -2);
    ReflectionHelper::SetProperty(obj, "Count", Value(3.0));
    EXPECT_EQ(holder->count, 3);
    ReflectionHelper::SetProperty(obj, "speed", Value("0.5"));
    EXPECT_FLOAT_EQ(holder->speed, 0.5f);
    ReflectionHelper::SetProperty(obj, "stage", Value("Completed"));
    EXPECT_EQ(holder->stage, Stage::Completed);
    // A name that does not exist and a path through a null member are both skipped without an
    // error. Writing a member that exists but is read-only throws instead.
    ReflectionHelper::SetProperty(obj, "misspelt", Value(1));
    ReflectionHelper::SetProperty(obj, "inner.next.value", Value(1));
    EXPECT_THROW(ReflectionHelper::SetProperty(obj, "ReadOnly", Value(1)), Engine::Reflect::MemberError);

    auto info = ReflectionHelper::GetObjectMemberInfo(obj, "inner.value", Engine::Reflect::MemberFilter::All);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->MemberInfo->Name(), "value");
    EXPECT_EQ(ReflectionHelper::GetPropertyType(obj, "speed"), Of<float>());
    auto names = ReflectionHelper::GetPropertiesNames(obj);
    // Capitals sort before small letters, and "hidden" is left out.
    EXPECT_EQ(names, (std::vector<std::string>{"Count", "ReadOnly", "inner", "speed", "stage"}));
    // The base type comes first and the derived one second; swapped, as below, the answer is
    // false.
    EXPECT_TRUE(ReflectionHelper::IsSubclassOfRawGeneric(T("XmlTest.Shape"), T("XmlTest.Circle")));
    EXPECT_FALSE(ReflectionHelper::IsSubclassOfRawGeneric(T("XmlTest.Circle"), T("XmlTest.Shape")));
}

TEST_F(ReflectionHelperTest, EnumerationNames)
{
    using Game::Utils::Collections::EnumUtils;
    // Case is ignored unless the second argument is false. Unknown names throw either way.
    EXPECT_EQ(EnumUtils::Parse<Stage>("completed"), Stage::Completed);
    EXPECT_EQ(EnumUtils::Parse<Stage>("Completed", false), Stage::Completed);
    EXPECT_THROW(EnumUtils::Parse<Stage>("completed", false), std::invalid_argument);
    EXPECT_THROW(EnumUtils::Parse<Stage>("Gone"), std::invalid_argument);
    EXPECT_THROW(EnumUtils::Parse<Stage>(""), std::invalid_argument);

    using Game::Utils::StringUtils;
    EXPECT_EQ(StringUtils::TryParseEnum("Activated", Stage::Locked), Stage::Activated);
    // Unlike Parse, this call is case-sensitive and does not throw; a name it cannot match gives
    // the fallback passed in.
    EXPECT_EQ(StringUtils::TryParseEnum("activated", Stage::Locked), Stage::Locked);
    // Digits are read as the numeric value, and 2 is Stage::Completed.
    EXPECT_EQ(StringUtils::TryParseEnum("2", Stage::Locked), Stage::Completed);
    // The fallback here is not Stage::Locked, which shows that the caller's value comes back and
    // not a fixed default.
    EXPECT_EQ(StringUtils::TryParseEnum("Nope", Stage::Activated), Stage::Activated);
}
