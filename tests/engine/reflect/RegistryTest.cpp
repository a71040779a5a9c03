/*
 * Exercises the type registry from lookup to object creation, using the small Test types and some
 * engine types. Lookups return pointers to shared type objects, so the tests compare types by
 * address. From a type they go to its members and annotations, read and write objects held in
 * values, and create new ones. Most tests share the process-wide registry; the one on registration
 * rules builds registries of its own, because it adds names that would disturb the others.
 */
#include <gtest/gtest.h>

#include "engine/reflect/Convert.h"
#include "tests/engine/reflect/ReflectTestTypes.h"

namespace ReflectTest {
namespace {

class RegistryTest : public ::testing::Test
{
protected:
    void SetUp() override { RegisterTestTypes(Registry::Instance()); }
    Registry& registry() { return Registry::Instance(); }
};

// Reduces members to their names and keeps their order, so one comparison covers both content and
// order.
std::vector<std::string> Names(const std::vector<const MemberInfo*>& members)
{
    std::vector<std::string> out;
    for (const MemberInfo* m : members)
        out.push_back(m->Name());
    return out;
}

TEST_F(RegistryTest, FindsTypesByFullNameAliasAndCppTypeInExactCase)
{
    struct Row
    {
        const char* name;
        TypeKind kind;
        const char* fullName;
    };
    // The last column differs from the first where the looked-up name is an alias: "decimal" leads
    // to the type named "double".
    const Row rows[] = {
        {"int", TypeKind::Int32, "int"},
        {"uint", TypeKind::UInt32, "uint"},
        {"long", TypeKind::Int64, "long"},
        {"ulong", TypeKind::UInt64, "ulong"},
        {"short", TypeKind::Int16, "short"},
        {"ushort", TypeKind::UInt16, "ushort"},
        {"byte", TypeKind::UInt8, "byte"},
        {"sbyte", TypeKind::Int8, "sbyte"},
        {"float", TypeKind::Float, "float"},
        {"double", TypeKind::Double, "double"},
        {"decimal", TypeKind::Double, "double"},
        {"bool", TypeKind::Bool, "bool"},
        {"string", TypeKind::String, "string"},
        {"object", TypeKind::Any, "object"},
        {"Engine.Vector3", TypeKind::Vector3, "Engine.Vector3"},
        {"Engine.Quaternion", TypeKind::Quaternion, "Engine.Quaternion"},
        {"Engine.Color", TypeKind::Color, "Engine.Color"},
        {"Engine.Transform", TypeKind::Class, "Engine.Transform"},
        {"Engine.SceneObject", TypeKind::Class, "Engine.SceneObject"},
        {"Test.Block", TypeKind::Class, "Test.Block"},
        {"Test.INamed", TypeKind::Interface, "Test.INamed"},
        {"Test.Shape", TypeKind::Enum, "Test.Shape"},
        {"Test.Size", TypeKind::Struct, "Test.Size"},
    };
    for (const Row& row : rows) {
        const TypeInfo* t = registry().Find(row.name);
        // Stops the test here, because the next checks dereference the pointer.
        ASSERT_NE(t, nullptr) << row.name;
        EXPECT_EQ(t->Kind(), row.kind) << row.name;
        EXPECT_EQ(t->FullName(), row.fullName) << row.name;
    }
    // Case must match, and a class needs its namespace: "Block" alone is unknown in this registry.
    for (const char* unknown : {"Int", "INT", "test.block", "Block", "No.Such", ""})
        EXPECT_EQ(registry().Find(unknown), nullptr) << unknown;

    EXPECT_EQ(registry().Find(typeid(int)), registry().Find("int"));
    // The 64-bit C++ type is found under the name "long".
    EXPECT_EQ(registry().Find(typeid(long long)), registry().Find("long"));
    EXPECT_EQ(registry().TypeOf<Block>(), registry().Find("Test.Block"));
    EXPECT_EQ(registry().Find("Test.Block")->Name(), "Block");
    EXPECT_EQ(registry().Find("Test.Block")->Namespace(), "Test");
}

TEST_F(RegistryTest, GenericInstancesAreMadeOnceByElementTypeAndName)
{
    // List types are made on request. The name, the C++ vector type and this call must all lead to
    // the same object, which is what lets types be compared by address.
    const TypeInfo& listOfInt = registry().ListOf(TypeNamed("int"));
    EXPECT_EQ(listOfInt.FullName(), "List<int>");
    EXPECT_EQ(listOfInt.ItemType(), registry().Find("int"));
    EXPECT_EQ(registry().Find("List<int>"), &listOfInt);
    EXPECT_EQ(registry().TypeOf<std::vector<int>>(), &listOfInt);

    // The blank after the comma is accepted on lookup but does not appear in the full name.
    const TypeInfo* dict = registry().Find("Dictionary<string, List<Test.Block>>");
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(dict->FullName(), "Dictionary<string,List<Test.Block>>");
    EXPECT_EQ(dict->KeyType(), registry().Find("string"));
    EXPECT_EQ(dict->ValueType(), &registry().ListOf(TypeNamed("Test.Block")));
    EXPECT_EQ(dict->Namespace(), "");
    using BlocksByName = std::map<std::string, std::vector<Block>>;
    // A C++ map of vectors resolves to the same type object as the name parsed above.
    EXPECT_EQ(registry().TypeOf<BlocksByName>(), dict);

    const TypeInfo* nullableInt = registry().TypeOf<std::optional<int>>();
    ASSERT_NE(nullableInt, nullptr);
    EXPECT_EQ(nullableInt->FullName(), "Nullable<int>");
    EXPECT_EQ(nullableInt->UnderlyingType(), registry().Find("int"));
    // Text and lists can already be absent: their optional form is the type itself.
    EXPECT_EQ(registry().TypeOf<std::optional<std::vector<std::string>>>(), registry().Find("List<string>"));

    // Unknown arguments, a wrong number of them and unbalanced brackets all give null instead of
    // an exception.
    for (const char* bad : {"List<NoSuch>", "List<int", "List<>", "List<int,int>", "Dictionary<int>", "Foo<int>",
                            "List<<int>>", "List<int>>", "<int>"})
        EXPECT_EQ(registry().Find(bad), nullptr) << bad;
    // Balanced brackets nested 100,000 deep, about 600,000 characters. The lookup must give up and
    // return null, not recurse until the stack runs out.
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "List<";
    deep += "int" + std::string(100000, '>');
    EXPECT_EQ(registry().Find(deep), nullptr);

    // A list value made by its type refers back to that type.
    EXPECT_EQ(std::get<std::shared_ptr<ListValue>>(listOfInt.Create().storage())->type, &listOfInt);
    EXPECT_TRUE(dict->Create().AsDictionary() != nullptr);
    // A new nullable starts absent, not as the zero of its underlying type.
    EXPECT_TRUE(nullableInt->Create().IsAbsent());
}

TEST_F(RegistryTest, IsAFollowsBasesAndInterfaces)
{
    const TypeInfo& block = TypeNamed("Test.Block");
    const TypeInfo& piece = TypeNamed("Test.Piece");
    const TypeInfo& named = TypeNamed("Test.INamed");
    EXPECT_EQ(block.Base(), &piece);
    ASSERT_EQ(block.Interfaces().size(), 1u);
    EXPECT_EQ(block.Interfaces()[0], &named);
    EXPECT_TRUE(block.IsA(block));
    EXPECT_TRUE(block.IsA(piece));
    EXPECT_TRUE(block.IsA(named));
    // The root type matches although Block does not declare it.
    EXPECT_TRUE(block.IsA(TypeNamed("object")));
    EXPECT_FALSE(piece.IsA(block));
    // Interfaces are inherited downwards only: Block adds INamed, so its base does not gain it.
    EXPECT_FALSE(piece.IsA(named));
    EXPECT_TRUE(TypeNamed("Engine.Transform").IsA(TypeNamed("Engine.Component")));
    EXPECT_TRUE(TypeNamed("Engine.Transform").IsA(TypeNamed("Engine.Object")));
    EXPECT_FALSE(TypeNamed("Engine.Transform").IsA(TypeNamed("Engine.Behaviour")));
    EXPECT_TRUE(named.IsAbstract());
    EXPECT_FALSE(block.IsAbstract());
}

TEST_F(RegistryTest, MembersKeepDeclarationOrderOwnBeforeInherited)
{
    const TypeInfo& block = TypeNamed("Test.Block");
    // Nine names in the order Block binds them, fields and properties mixed, with private and
    // static ones included.
    EXPECT_EQ(Names(block.Members()), (std::vector<std::string>{"weight", "sizes", "tags", "shape", "next", "Volume",
                                                                "Name", "secret", "created"}));
    // Inherited members follow the class's own, so "id" and "label" come last.
    EXPECT_EQ(Names(block.AllMembers()), (std::vector<std::string>{"weight", "sizes", "tags", "shape", "next", "Volume",
                                                                   "Name", "secret", "created", "id", "label"}));
    // The filter removes "secret" as private, "created" as static, and "Volume" and "Name" as
    // properties.
    EXPECT_EQ(Names(block.AllMembers(MemberFilter::Public | MemberFilter::Instance | MemberFilter::Fields)),
              (std::vector<std::string>{"weight", "sizes", "tags", "shape", "next", "id", "label"}));
    EXPECT_EQ(Names(block.AllMembers(MemberFilter::Public | MemberFilter::Instance | MemberFilter::Properties)),
              (std::vector<std::string>{"Volume", "Name"}));

    // Without a filter, private members are found as well; the public filter below hides the same
    // one.
    const MemberInfo* secret = block.FindMember("secret");
    ASSERT_NE(secret, nullptr);
    EXPECT_EQ(secret->GetVisibility(), Visibility::Private);
    EXPECT_EQ(block.FindMember("secret", MemberFilter::PublicInstance), nullptr);
    // The C++ getter Secret() was not bound, and names are matched by exact case, so this finds
    // nothing.
    EXPECT_EQ(block.FindMember("Secret"), nullptr);
    EXPECT_EQ(block.FindMember("created", MemberFilter::PublicInstance), nullptr);
    ASSERT_NE(block.FindMember("label"), nullptr);
    // Found through Block, yet the member still reports the class that declared it.
    EXPECT_EQ(&block.FindMember("label")->DeclaringType(), &TypeNamed("Test.Piece"));

    EXPECT_EQ(block.FindMember("sizes")->DeclaredType(), registry().Find("List<int>"));
    // The field is an optional vector, but its declared type is the plain list, because a list can
    // already be absent.
    EXPECT_EQ(block.FindMember("tags")->DeclaredType(), registry().Find("List<string>"));
    EXPECT_EQ(block.FindMember("shape")->DeclaredType(), registry().Find("Test.Shape"));
    // A shared pointer field is declared with the type of the object it points to.
    EXPECT_EQ(block.FindMember("next")->DeclaredType(), &block);
    EXPECT_EQ(block.FindMember("Name")->DeclaredType(), registry().Find("string"));
    EXPECT_TRUE(block.FindMember("Volume")->IsProperty());
    EXPECT_TRUE(block.FindMember("weight")->IsField());
    EXPECT_TRUE(block.FindMember("created")->IsStatic());
}

TEST_F(RegistryTest, AnnotationsAreTypedAndOrdered)
{
    const TypeInfo& block = TypeNamed("Test.Block");
    ASSERT_NE(block.Annotations().Find<ElementName>(), nullptr);
    // Annotations on the class itself are kept apart from those on its members, which use the same
    // annotation type.
    EXPECT_EQ(block.Annotations().Find<ElementName>()->name, "block");

    const AnnotationSet& sizes = block.FindMember("sizes")->Annotations();
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes.Find<ElementName>()->name, "sizes"); // the first of the family
    // A search for the derived kind passes over the plain ElementName that stands first.
    ASSERT_NE(sizes.Find<ItemName>(), nullptr);
    EXPECT_EQ(sizes.Find<ItemName>()->name, "size");
    // The derived annotation counts as a member of the family, so both are returned.
    EXPECT_EQ(sizes.FindAll<ElementName>().size(), 2u);
    EXPECT_EQ(sizes.Find<SettingKey>(), nullptr);
    EXPECT_TRUE(block.FindMember("weight")->Annotations().empty());

