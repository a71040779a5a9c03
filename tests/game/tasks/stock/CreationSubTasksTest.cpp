/*
 * Tests the script steps that create scene objects from templates, make an empty object, load a
 * resource and destroy objects. The fixture registers one template and loads small tasks built
 * around these steps; a test starts a task by name with Run, overrides parameters as it needs, and
 * reads outputs and success from the returned status. Run already carries a task into its first
 * steps, so many results are checked without a Step, while delays and destruction need frames to
 * pass. Engine::Ref variables show when an object has gone, which a raw pointer could not tell.
 */
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/Find.h"
#include "engine/core/Transform.h"
#include "tests/game/tasks/support/LibraryTest.h"

using namespace Game::Tasks::Testing;

namespace {

class CreationSubTasksTest : public LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        // Position 5 and scale 2 differ from the engine's defaults of 0 and 1, so a test can tell
        // a value kept from the template from one the step has written.
        Engine::Resources::RegisterTemplate("Templates/Box", [](Engine::SceneObject& root) {
            Engine::SceneObject::Create("Lid", &root);
            root.transform().SetLocalPosition({5, 5, 5});
            root.transform().SetLocalScale({2, 2, 2});
        });
        // Parameters with a default can be left out of Run. An output such as made starts absent,
        // which the tests rely on when they check that nothing was written or wait for a value to
        // appear. Vectors are given as text and converted on the way to the step.
        Load(R"(
            task Create {
                params { object made; object root; string path = "Templates/Box"; }
                group consecutive {
                    Corvane.Tasks.Subtasks.Engine.CreateTemplateSubTask(path: path, root: root, template: made,
                                                                        position: "1, 0, 0");
                }
            }
            task CreateNothing {
                params { object made = "old"; }
                group consecutive { Corvane.Tasks.Subtasks.Engine.CreateTemplateSubTask(template: made); }
            }
            task CreatePlain {
                params { object made; object nothing; }
                group consecutive {
                    Corvane.Tasks.Subtasks.Engine.CreateTemplateSubTask(path: "Templates/Box", template: made,
                                                                        resetScale: true, destroyTime: 1);
                }
            }
            task CreateNullPosition {
                params { object made; object nothing; }
                group consecutive {
                    Corvane.Tasks.Subtasks.Engine.CreateTemplateSubTask(path: "Templates/Box", template: made,
                                                                        position: nothing);
                }
            }
            task CreateNullDestroy {
                params { object nothing; }
                group consecutive {
                    Corvane.Tasks.Subtasks.Engine.CreateTemplateSubTask(path: "Templates/Box", destroyTime: nothing);
                }
            }
            task Many {
                params { object made; int count = 3; object positions; object rotations; object root; }
                group consecutive {
                    Corvane.Tasks.Subtasks.Engine.CreateTemplatesSubTask(templateName: "Templates/Box", count: count,
                        templates: made, initialPositions: positions, initialRotations: rotations, root: root);
                }
            }
            task Delayed {
                params { object made; float delay = 0.5; }
                group consecutive {
                    Corvane.Tasks.Subtasks.Engine.CreateDelayedTemplateSubTask(templateName: "Templates/Box",
                        initialDelay: delay, initialDelayMin: 9, template: made);
                }
            }
            task Empty {
                params { object made; object source; }
                group consecutive {
                    Corvane.Tasks.Subtasks.Engine.CreateEmptySceneObjectSubTask(output: made, source: source,
                                                                                position: "0, 2, 0");
                }
            }
            task Load { params { object res; string name = "Data/sample"; }
                group consecutive { Corvane.Tasks.Subtasks.Engine.LoadResourceSubTask(resourceName: name, resource: res); }
            }
            task Destroy {
                params { object target; }
                group consecutive {
                    Corvane.Tasks.Subtasks.Misc.DestroyEngineObjectSubTask(target: target);
                    Corvane.Tasks.Subtasks.Misc.WaitFramesSubTask(frames: 1);
                }
            }
        )");
    }
};

TEST_F(CreationSubTasksTest, CreateTemplatePlacesUnderRootAndWritesTheSceneObject)
{
    Engine::SceneObject* root = Engine::SceneObject::Create("Root");
    // The root stands at x = 10 so that local and world placement differ. The copy must have local
    // x = 1, which is 11 in the world; a position taken as world would show up as local -9.
    root->transform().SetPosition({10, 0, 0});
    auto status = Run("Create", {{"root", root}});
    // The single-copy step hands back the scene object itself, whereas the steps for many or
    // delayed copies hand back transforms, so the cast has to match the step.
    auto* made = dynamic_cast<Engine::SceneObject*>(Param(status, "made").AsEngineObject());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "Box(Clone)");
    EXPECT_EQ(made->transform().parent(), &root->transform());
    EXPECT_EQ(made->transform().localPosition(), glm::vec3(1, 0, 0));
    // AtOnce: created, yielded and ended in the same frame.
    EXPECT_TRUE(status->Succeeded());
}

