/*
 * Checks how a transform's placement version and its world matrix follow changes made anywhere in
 * its parent chain. Each test starts from the fixture's small hierarchy, changes it through the
 * Transform setters or SetParent, and then compares what the objects report with a value read
 * earlier or worked out anew. The version tests ask which objects notice a change, and the matrix
 * test asks whether the kept matrix still equals one rebuilt from the local values. The last test
 * covers reparenting under a scale of zero, where a world placement cannot be turned back into a
 * local one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "tests/support/HeadlessTest.h"

using namespace Engine;

namespace {

// Holds the chain root > mid > leaf, with other standing apart as a second root. A change to mid
// should therefore reach leaf but neither root nor other.
class TransformPlacementTest : public Testing::HeadlessTest
{
public:
    SceneObject* root = nullptr;
    SceneObject* mid = nullptr;
    SceneObject* leaf = nullptr;
    SceneObject* other = nullptr;
    void SetUp() override
    {
        HeadlessTest::SetUp();
        root = SceneObject::Create("root");
        mid = SceneObject::Create("mid", root);
        leaf = SceneObject::Create("leaf", mid);
        other = SceneObject::Create("other");
    }
    void TearDown() override { HeadlessTest::TearDown(); }
};

TEST_F(TransformPlacementTest, VersionMovesWithOwnAndParentChangesOnly)
{
    // One change and the objects whose version it should move. The change takes the fixture as an
    // argument because the objects are made anew for each case, so it has to read the pointers at
    // the time it runs.
    struct Case
    {
        std::string what;
        std::function<void(TransformPlacementTest&)> change;
        bool rootMoves, midMoves, leafMoves;
    };
    const glm::quat turn = glm::angleAxis(0.5f, glm::vec3(0, 1, 0));
    // The three flags follow the chain downwards: a change to mid gives false, true, true, since
    // root lies above it and leaf below. The last three cases expect no movement at all, including
    // a setter called with the value already held and a change of sibling order, which places
    // nothing differently.
    std::vector<Case> cases = {
        {"root local position",
         [](auto& t) {
             t.root->transform().SetLocalPosition({1, 2, 3});
         },
         true, true, true},
        {"root world rotation", [&](auto& t) { t.root->transform().SetRotation(turn); }, true, true, true},
        {"mid local scale",
         [](auto& t) {
             t.mid->transform().SetLocalScale({2, 2, 2});
         },
         false, true, true},
        {"mid local rotation", [&](auto& t) { t.mid->transform().SetLocalRotation(turn); }, false, true, true},
        {"mid euler angles",
         [](auto& t) {
             t.mid->transform().SetLocalEulerAngles({0, 30, 0});
         },
         false, true, true},
        {"mid rotate",
         [](auto& t) {
             t.mid->transform().Rotate({10, 0, 0});
         },
         false, true, true},
        {"leaf world position",
         [](auto& t) {
             t.leaf->transform().SetPosition({5, 0, 0});
         },
         false, false, true},
        {"leaf translate",
         [](auto& t) {
             t.leaf->transform().Translate({0, 1, 0});
         },
         false, false, true},
        {"mid moved to another parent", [](auto& t) { t.mid->transform().SetParent(&t.other->transform(), false); },
         false, true, true},
        {"mid made a root keeping its world placement", [](auto& t) { t.mid->transform().SetParent(nullptr, true); },
         false, true, true},
        {"the same local position again",
         [](auto& t) { t.mid->transform().SetLocalPosition(t.mid->transform().localPosition()); }, false, false, false},
        {"an unrelated object moves",
         [](auto& t) {
             t.other->transform().SetLocalPosition({9, 9, 9});
         },
         false, false, false},
        {"sibling order", [](auto& t) { t.mid->transform().SetAsFirstSibling(); }, false, false, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Rebuilding the hierarchy keeps one case from leaking into the next. Tearing down comes
        // first because gtest has already called SetUp, and the SetUp of the last case is matched
        // by gtest's own closing TearDown.
        TearDown();
        SetUp();
        // All three versions are read before the change. Only inequality is tested afterwards, so
        // a case does not depend on how far a number jumps.
        auto r = root->transform().placementVersion();
        auto m = mid->transform().placementVersion();
        auto l = leaf->transform().placementVersion();
        c.change(*this);
        EXPECT_EQ(root->transform().placementVersion() != r, c.rootMoves);
        EXPECT_EQ(mid->transform().placementVersion() != m, c.midMoves);
        EXPECT_EQ(leaf->transform().placementVersion() != l, c.leafMoves);
    }
}

TEST_F(TransformPlacementTest, VersionsNeverRepeatAcrossTransforms)
{
    // A new transform never starts on a number an earlier one had, so a cached pair of
    // (transform, version) cannot match a different placement by chance.
    auto before = leaf->transform().placementVersion();
    // The old version was read before this call, because leaf must not be used once it is
    // destroyed.
    Object::DestroyImmediate(leaf);
    auto* again = SceneObject::Create("leaf", mid);
    EXPECT_GT(again->transform().placementVersion(), before);
    auto v = again->transform().placementVersion();
    root->transform().SetLocalPosition({0, 1, 0});
    EXPECT_GT(again->transform().placementVersion(), v);
    // After root moves, leaf is expected to report the very number root reports, not merely a
    // larger one of its own.
    EXPECT_EQ(again->transform().placementVersion(), root->transform().placementVersion());
}

// The world matrix from the local values up the chain, computed afresh.
glm::mat4 FreshWorld(const Transform& t)
{
    // Matrices apply from right to left, so a point is scaled first, then rotated, then moved.
    // Another order would give a different matrix as soon as the scale is uneven or the position
    // is not zero.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                      glm::scale(glm::mat4(1.0f), t.localScale());
    // The parent's matrix goes on the left, because local values are expressed in the parent's
    // space. The recursion ends at a transform without a parent.
    return t.parent() ? FreshWorld(*t.parent()) * local : local;
}

TEST_F(TransformPlacementTest, TheKeptWorldMatrixFollowsEveryChange)
{
    const glm::quat turn = glm::angleAxis(0.5f, glm::vec3(0, 1, 0));
    // Unlike the version cases, these changes pile up on one hierarchy, so their order matters.
    // For example, "other moves" comes after mid was placed under other, and so checks that mid
    // and leaf follow their new parent and not the old one.
    std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"root position",
         [&] {
             root->transform().SetLocalPosition({1, 2, 3});
         }},
        {"root rotation", [&] { root->transform().SetRotation(turn); }},
        {"mid scale",
         [&] {
             mid->transform().SetLocalScale({2, 1, 3});
         }},
        {"mid euler angles",
         [&] {
             mid->transform().SetLocalEulerAngles({0, 30, 10});
         }},
        {"leaf world position",
         [&] {
             leaf->transform().SetPosition({5, 0, 0});
         }},
        {"mid to another parent", [&] { mid->transform().SetParent(&other->transform(), false); }},
        {"other moves",
         [&] {
             other->transform().Translate({0, 4, 0});
         }},
        {"mid a root, world kept", [&] { mid->transform().SetParent(nullptr, true); }},
        {"mid rotates",
         [&] {
             mid->transform().Rotate({10, 0, 0});
         }},
        {"leaf looks at",
         [&] {
             leaf->transform().LookAt({0, 0, 10});
         }},
    };
    for (auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        // Read before, so that a kept matrix exists to go stale.
        (void)leaf->transform().localToWorldMatrix();
        (void)mid->transform().localToWorldMatrix();
        change();
        // All four objects are compared after each change, so a matrix that should have stayed as
        // it was is checked along with those that had to move.
        for (SceneObject* o : {root, mid, leaf, other}) {
            glm::mat4 kept = o->transform().localToWorldMatrix(), fresh = FreshWorld(o->transform());
            // glm indexes a matrix by column first and row second. The tolerance allows for
            // rounding, as the two matrices may be multiplied up in different ways.
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r)
                    EXPECT_NEAR(kept[c][r], fresh[c][r], 1e-5f) << o->name();
        }
    }
}

TEST_F(TransformPlacementTest, KeepingTheWorldPlacementUnderAParentScaledToNothingKeepsTheLocalOne)
{
    // A holder that hides what it holds by its scale 0, with two containers at its origin.
    SceneObject* hidden = SceneObject::Create("hidden");
    // With this scale every point below the holder lands on one spot: the voxel's (2, 3, 4)
    // becomes (0, 0, 0) in the world, and no division by the scale can bring the numbers back.
    hidden->transform().SetLocalScale(glm::vec3(0));
    SceneObject* container = SceneObject::Create("container", hidden);
    SceneObject* inner = SceneObject::Create("inner", hidden);
    SceneObject* voxel = SceneObject::Create("voxel", container);
    voxel->transform().SetLocalPosition({2, 3, 4});

    // From one container of the hidden holder to the other, and into it from a visible parent: no number of
    // the placement is lost to a division by nothing.
    voxel->transform().SetParent(&inner->transform(), true);
    // Compared exactly, since the local position should be carried over untouched and not computed
    // again.
    EXPECT_EQ(voxel->transform().localPosition(), glm::vec3(2, 3, 4));
    mid->transform().SetLocalPosition({1, 1, 1});
    mid->transform().SetParent(&inner->transform(), true);
    EXPECT_EQ(mid->transform().localPosition(), glm::vec3(1, 1, 1));
    // The scale is checked too, because keeping a world scale of 1 under a parent scaled to 0
    // would also need a division by zero.
    EXPECT_EQ(mid->transform().localScale(), glm::vec3(1));

    // Shown, the voxel stands where its local placement says; moved on between parents of real sizes, its world
    // placement is kept as before.
    hidden->transform().SetLocalScale(glm::vec3(1));
    EXPECT_EQ(voxel->transform().position(), glm::vec3(2, 3, 4));
    SceneObject* big = SceneObject::Create("big");
    big->transform().SetLocalScale(glm::vec3(2));
    // Under a parent of scale 2 the world position (2, 3, 4) needs the local position (1, 1.5, 2).
    // Here the local value is computed, so both checks allow a small error.
    voxel->transform().SetParent(&big->transform(), true);
    EXPECT_LT(glm::length(voxel->transform().position() - glm::vec3(2, 3, 4)), 1e-4f);
    EXPECT_LT(glm::length(voxel->transform().localPosition() - glm::vec3(1, 1.5f, 2)), 1e-4f);
}

} // namespace