    const MemberInfo* timeout = TypeNamed("Test.Settings").FindMember("Timeout");
    ASSERT_NE(timeout, nullptr);
    const SettingKey* key = timeout->Annotations().Find<SettingKey>();
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->key, "http.timeout");
    // What a settings reader does: convert the default text and write the static property.
    timeout->SetValue(Value(), Convert::FromText(key->defaultValue, *timeout->DeclaredType()));
    EXPECT_EQ(Settings::timeout, 10000);
    // A static member needs no object, so an absent value is passed as the target.
    EXPECT_EQ(timeout->GetValue(Value()), Value(10000));
}

TEST_F(RegistryTest, MembersReadAndWriteThroughValuesWhateverTheirVisibility)
{
    const TypeInfo& block = TypeNamed("Test.Block");
    Value created = block.Create();
    // Shares ownership of the object inside the value, so writes made through members show up
    // here.
    auto b = created.As<std::shared_ptr<Block>>();
    ASSERT_NE(b, nullptr);

    block.FindMember("label")->SetValue(created, Value("red"));
    block.FindMember("weight")->SetValue(created, Value(2)); // an int reads as float
    block.FindMember("Volume")->SetValue(created, Value(12));
    // Visibility affects lookup filters, not access: once found, a private field can be written.
    block.FindMember("secret")->SetValue(created, Value(99));
    block.FindMember("shape")->SetValue(created, Convert::FromText("Cone", TypeNamed("Test.Shape")));
    EXPECT_EQ(b->label, "red");
    EXPECT_EQ(b->weight, 2.0f);
    EXPECT_EQ(b->Volume(), 12);
    EXPECT_EQ(b->Secret(), 99);
    EXPECT_EQ(b->shape, Shape::Cone);
    // Computed by the getter from the label just written, which shows that the property runs code
    // and does not store a copy.
    EXPECT_EQ(block.FindMember("Name")->GetValue(created), Value("block:red"));
    EXPECT_EQ(block.FindMember("shape")->GetValue(created).ToString(), "Cone");

    // A member of the base reached through a value held as the interface.
    Value asNamed = Value::From(std::static_pointer_cast<INamed>(b));
    // INamed is Block's second base, so its pointer has a different address from the Piece part.
    // The access must adjust the pointer before it reaches "id", or it would read other memory.
    EXPECT_EQ(block.FindMember("id")->GetValue(asNamed), Value(0));
    block.FindMember("id")->SetValue(asNamed, Value(5));
    EXPECT_EQ(b->id, 5);

    // The counter belongs to the whole process, so it is set to a known number first.
    Block::created = 0;
    block.FindMember("created")->SetValue(Value(), Value(3));
    EXPECT_EQ(Block::created, 3);
    EXPECT_EQ(block.FindMember("created")->GetValue(Value()), Value(3));
}

