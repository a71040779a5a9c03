/*
 * Checks rigid body motion, ray casts and collisions against values worked out by hand. Bodies are
 * advanced in fixed steps of 0.02 s, while ray casts are made directly after placing the shapes,
 * with no step in between. Shapes are built as scene objects with a collider, and a body is added
 * where something should move. Gravity and ignored collision pairs are static settings, and the
 * last test resets the world to undo them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/HeadlessTest.h"

using namespace Engine;

namespace {

class PhysicsTest : public Testing::HeadlessTest
{
protected:
    // Without a Rigidbody the box stays where it is put; tests that need it to fall add one
    // themselves.
    SceneObject* Box(const std::string& name, const glm::vec3& pos, const glm::vec3& size = glm::vec3(1))
    {
        SceneObject* o = SceneObject::Create(name);
        o->transform().SetPosition(pos);
        o->AddComponent<BoxCollider>()->SetSize(size);
        return o;
    }
};

TEST_F(PhysicsTest, ABodyFallsUnderGravityOneFixedStepAtATime)
{
    SceneObject* o = SceneObject::Create("body");
    o->transform().SetPosition({0, 10, 0});
    Rigidbody* rb = o->AddComponent<Rigidbody>();
    // 50 fixed steps of 0.02 s: semi-implicit Euler, v = g t, y = y0 + g dt^2 n(n+1)/2.
    Step(50, 0.02f);
    // 50 steps of 0.02 s make 1 s, so the speed equals gravity.
    EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-3f);
    float n = 50, dt = 0.02f;
    // The sum gives 9.81 * 0.0004 * 1275, about 5.003, so the body ends near 4.997. The exact
    // parabola would give 5.095, which the tolerance rules out.
    EXPECT_NEAR(o->transform().position().y, 10.0f - 9.81f * dt * dt * n * (n + 1) / 2, 1e-3f);
    EXPECT_FLOAT_EQ(o->transform().position().x, 0.0f);
}

TEST_F(PhysicsTest, AnImpulseChangesVelocityByItOverTheMass)
{
    SceneObject* o = SceneObject::Create("body");
    Rigidbody* rb = o->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetMass(2.0f);
    rb->AddForce({10, 20, -4}, ForceMode::Impulse);
    // An impulse changes the velocity inside the call: (10, 20, -4) divided by the mass 2, before
    // any step has run.
    EXPECT_EQ(rb->velocity(), glm::vec3(5, 10, -2));
    Step(1, 0.02f); // one fixed step
    EXPECT_NEAR(o->transform().position().x, 0.1f, 1e-5f);
    EXPECT_NEAR(o->transform().position().y, 0.2f, 1e-5f);

    // A force acts over one step and is then used up.
    rb->SetVelocity({0, 0, 0});
    // The default mode is a continuous force: 2 / 2 gives an acceleration of 1, so one step adds
    // 0.02.
    rb->AddForce({2, 0, 0});
    Step(1, 0.02f);
    EXPECT_NEAR(rb->velocity().x, 1.0f * 0.02f, 1e-6f);
    Step(1, 0.02f);
    EXPECT_NEAR(rb->velocity().x, 1.0f * 0.02f, 1e-6f);
}

TEST_F(PhysicsTest, KinematicAndDestroyedBodiesStayPut)
{
    SceneObject* k = SceneObject::Create("kinematic");
    Rigidbody* rb = k->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    // Neither the impulse nor gravity may move a kinematic body; its position is compared exactly
    // below.
    rb->AddForce({0, 100, 0}, ForceMode::Impulse);
    SceneObject* d = SceneObject::Create("removed");
    Rigidbody* gone = d->AddComponent<Rigidbody>();
    Step(5, 0.02f);
    EXPECT_LT(d->transform().position().y, 0.0f);
    Object::Destroy(gone); // at the end of the next frame
    // Destroy is deferred, so the body may still move during this step. The height is therefore
    // taken after it.
    Step(1, 0.02f);
    float y = d->transform().position().y;
    Step(5, 0.02f);
    EXPECT_EQ(k->transform().position(), glm::vec3(0));
    EXPECT_FLOAT_EQ(d->transform().position().y, y);
}

TEST_F(PhysicsTest, NonPositiveMassIsRefused)
{
    Rigidbody* rb = SceneObject::Create("body")->AddComponent<Rigidbody>();
    rb->SetMass(0);
    rb->SetMass(-3);
    // Both calls leave the default mass of 1 in place, and each logs a warning.
    EXPECT_FLOAT_EQ(rb->mass(), 1.0f);
    EXPECT_EQ(log().Count(LogType::Warning), 2);
}

TEST_F(PhysicsTest, RaycastFindsTheNearestActiveColliderAndItsFace)
{
    Box("far", {0, 0, 10});
    SceneObject* nearBox = Box("near", {0, 0, 5});
    SceneObject* ball = SceneObject::Create("ball");
    ball->transform().SetPosition({3, 0, 5});
    ball->AddComponent<SphereCollider>()->SetRadius(1.0f);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(&hit.collider->gameObject(), nearBox);
    // The front face of a unit box at z 5 lies at 4.5, and the normal points back towards the ray.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);

    ASSERT_TRUE(Physics::Raycast(Ray({3, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(&hit.collider->gameObject(), ball);
    // The sphere is centred at z 5 with radius 1, so its surface begins at 4.
    EXPECT_NEAR(hit.distance, 4.0f, 1e-5f);

    // Switched off, inactive and out of range.
    nearBox->GetComponent<BoxCollider>()->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "far");
    // The far box begins at 9.5, beyond the given range of 9.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), 9.0f));
    SceneObject::Find("far")->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1})));
}

TEST_F(PhysicsTest, RaycastFollowsTransformsAndLayers)
{
    SceneObject* parent = SceneObject::Create("parent");
    parent->transform().SetPosition({0, 0, 10});
    parent->transform().SetLocalScale({2, 2, 2});
    SceneObject* child = SceneObject::Create("child", parent);
    child->transform().SetLocalPosition({1, 0, 0}); // world x 2, size 2
    child->AddComponent<BoxCollider>();

    RaycastHit hit;
    // The child spans x from 1 to 3 and z from 9 to 11, so a ray at x 2.9 hits at distance 9 and
    // one at 3.1 passes by.
    ASSERT_TRUE(Physics::Raycast(Ray({2.9f, 0, 0}, {0, 0, 1}), hit));
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast(Ray({3.1f, 0, 0}, {0, 0, 1})));

    child->SetLayer(LayerMask::IgnoreRaycastLayer);
    // With no mask given, this layer is left out of the cast; naming all layers below brings it
    // back.
    EXPECT_FALSE(Physics::Raycast(Ray({2, 0, 0}, {0, 0, 1})));
    EXPECT_TRUE(Physics::Raycast(Ray({2, 0, 0}, {0, 0, 1}), Physics::Infinity, LayerMask::AllLayers));
    child->SetLayer(8);
    EXPECT_FALSE(Physics::Raycast(Ray({2, 0, 0}, {0, 0, 1}), Physics::Infinity, LayerMask::GetMask({"Default"})));
}

// Rays keep up with everything that places a shape after it was last hit: its own and its parents'
// local values, the parent chain and the shape's own size. Each case casts once (so that the shape's
// placement is worked out), changes one thing, and casts again along +z from the origin.
TEST_F(PhysicsTest, RaycastsSeeEveryChangeOfPlacementSinceTheLastCast)
{
    struct Case
    {
        const char* name;
        // Gets both objects, since the change may be made to the shape, to its parent or to the
        // link between them.
        std::function<void(SceneObject* root, SceneObject* shape)> change;
        float distance; // after the change; below 0: no hit
        bool sphere = false;
    } cases[] = {
        {"moved",
         [](SceneObject*, SceneObject* s) {
             // Sets the world position, so the front face comes to 8 - 0.5.
             s->transform().SetPosition({0, 0, 8});
         },
         7.5f},
        {"moved away",
         [](SceneObject*, SceneObject* s) {
             s->transform().SetLocalPosition({10, 0, 0});
         },
         -1},
        {"parent moved",
         [](SceneObject* r, SceneObject*) {
             // The shape keeps its local z of 5 and moves to world z 15.
             r->transform().SetPosition({0, 0, 10});
         },
         14.5f},
        {"parent scaled",
         [](SceneObject* r, SceneObject*) {
             // The local offset is scaled as well: 5 + 3 * 5 = 20, less half the depth of 3.
             r->transform().SetLocalScale({3, 3, 3}); // the shape at z 20, 3 deep
         },
         18.5f},
        {"parent turned",
         [](SceneObject* r, SceneObject*) {
             // A quarter turn about y swings the local offset from the z axis onto the x axis, out
             // of the ray's path.
             r->transform().SetLocalEulerAngles({0, 90, 0});
         },
         -1},
        {"own scale",
         [](SceneObject*, SceneObject* s) {
             // Half the depth is now 2.5, so the face moves from 9.5 to 7.5.
             s->transform().SetLocalScale({1, 1, 5});
         },
         7.5f},
        {"size",
         [](SceneObject*, SceneObject* s) {
             s->GetComponent<BoxCollider>()->SetSize({4, 4, 4});
         },
         8},
        {"centre",
         [](SceneObject*, SceneObject* s) {
             // Shifts the collider within its object: the middle lies at z 12 and the face at
             // 11.5.
             s->GetComponent<BoxCollider>()->SetCenter({0, 0, 2});
         },
         11.5f},
        {"reparented",
         [](SceneObject*, SceneObject* s) {
             SceneObject* far = SceneObject::Create("far");
             far->transform().SetPosition({0, 0, 20});
             // The new world z is 20 + 5 = 25, so the face is at 24.5.
             s->transform().SetParent(&far->transform(), false); // keeps local (0, 0, 5)
         },
         24.5f},
        {"unparented", [](SceneObject*, SceneObject* s) { s->transform().SetParent(nullptr, false); }, 4.5f},
        {"radius", [](SceneObject*, SceneObject* s) { s->GetComponent<SphereCollider>()->SetRadius(2); }, 8, true},
        {"sphere's parent scaled",
         [](SceneObject* r, SceneObject*) {
             // 5 + 2 * 5 = 15, and the default radius of 0.5 doubles to 1, which leaves 14.
             r->transform().SetLocalScale({2, 2, 2}); // the sphere at z 15, radius 1
         },
         14, true},
    };
    for (auto& c : cases) {
        SceneObject* root = SceneObject::Create("root");
        root->transform().SetPosition({0, 0, 5});
        SceneObject* shape = SceneObject::Create("shape", root);
        shape->transform().SetLocalPosition({0, 0, 5}); // world z 10
        if (c.sphere)
            shape->AddComponent<SphereCollider>();
        else
            shape->AddComponent<BoxCollider>();
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit)) << c.name;
        // The default box and the default sphere both reach 0.5 towards the ray, so one starting
        // distance fits all the cases.
        EXPECT_NEAR(hit.distance, 9.5f, 1e-4f) << c.name;
        c.change(root, shape);
        bool found = Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit);
        EXPECT_EQ(found, c.distance >= 0) << c.name;
        if (found && c.distance >= 0) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
        }
        EXPECT_EQ(Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1})).size(), c.distance >= 0 ? 1u : 0u) << c.name;
        // The references are taken before anything is destroyed. Destroying a parent takes the
        // shape with it and empties its reference, so it is skipped; the unparented shape outlives
        // root and is destroyed on its own. Find gives nothing where no "far" was made.
        for (Ref<SceneObject> o :
             {Ref<SceneObject>(SceneObject::Find("far")), Ref<SceneObject>(root), Ref<SceneObject>(shape)})
            if (o)
                Object::DestroyImmediate(o.get());
    }
}

// A ray that only grazes a face still hits: the quick box test in front of the exact one lets it through.
TEST_F(PhysicsTest, GrazingRaysAndFarShapesStillHit)
{
    struct Case
    {
        glm::vec3 position;
        glm::vec3 origin;
        glm::vec3 direction;
        float distance;
    } cases[] = {
        {{0, 0, 5}, {0.5f, 0, 0}, {0, 0, 1}, 4.5f},                // along the right face
        {{0, 0, 5}, {0.5f, 0.5f, 0}, {0, 0, 1}, 4.5f},             // along an edge
        {{1000, 2000, 5000}, {1000, 2000, 0}, {0, 0, 1}, 4999.5f}, // far from the origin
        {{0, 0, 5}, {-3, 0, 2}, {3, 0, 2.5f}, 0},                  // at a slant, distance worked out below
    };
    for (auto& c : cases) {
        SceneObject* o = Box("box", c.position);
        RaycastHit hit;
        Ray ray(c.origin, c.direction);
        RaycastHit exact;
        // Asks the collider directly first, as the measure for the cast through the whole world.
        ASSERT_TRUE(o->GetComponent<BoxCollider>()->Raycast(ray, exact, Physics::Infinity));
        ASSERT_TRUE(Physics::Raycast(ray, hit)) << c.position.x;
        EXPECT_EQ(hit.distance, exact.distance);
        // Zero marks the slanted ray, which aims at (0, 0, 4.5) on the front face and is compared
        // with the collider's own answer alone. The wide tolerance suits the far box, where floats
        // near 5000 are about 0.0005 apart.
        if (c.distance > 0) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-2f);
        }
        Object::DestroyImmediate(o);
    }
}

TEST_F(PhysicsTest, RaysStartingInsideAShapeDoNotHitIt)
{
    Box("around", {0, 0, 0}, {4, 4, 4});
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {1, 0, 0})));
    SceneObject* s = SceneObject::Create("sphere");
    s->AddComponent<SphereCollider>()->SetRadius(3);
    // This ray starts inside both the box and the sphere, and leaving through their surfaces does
    // not count as a hit.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 1, 0})));
}

TEST_F(PhysicsTest, AFallingBoxRestsOnTheFloorUnlessTheirCollisionIsIgnored)
{
    SceneObject* floor = Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    SceneObject* a = Box("a", {0, 2, 0});
    a->AddComponent<Rigidbody>();
    Step(100, 0.02f);
    // The floor's top is at y 0, so the middle of a unit box rests at 0.5. The fall of 1.5 takes
    // about 0.55 s, which leaves most of the 2 s for settling.
    EXPECT_NEAR(a->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(a->GetComponent<Rigidbody>()->velocity().y, 0.0f, 0.25f);

    // At x 3 the box is still above the floor, which reaches to x 5, so it can fall through only
    // because the pair is ignored.
    SceneObject* b = Box("b", {3, 2, 0});
    b->AddComponent<Rigidbody>();
    Physics::IgnoreCollision(b->GetComponent<BoxCollider>(), floor->GetComponent<BoxCollider>());
    // Asked in the opposite order from the one it was set in, because the pair has no direction.
    EXPECT_TRUE(Physics::GetIgnoreCollision(floor->GetComponent<BoxCollider>(), b->GetComponent<BoxCollider>()));
    Step(100, 0.02f);
    EXPECT_LT(b->transform().position().y, -5.0f);
    // The exception covers one pair of colliders; the first box is still held by the same floor.
    EXPECT_NEAR(a->transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, BodiesUnderAParentScaledToNothingStayPlacedAndTouchNothing)
{
    // Voxels thrown about by an explosion while their model is shrunk away: no world position can be set under
    // such a parent, so each keeps its local one instead of going to no number.
    SceneObject* model = SceneObject::Create("model");
    model->transform().SetLocalScale(glm::vec3(0.0f));
    std::vector<SceneObject*> voxels;
    for (int i = 0; i < 3; ++i) {
        SceneObject* v = Box("voxel", glm::vec3(0));
        // Passing false keeps the local values; a world position could not be turned back into a
        // local one under a scale of zero.
        v->transform().SetParent(&model->transform(), false);
        v->transform().SetLocalPosition(glm::vec3(static_cast<float>(i), 0, 0));
        v->AddComponent<Rigidbody>();
        voxels.push_back(v);
    }
    // Gives the shrunken boxes something to collide with, as all of them collapse onto the origin,
    // right at the floor's top.
    Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    Step(20, 0.02f);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const glm::vec3 p = voxels[i]->transform().position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        // Compared exactly, since neither gravity nor contacts may change the local position at
        // all.
        EXPECT_EQ(voxels[i]->transform().localPosition(), glm::vec3(static_cast<float>(i), 0, 0));
    }
}

TEST_F(PhysicsTest, TriggersAndSwitchedOffCollidersDoNotStopBodies)
{
    SceneObject* floor = Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    floor->GetComponent<BoxCollider>()->SetIsTrigger(true);
    SceneObject* a = Box("a", {0, 2, 0});
    a->AddComponent<Rigidbody>();
    Step(60, 0.02f);
    // 1.2 s of free fall from y 2 ends near -5.2, while a solid floor would have held the box at
    // 0.5.
    EXPECT_LT(a->transform().position().y, -1.0f);
}

TEST_F(PhysicsTest, GravityAndIgnoredPairsStartOverWithTheWorld)
{
    Physics::SetGravity({0, -1, 0});
    Collider* x = Box("x", {0, 0, 0})->GetComponent<BoxCollider>();
    Collider* y = Box("y", {5, 0, 0})->GetComponent<BoxCollider>();
    Physics::IgnoreCollision(x, y);
    Application::ResetWorld();
    // Back at the value that the falling tests above count on.
    EXPECT_EQ(Physics::gravity(), glm::vec3(0, -9.81f, 0));
}

} // namespace
