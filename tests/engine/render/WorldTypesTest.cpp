/*
 * Checks that components can be found by name in the reflection registry, related through IsA, and
 * read and written through their members. The fixture fills the shared Registry before the test,
 * which wraps a live component pointer in a Value, works on it through TypeInfo, and compares the
 * outcome with the component's own getters.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldTypes.h"
#include "tests/support/HeadlessTest.h"

using namespace Engine;
using namespace Engine::Reflect;

namespace {

class WorldTypesTest : public Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        RegisterTypes(Registry::Instance());
        RegisterWorldTypes(Registry::Instance());
        RegisterWorldTypes(Registry::Instance()); // twice is fine
    }
    // Dereferences the result of Find unchecked, so the name must be registered. The loop at the
    // end calls Find itself because it has to compare with nullptr.
    const TypeInfo& Type(const char* name) { return *Registry::Instance().Find(name); }
};

TEST_F(WorldTypesTest, ComponentsAreFoundByNameAndTheirPropertiesReadAndWrite)
{
    Camera* cam = SceneObject::Create("cam")->AddComponent<Camera>();
    Value v = Value::From(cam);
    // Compares addresses, so the Value must carry the very TypeInfo object that the registry holds
    // for this name.
    EXPECT_EQ(v.Type(), &Type("Engine.Camera"));
    EXPECT_TRUE(Type("Engine.Camera").IsA(Type("Engine.Behaviour")));
    Type("Engine.Camera").FindMember("fieldOfView")->SetValue(v, Value(40.0f));
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 40);
    Type("Engine.Camera").FindMember("enabled")->SetValue(v, Value(false));
    EXPECT_FALSE(cam->enabled());

    BoxCollider* box = cam->gameObject().AddComponent<BoxCollider>();
    Value b = Value::From(box);
    EXPECT_TRUE(Type("Engine.BoxCollider").IsA(Type("Engine.Collider")));
    Type("Engine.BoxCollider").FindMember("enabled")->SetValue(b, Value(false));
    EXPECT_FALSE(box->enabled());
    EXPECT_EQ(Type("Engine.BoxCollider").FindMember("size")->GetValue(b), Value(glm::vec3(1)));
    for (const char* name : {"Engine.Rigidbody", "Engine.Animator", "Engine.ParticleSystem", "Engine.MeshRenderer",
                             "Engine.SpriteRenderer", "Engine.SphereCollider", "Engine.GlitchEffect"})
        EXPECT_NE(Registry::Instance().Find(name), nullptr) << name;
}

} // namespace