TEST_F(RegistryTest, MemberAccessErrorsLeaveTheObjectAsItWas)
{
    const TypeInfo& block = TypeNamed("Test.Block");
    auto b = std::make_shared<Block>();
    b->id = 4;
    Value target = Value::From(b);

    EXPECT_THROW(block.FindMember("Name")->SetValue(target, Value("x")), MemberError);
    EXPECT_FALSE(block.FindMember("Name")->CanWrite());
    // A member write does not parse text, though the converter would turn "12" into 12. Callers
    // with text convert it first.
    EXPECT_THROW(block.FindMember("id")->SetValue(target, Value("12")), InvalidCastError);
    // 1 shifted left by 40 is 1,099,511,627,776, far above the largest int.
    EXPECT_THROW(block.FindMember("id")->SetValue(target, Value(std::int64_t{1} << 40)), OverflowError);
    // Still 4 after both failed writes: the value is checked before the field is touched.
    EXPECT_EQ(b->id, 4);

    // Three targets with no usable object: an absent value, a number and a null pointer.
    EXPECT_THROW(block.FindMember("id")->GetValue(Value()), MemberError);
    EXPECT_THROW(block.FindMember("id")->GetValue(Value(3)), MemberError);
    EXPECT_THROW(block.FindMember("id")->GetValue(Value::From(std::shared_ptr<Block>())), MemberError);
    // A Piece is not a Block: Block's own members do not apply to it.
    EXPECT_THROW(block.FindMember("weight")->GetValue(Value::From(std::make_shared<Piece>())), MemberError);
}

