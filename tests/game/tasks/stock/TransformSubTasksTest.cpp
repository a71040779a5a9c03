/*
 * Tests the steps that turn, scale, parent and place a scene object, and those that compute with
 * vectors and quaternions. The tasks in kTasks bind the step arguments to parameters; a test
 * passes values through Run and checks either the object's transform or an output read back with
 * Param. The object source is made anew for each test, but within a test its state carries over
 * from run to run, so it is reset by hand where an earlier result could hide a failure.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "tests/game/tasks/support/LibraryTest.h"

using namespace Game::Tasks::Testing;

namespace {

// Parameters declared as object take values of different kinds, such as a number, a vector, a text
// or a scene object, which lets a test try the conversions. The typed ones have defaults in text
// form; for a quaternion the order there is x, y, z, w.
constexpr const char* kTasks = R"(
    task LookAt {
        params { object source; object target; bool animated = false; float time = 0.2; Vector3 mask = "1,1,1"; }
        group consecutive {
            Corvane.Tasks.Subtasks.Engine.TransformLookAtSubTask(source: source, target: target, animated: animated,
                                                                 rotationTime: time, mask: mask);
        }
    }
    task Scale {
        params { object target; object scale; }
        group consecutive { Corvane.Tasks.Subtasks.Engine.SetLocalScaleSubTask(target: target, scale: scale); }
    }
    task ScaleNone {
        params { object target; }
        group consecutive { Corvane.Tasks.Subtasks.Engine.SetLocalScaleSubTask(target: target); }
    }
    task Parent {
        params { object target; object root; bool keep = false; }
        group consecutive {
            Corvane.Tasks.Subtasks.Engine.SetParentSubTask(target: target, root: root, maintainPosition: keep);
        }
    }
    task Place {
        params { object target; Vector3 to = "1,2,3"; bool local = false; }
        group consecutive { Corvane.Tasks.Subtasks.Engine.SetPositionSubTask(target: target, to: to, local: local); }
    }
    task Accumulate {
        params { Vector3 at = "0,0,0"; Vector3 by = "1,0,2"; Vector3 sum; Vector3 product; }
        group consecutive {
            Corvane.Tasks.Subtasks.Engine.AddPositionSubTask(target: at, value: by);
            Corvane.Tasks.Subtasks.Engine.AddPositionSubTask(target: at, value: by);
            Corvane.Tasks.Subtasks.Engine.IncrementVector3SubTask(source: at, increment: by, result: sum);
            Corvane.Tasks.Subtasks.Engine.MultiplyVector3SubTask(source: at, value: "2,3,4", result: product);
        }
    }
    task Turn {
        params { Quaternion source = "0,0,0,1"; object increment; object result = "old"; }
        group consecutive {
            Corvane.Tasks.Subtasks.Engine.IncrementQuaternionSubTask(source: source, increment: increment,
                                                                     result: result);
        }
    }
)";

class TransformSubTasksTest : public LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        Load(kTasks);
        source = Engine::SceneObject::Create("Source");
    }
    Engine::SceneObject* source = nullptr;
};

TEST_F(TransformSubTasksTest, LookAtTurnsTowardsThePointOrNotAtAll)
{
    // A target at the origin, or of another kind, turns nothing and still costs one frame.
    source->transform().SetPosition({0, 0, -5});
    for (Value target : {Value(glm::vec3(0, 0, 0)), Value("text")}) {
        auto status = Run("LookAt", {{"source", source}, {"target", target}});
        // The one frame is checked from both sides: the task still runs straight after Run and is
        // finished after a single Step.
        EXPECT_TRUE(status->Running());
        Step();
        EXPECT_TRUE(status->Succeeded());
        EXPECT_EQ(source->transform().rotation(), glm::quat(1, 0, 0, 0));
    }

    // Mask (1, 0, 1) and a target above and to the side: only a turn about the vertical axis.
    source->transform().SetPosition({0, 0, 0});
    // The direction (10, 10, 0) times the mask (1, 0, 1) leaves (10, 0, 0), so forward ends along
    // x without a tilt. The turn is not animated, so it is visible right after Run.
    Run("LookAt", {{"source", source}, {"target", glm::vec3(10, 10, 0)}, {"mask", glm::vec3(1, 0, 1)}});
    const glm::vec3 f = source->transform().forward();
    EXPECT_NEAR(f.x, 1.0f, 1e-4f);
    EXPECT_NEAR(f.y, 0.0f, 1e-4f);
}

TEST_F(TransformSubTasksTest, AnimatedLookAtTurnsOverItsTime)
{
    Engine::SceneObject* target = Engine::SceneObject::Create("Target");
    target->transform().SetPosition({10, 0, 0});
    auto status = Run("LookAt", {{"source", source}, {"target", target}, {"animated", true}});
    // The default time of 0.2 s holds 0.2 * 50 = 10 frames, which gives the lower bound. The limit
    // of 100 ends the loop if the task never finishes.
    int frames = 0;
    while (status->Running() && frames < 100) {
        Step(1, 1.0f / 50.0f);
        ++frames;
    }
    // About ten turning steps at 50 frames per second, then the final direction and one more frame.
    EXPECT_GE(frames, 10);
    EXPECT_LE(frames, 13);
    EXPECT_NEAR(source->transform().forward().x, 1.0f, 1e-4f);

    // A rotation time of 0 turns at once.
    source->transform().SetRotation(glm::quat(1, 0, 0, 0));
    Run("LookAt", {{"source", source}, {"target", target}, {"animated", true}, {"time", 0.0f}});
    EXPECT_NEAR(source->transform().forward().x, 1.0f, 1e-4f);
}

TEST_F(TransformSubTasksTest, LocalScaleForms)
{
    // One row of the table: the value passed as scale, the local scale expected afterwards and
    // whether the task must fail. The label what appears just in failure messages.
    struct Case
    {
        const char* what;
        Value scale;
        glm::vec3 expected;
        bool fails;
    };
    const std::vector<Case> cases = {
        {"a number is uniform", Value(2), {2, 2, 2}, false},
        {"a vector as it is", Value(glm::vec3(1, 2, 3)), {1, 2, 3}, false},
        {"a text of a number", Value("3"), {3, 3, 3}, false},
        {"the zero vector fails and leaves the scale", Value(glm::vec3(0, 0, 0)), {5, 5, 5}, true},
    };
    for (const auto& c : cases) {
        // Starting from 5, which none of the successful rows expects, shows whether the step wrote
        // anything, and it keeps one row from depending on the row before.
        source->transform().SetLocalScale({5, 5, 5});
        auto status = Run("Scale", {{"target", source}, {"scale", c.scale}});
        EXPECT_EQ(status->Failed(), c.fails) << c.what << ": " << status->ErrorMsg;
        EXPECT_EQ(source->transform().localScale(), c.expected) << c.what;
    }
    source->transform().SetLocalScale({5, 5, 5});
    // Leaving the argument out is not the same as passing zero: here the step sets (1, 1, 1),
    // whereas the zero vector fails.
    Run("ScaleNone", {{"target", source}});
    EXPECT_EQ(source->transform().localScale(), glm::vec3(1, 1, 1));
}

TEST_F(TransformSubTasksTest, ParentingKeepsLocalOrWorldPlacement)
{
    Engine::SceneObject* root = Engine::SceneObject::Create("Root");
    root->transform().SetPosition({10, 0, 0});
    source->transform().SetPosition({1, 0, 0});
    // With maintainPosition false the world position stays: x is 1 before and after, which makes
    // the local x 1 - 10 = -9 under the root.
    Run("Parent", {{"target", &source->transform()}, {"root", &root->transform()}});
    EXPECT_EQ(source->transform().position(), glm::vec3(1, 0, 0));

    Engine::SceneObject* other = Engine::SceneObject::Create("Other");
    other->transform().SetPosition({1, 0, 0});
    // With maintainPosition true it is the local position that is carried over: x = 1 under a root
    // at 10 gives 11 in the world.
    Run("Parent", {{"target", &other->transform()}, {"root", &root->transform()}, {"keep", true}});
    EXPECT_EQ(other->transform().position(), glm::vec3(11, 0, 0));

    // Scene objects are not transforms: the conversion error.
    EXPECT_TRUE(Run("Parent", {{"target", other}, {"root", &root->transform()}})->Failed());

    // The object is still a child of the root from the run with keep, so local (1, 2, 3) is a
    // different place from world (1, 2, 3).
    Run("Place", {{"target", other}, {"local", true}});
    EXPECT_EQ(other->transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_TRUE(Run("Place", {{"target", "nothing"}})->Failed());
}

TEST_F(TransformSubTasksTest, VectorArithmeticAccumulatesThroughTheBinding)
{
    auto status = Run("Accumulate");
    // The add step writes back into its target parameter, so two additions of (1, 0, 2) to zero
    // give (2, 0, 4). The later steps read this value but write to their own outputs.
    EXPECT_EQ(Param(status, "at").As<glm::vec3>(), glm::vec3(2, 0, 4));
    EXPECT_EQ(Param(status, "sum").As<glm::vec3>(), glm::vec3(3, 0, 6));
    // The product goes component by component: 2 * 2 = 4, 0 * 3 = 0 and 4 * 4 = 16.
    EXPECT_EQ(Param(status, "product").As<glm::vec3>(), glm::vec3(4, 0, 16));
}

TEST_F(TransformSubTasksTest, IncrementQuaternionAddsEulerAngles)
{
    auto status = Run("Turn", {{"increment", glm::vec3(0, 90, 0)}});
    const glm::quat q = Param(status, "result").As<glm::quat>();
    // Turning the forward axis avoids comparing quaternions directly, where q and -q mean the same
    // rotation. The increment is in degrees: 90 about y carries (0, 0, 1) to (1, 0, 0).
    const glm::vec3 forward = q * glm::vec3(0, 0, 1);
    EXPECT_NEAR(forward.x, 1.0f, 1e-4f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-4f);
    // A number is no increment: nothing is written.
    EXPECT_EQ(Param(Run("Turn", {{"increment", 5}}), "result").ToString(), "old");
}

} // namespace