TEST_F(CreationSubTasksTest, CreateTemplateEdgeCases)
{
    // Neither path nor original: nothing made, the output keeps its value, one yield all the same.
    auto nothing = Run("CreateNothing");
    // The default text serves as a marker: reading it back proves that the step wrote nothing, not
    // even null.
    EXPECT_EQ(Param(nothing, "made").ToString(), "old");
    EXPECT_TRUE(nothing->Succeeded());

    // A position bound to null counts as present: the copy goes to the origin.
    auto atOrigin = Run("CreateNullPosition");
    auto* placed = dynamic_cast<Engine::SceneObject*>(Param(atOrigin, "made").AsEngineObject());
    ASSERT_NE(placed, nullptr);
    // The template sits at (5, 5, 5), so the origin shows that the null was applied as a position.
    // With the argument left out, as in CreatePlain, the copy stays at 5.
    EXPECT_EQ(placed->transform().position(), glm::vec3(0, 0, 0));

    // Reset scale and a destroy time.
    auto plain = Run("CreatePlain");
    // Held through a Ref because the object is destroyed during this test; the Ref then turns
    // false instead of dangling.
    Engine::Ref<Engine::SceneObject> made(dynamic_cast<Engine::SceneObject*>(Param(plain, "made").AsEngineObject()));
    ASSERT_TRUE(made);
    // The template's scale of 2 is reset to 1 while its position of 5 stays: resetScale does not
    // touch the placement.
    EXPECT_EQ(made->transform().localScale(), glm::vec3(1, 1, 1));
    EXPECT_EQ(made->transform().localPosition(), glm::vec3(5, 5, 5));
    // The task asks for destruction after 1 s, so 1.1 s of frames passes that point with a small
    // margin.
    StepSeconds(1.1f);
    EXPECT_FALSE(made);

    // A destroy time bound to null is the missing-parameter error.
    auto failed = Run("CreateNullDestroy");
    EXPECT_TRUE(failed->Failed());
    EXPECT_NE(failed->ErrorMsg.find("destroyTime"), std::string::npos) << failed->ErrorMsg;
}

TEST_F(CreationSubTasksTest, CreateTemplatesMakesCopiesInOrder)
{
    Engine::SceneObject* a = Engine::SceneObject::Create("A");
    Engine::SceneObject* b = Engine::SceneObject::Create("B");
    Engine::SceneObject* c = Engine::SceneObject::Create("C");
    a->transform().SetPosition({1, 0, 0});
    b->transform().SetPosition({2, 0, 0});
    c->transform().SetPosition({3, 0, 0});
    const glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // The positions list mixes a transform with scene objects, and both forms stand for the place
    // of the object. The rotations are plain quaternions.
    auto status = Run(
        "Many", {{"positions", Corvane::Tasks::ValueList{Value::From(&a->transform()), Value::From(b), Value::From(c)}},
                 {"rotations", Corvane::Tasks::ValueList{turn, turn, turn}}});
    const auto* items = Param(status, "made").AsList();
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Copy i must sit where entry i of the positions stands: index 0 at x = 1, index 1 at x =
        // 2, index 2 at x = 3. A change of order fails here.
        auto* t = dynamic_cast<Engine::Transform*>(items->items[static_cast<std::size_t>(i)].AsEngineObject());
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->position(), glm::vec3(static_cast<float>(i + 1), 0, 0));
        // The distance between the components allows for float rounding but is strict about sign:
        // -q is the same rotation as q, yet it would fail with a distance of 2.
        EXPECT_LT(glm::length(glm::vec4(t->rotation().x, t->rotation().y, t->rotation().z, t->rotation().w) -
                              glm::vec4(turn.x, turn.y, turn.z, turn.w)),
                  1e-5f);
    }
    EXPECT_NE(items->items[0].AsEngineObject(), items->items[1].AsEngineObject());

    // A count of 0 still writes the output, as an empty list and not as an absent value.
    auto none = Run("Many", {{"count", 0}});
    ASSERT_NE(Param(none, "made").AsList(), nullptr);
    EXPECT_EQ(Param(none, "made").AsList()->size(), 0u);

    // A positions list shorter than the count: the copies before stay, no output.
    auto shorter = Run("Many", {{"positions", Corvane::Tasks::ValueList{glm::vec3(1, 1, 1)}}});
    EXPECT_TRUE(shorter->Failed());
    EXPECT_TRUE(Param(shorter, "made").IsAbsent());
}