TEST_F(RegistryTest, ListMembersTakeItemsInPlace)
{
    const TypeInfo& block = TypeNamed("Test.Block");
    auto b = std::make_shared<Block>();
    Value target = Value::From(b);

    // Appends to the vector inside the object, so earlier items stay: 3, then 3 and 4.
    block.FindMember("sizes")->AddItem(target, Value(3));
    block.FindMember("sizes")->AddItem(target, Convert::FromText("4", TypeNamed("int")));
    EXPECT_EQ(b->sizes, (std::vector<int>{3, 4}));

    EXPECT_TRUE(block.FindMember("tags")->GetValue(target).IsAbsent());
    // The optional was empty, so adding an item has to create the list first.
    block.FindMember("tags")->AddItem(target, Value("a"));
    ASSERT_TRUE(b->tags.has_value());
    EXPECT_EQ(*b->tags, (std::vector<std::string>{"a"}));

    // A whole list written at once, and an empty list distinct from an absent one.
    block.FindMember("tags")->SetValue(target, block.FindMember("tags")->DeclaredType()->Create());
    // Writing a new empty list leaves the optional set, with no items in it.
    ASSERT_TRUE(b->tags.has_value());
    EXPECT_TRUE(b->tags->empty());
    // Writing an absent value clears the optional itself.
    block.FindMember("tags")->SetValue(target, Value());
    EXPECT_FALSE(b->tags.has_value());

    EXPECT_THROW(block.FindMember("label")->AddItem(target, Value("x")), MemberError);
}

