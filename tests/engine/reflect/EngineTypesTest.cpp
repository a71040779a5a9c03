/*
 * Drives real scene objects and transforms through the reflection registry instead of their C++
 * interface. A value made from an engine pointer yields a type, the type yields members by name,
 * and those read or write the live object, so a dotted path can be walked one member at a time.
 * The second test destroys the object under such values and checks that they turn null and reject
 * member access.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Convert.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/Registry.h"
#include "tests/support/HeadlessTest.h"

namespace {

using namespace Engine;
using namespace Engine::Reflect;

class EngineTypesTest : public Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        RegisterTypes(Registry::Instance());
    }
    // Dereferences the lookup directly, so the name must be registered.
    const TypeInfo& Type(const char* name) { return *Registry::Instance().Find(name); }
};

TEST_F(EngineTypesTest, SceneObjectMembersWalkToTheTransform)
{
    SceneObject* box = SceneObject::Create("Box");
    Value target = Value::From(box);
    EXPECT_EQ(target.Type(), &Type("Engine.SceneObject"));
    EXPECT_EQ(Type("Engine.SceneObject").FindMember("name")->GetValue(target), Value("Box"));

    // "transform.position", one member at a time.
    Value transform = Type("Engine.SceneObject").FindMember("transform")->GetValue(target);
    EXPECT_EQ(transform.Type(), &Type("Engine.Transform"));
    const MemberInfo* position = transform.Type()->FindMember("position");
    ASSERT_NE(position, nullptr);
    // The member's declared type decides how the text is parsed, so the caller need not know that
    // position is a vector.
    position->SetValue(transform, Convert::FromText("1, 2, 3", *position->DeclaredType()));
    EXPECT_EQ(box->transform().position(), glm::vec3(1, 2, 3));

    // Members of a base class through a component.
    Type("Engine.Transform").FindMember("name")->SetValue(transform, Value("Renamed"));
    // Written through the transform and read from the scene object: the two share one name.
    EXPECT_EQ(box->name(), "Renamed");
    EXPECT_EQ(transform.As<Transform*>(), &box->transform());
    EXPECT_EQ(target.As<Ref<SceneObject>>().get(), box);
    // A scene object value does not turn into its transform by a cast; the "transform" member has
    // to be read.
    EXPECT_THROW(target.As<Transform*>(), InvalidCastError);

    SceneObject* parent = SceneObject::Create("Parent");
    Type("Engine.Transform").FindMember("parent")->SetValue(transform, Value::From(&parent->transform()));
    EXPECT_EQ(box->transform().parent(), &parent->transform());
    // Setting the parent through reflection also updates the other side, so the parent now counts
    // one child.
    EXPECT_EQ(Type("Engine.Transform").FindMember("childCount")->GetValue(Value::From(&parent->transform())), Value(1));
}

TEST_F(EngineTypesTest, DestroyedObjectsReadAsNullAndRefuseMemberAccess)
{
    SceneObject* box = SceneObject::Create("Box");
    Value target = Value::From(box);
    // A second value taken before the destruction, to show that copies notice it too.
    Value copy = target;
    Object::DestroyImmediate(box);

    // Null and absent differ: the value still holds a reference, but its object is gone.
    EXPECT_TRUE(copy.IsNull());
    EXPECT_FALSE(copy.IsAbsent());
    EXPECT_EQ(copy.AsEngineObject(), nullptr);
    EXPECT_EQ(copy.As<SceneObject*>(), nullptr);
    EXPECT_FALSE(copy.As<Ref<SceneObject>>());
    EXPECT_EQ(copy.ToString(), "null");
    EXPECT_THROW(Type("Engine.SceneObject").FindMember("name")->GetValue(copy), MemberError);
    EXPECT_THROW(Type("Engine.SceneObject").FindMember("tag")->SetValue(copy, Value("x")), MemberError);
}

} // namespace