TEST_F(CreationSubTasksTest, CreateDelayedTemplateWaitsMoreThanItsDelay)
{
    // Only the minimum of the random range: the plain delay is used.
    auto status = Run("Delayed");
    int frames = 0;
    // The limit of 100 frames ends the loop if the output never appears, and the upper bound below
    // then fails. It would also expose a wait based on the minimum of 9 s, which takes about 540
    // frames.
    while (Param(status, "made").IsAbsent() && frames < 100) {
        Step();
        ++frames;
    }
    // More than 0.5 s of game clock at 60 frames per second.
    EXPECT_GE(frames, 30);
    // 30 frames of 1/60 s add up to 0.5 s. One more is allowed because the wait has to go beyond
    // the delay and the float sum may land on either side of it.
    EXPECT_LE(frames, 31);
    EXPECT_NE(dynamic_cast<Engine::Transform*>(Param(status, "made").AsEngineObject()), nullptr);
}

TEST_F(CreationSubTasksTest, CreateEmptySceneObjectAndLoadResource)
{
    Engine::SceneObject* parent = Engine::SceneObject::Create("Parent");
    parent->transform().SetPosition({0, 10, 0});
    auto status = Run("Empty", {{"source", parent}});
    auto* made = dynamic_cast<Engine::Transform*>(Param(status, "made").AsEngineObject());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "_noname");
    EXPECT_EQ(made->parent(), &parent->transform());
    // The position is relative to the source: the parent's y = 10 plus 2 gives 12.
    EXPECT_EQ(made->position(), glm::vec3(0, 12, 0));

    // The text has to be in place before the task starts, because the loaded value is checked with
    // no Step in between.
    SetResourceText("Data/sample", "hello");
    EXPECT_FALSE(Param(Run("Load"), "res").IsAbsent());
    auto missing = Run("Load", {{"name", "Data/none"}});
    EXPECT_TRUE(missing->Failed());
    EXPECT_NE(missing->ErrorMsg.find("Can't load a resource with the path [Data/none]"), std::string::npos);
    // The failure is reported in two places: the path goes into the status message, this text into
    // the collected errors.
    EXPECT_NE(Errors().find("TODO: add resource extension param"), std::string::npos);
}

TEST_F(CreationSubTasksTest, DestroyTakesTransformsComponentsAndLists)
{
    Engine::SceneObject* a = Engine::SceneObject::Create("A");
    Engine::Ref<Engine::SceneObject> child(Engine::SceneObject::Create("Child", a));
    Engine::Ref<Engine::SceneObject> aRef(a);
    // The target is a transform, yet its whole scene object goes, and the child with it, as the
    // two Refs show.
    Run("Destroy", {{"target", &a->transform()}});
    Step();
    EXPECT_FALSE(aRef);
    EXPECT_FALSE(child);

    Engine::SceneObject* b = Engine::SceneObject::Create("B");
    Engine::SceneObject* gone = Engine::SceneObject::Create("Gone");
    Engine::Ref<Engine::SceneObject> bRef(b);
    // The value is taken while the object is alive and the object is destroyed right after, so the
    // list begins with an entry whose object is gone. The step must pass over it and go on to b
    // instead of failing.
    Value goneValue = Value::From(gone);
    Engine::Object::DestroyImmediate(gone);
    auto list = Run("Destroy", {{"target", Corvane::Tasks::ValueList{goneValue, Value::From(&b->transform())}}});
    Step();
    EXPECT_FALSE(bRef);
    EXPECT_FALSE(list->Failed()) << list->ErrorMsg;

    // A task skipped before its destroy step still destroys the target.
    Engine::SceneObject* c = Engine::SceneObject::Create("C");
    Engine::Ref<Engine::SceneObject> cRef(c);
    Load(R"(task Later { params { object target; } group consecutive {
                Corvane.Tasks.Subtasks.Misc.WaitFramesSubTask(frames: 5);
                Corvane.Tasks.Subtasks.Misc.DestroyEngineObjectSubTask(target: target); } })");
    auto later = Run("Later", {{"target", c}});
    // The task still has most of its 5 frames of waiting ahead, and a single Step follows. If cRef
    // is cleared by then, the destruction came from the skip and not from the normal course of the
    // task.
    later->Skip();
    Step();
    EXPECT_FALSE(cRef);
}

} // namespace