TEST_F(RegistryTest, CreateAndCreateWithParams)
{
    Value block = TypeNamed("Test.Block").Create();
    ASSERT_NE(block.AsObject(), nullptr);
    EXPECT_EQ(block.Type(), &TypeNamed("Test.Block"));
    // The constructor ran, so the field has its initial 1.5 and not zero.
    EXPECT_EQ(block.As<std::shared_ptr<Block>>()->weight, 1.5f);
    // The first object is still held by its value, so a different address proves a second object.
    EXPECT_NE(TypeNamed("Test.Block").Create().As<Block*>(), block.As<Block*>()); // a new one each time

    auto first = std::make_shared<Block>();
    first->label = "one";
    // The absent value given for "b" arrives as a null pointer, and its key is kept.
    Value step = TypeNamed("Test.Step").CreateWithParams(ValueMap{{"a", Value::From(first)}, {"b", Value()}});
    auto s = step.As<std::shared_ptr<Step>>();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->params.size(), 2u);
    // The cast moves the pointer to the INamed part, the address that the parameter map stores.
    EXPECT_EQ(s->params.at("a").get(), static_cast<INamed*>(first.get())); // shared, not copied
    EXPECT_EQ(s->params.at("a")->GetName(), "block:one");
    EXPECT_EQ(s->params.at("b"), nullptr);

    EXPECT_FALSE(TypeNamed("Test.Step").CanCreate());
    EXPECT_THROW(TypeNamed("Test.Step").Create(), CreateError);
    // The parameter type expects an INamed, and the number 1 cannot become one.
    EXPECT_THROW(TypeNamed("Test.Step").CreateWithParams(ValueMap{{"a", Value(1)}}), InvalidCastError);
    // Block declares no parameter constructor, so even an empty map is refused.
    EXPECT_THROW(TypeNamed("Test.Block").CreateWithParams(ValueMap{}), CreateError);
    EXPECT_THROW(TypeNamed("Test.INamed").Create(), CreateError);
    EXPECT_THROW(TypeNamed("Engine.Transform").Create(), CreateError);

    // Creating differs from the default value: a created string is empty text, while the default
    // string is absent.
    EXPECT_EQ(TypeNamed("int").Create(), Value(0));
    EXPECT_EQ(TypeNamed("string").Create(), Value(""));
    EXPECT_EQ(TypeNamed("Test.Shape").Create().ToString(), "Cube");
}

TEST_F(RegistryTest, DefaultValuesAreZeroForValueKindsAndAbsentOtherwise)
{
    // The expected default has four zero components, unlike the identity rotation, whose w is 1.
    glm::quat zeroQuat;
    zeroQuat.x = zeroQuat.y = zeroQuat.z = zeroQuat.w = 0.0f;
    const std::pair<const char*, Value> rows[] = {
        {"bool", Value(false)},
        {"int", Value(0)},
        {"byte", Value(std::uint8_t{0})},
        {"long", Value(std::int64_t{0})},
        {"float", Value(0.0f)},
        {"double", Value(0.0)},
        {"Engine.Vector3", Value(glm::vec3(0.0f))},
        {"Engine.Quaternion", Value(zeroQuat)},
        {"Engine.Color", Value(Engine::Color(0, 0, 0, 0))},
        {"Test.Shape", Value(EnumValue{&TypeNamed("Test.Shape"), 0})},
        {"string", Value()},
        {"Test.Block", Value()},
        {"Test.INamed", Value()},
        {"List<int>", Value()},
        {"Nullable<int>", Value()},
        {"Engine.Type", Value()},
    };
    for (const auto& [name, expected] : rows)
        EXPECT_EQ(TypeNamed(name).DefaultValue(), expected) << name;

    // A struct's default is a constructed object, so its initial values hold and h is 2, not 0.
    Value size = TypeNamed("Test.Size").DefaultValue();
    ASSERT_NE(size.AsObject(), nullptr);
    EXPECT_EQ(size.As<Size>().h, 2);
}

TEST(RegistryRegistration, RepeatedRegistrationIsHarmlessAndConflictsAreRefused)
{
    // A separate registry, because the alias "Block" added below would break the lookup test if it
    // reached the shared one.
    Registry local;
    RegisterTestTypes(local);
    std::size_t count = local.Types().size();
    RegisterTestTypes(local);
    EXPECT_EQ(local.Types().size(), count);
    // Had binding run twice on the same type, the nine members would be listed as eighteen.
    EXPECT_EQ(local.Find("Test.Block")->Members().size(), 9u); // Bind ran once

    // One C++ type cannot have two registered names, and the next check refuses two types under
    // one name. A further name has to be added as an alias.
    EXPECT_THROW(local.Register<Block>("Test.OtherName"), std::logic_error);
    EXPECT_THROW(local.Register<Size>("Test.Block"), std::logic_error);
    // An alias may not take a name that already leads to another type.
    EXPECT_THROW(local.AddAlias("int", *local.Find("string")), std::logic_error);
    local.AddAlias("Block", *local.Find("Test.Block"));
    EXPECT_EQ(local.Find("Block"), local.Find("Test.Block"));
    EXPECT_EQ(local.Find("Test.Block")->Aliases(), std::vector<std::string>{"Block"});

    // A base must be registered before the classes that name it.
    Registry empty;
    EXPECT_THROW(empty.Register<Block>("Test.Block"), std::logic_error);
}

} // namespace
} // namespace ReflectTest
