/*
 * Checks the stock subtasks that work on scene objects and their components: adding, finding and
 * destroying components, setting properties, fading a colour and playing an animation. Each test
 * starts a small scripted task by name and looks at the scene, the output parameter or the error
 * message. The fixture offers a root with one child; components are mostly put on the child while
 * the task gets the root, which shows that the subtasks search below their target. Fades and
 * animations are followed over stepped frames, and destroyed objects through references that turn
 * false.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/tasks/triggers/BaseAnimableComponent.h"
#include "presentation/PresentationTypes.h"
#include "presentation/ui/UIPanel.h"
#include "tests/game/tasks/support/LibraryTest.h"

using namespace Game::Tasks::Testing;

namespace {

// Wave lasts half a second and goes back to Idle at its end, so a task that waits for it has a
// state to enter and to leave. Idle loops and has no transition of its own.
constexpr const char* kController = R"({
  "defaultState": "Idle",
  "states": [ {"name": "Idle", "length": 1.0, "loop": true}, {"name": "Wave", "length": 0.5} ],
  "transitions": [ {"from": "Wave", "to": "Idle", "hasExitTime": true, "exitTime": 1} ]
})";

// Each task hands its parameters to one subtask, with defaults that a test can override. Object
// parameters without a default stay unbound until a test passes them, which the cases for missing
// values rely on. Animate has a further step, so that success also means that the sequence went on
// after the animation.
constexpr const char* kTasks = R"(
    task Add {
        params { object target; string type = "Engine.BoxCollider"; }
        group consecutive { Corvane.Tasks.Subtasks.Engine.AddComponentSubTask(target: target, componentName: type); }
    }
    task Get {
        params { object source; string type = "Engine.BoxCollider"; string path = ""; object found; }
        group consecutive {
            Corvane.Tasks.Subtasks.Engine.GetComponentSubTask(source: source, componentName: type, childPath: path,
                                                              output: found);
        }
    }
    task Remove {
        params { object source; string type = "Engine.BoxCollider"; }
        group consecutive {
            Corvane.Tasks.Subtasks.Engine.DestroyComponentSubTask(source: source, componentName: type);
        }
    }
    task RemoveAll {
        params { object sources; string type = "Engine.BoxCollider"; }
        group consecutive {
            Corvane.Tasks.Subtasks.Engine.DestroyComponentsSubTask(sources: sources, componentName: type);
        }
    }
    task SetProperty {
        params { object target; string type = "Camera"; string property = "fieldOfView"; object value = 30; }
        group consecutive {
            Corvane.Tasks.Subtasks.Engine.SetComponentPropertySubTask(target: target, componentName: type,
                propertyName: property, propertyValue: value);
        }
    }
    task Active {
        params { object target; object active; }
        group consecutive { Corvane.Tasks.Subtasks.Engine.SetActiveSubTask(target: target, active: active); }
    }
    task Rename {
        params { object target; }
        group consecutive { Corvane.Tasks.Subtasks.Engine.SetSceneObjectNameSubTask(sceneObject: target); }
    }
    task Child {
        params { object target; string name; object child; }
        group consecutive {
            Corvane.Tasks.Subtasks.Misc.GetChildSubTask(target: target, propertyName: name, output: child);
        }
    }
    task Camera {
        params { object camera; }
        group consecutive { Corvane.Tasks.Subtasks.Engine.GetMainCameraSubTask(camera: camera); }
    }
    task Ignore {
        params { object first; object last; }
        group consecutive { Corvane.Tasks.Subtasks.Engine.IgnoreCollisionSubTask(first: first, last: last); }
    }
    task Fade {
        params { object target; Color color = "255,0,0,255"; float seconds = 1; }
        group consecutive {
            Corvane.Tasks.Subtasks.Engine.SetShaderColorSubTask(target: target, parameter: "_Color", color: color,
                                                                seconds: seconds);
        }
    }
    task Animate {
        params { object target; string state = "Wave"; bool wait = true; object blend; }
        group consecutive {
            Corvane.Tasks.Subtasks.Engine.PlayEngineAnimationSubTask(target: target, animationName: state,
                waitForCompletion: wait, blendingTime: blend);
            Corvane.Tasks.Subtasks.Misc.SetValueSubTask(target: "x", propertyName: "y", value: 1);
        }
    }
)";

class ComponentSubTasksTest : public LibraryTest
{
protected:
    // The scripts are loaded after the base set-up, and each test gets its own pair of objects,
    // with Child placed below Root.
    void SetUp() override
    {
        LibraryTest::SetUp();
        Load(kTasks);
        root = Engine::SceneObject::Create("Root");
        child = Engine::SceneObject::Create("Child", root);
    }
    Engine::SceneObject* root = nullptr;
    Engine::SceneObject* child = nullptr;
};

TEST_F(ComponentSubTasksTest, AddAndGetComponentsByTypeName)
{
    // The target is a transform here, not a scene object; the component must land on the object
    // that owns it.
    EXPECT_TRUE(Run("Add", {{"target", &child->transform()}})->Succeeded());
    auto* collider = child->GetComponent<Engine::BoxCollider>();
    ASSERT_NE(collider, nullptr);
    // Found below the source, through a base class name too.
    EXPECT_EQ(Param(Run("Get", {{"source", root}}), "found").AsEngineObject(), collider);
    EXPECT_EQ(Param(Run("Get", {{"source", root}, {"type", "Engine.Collider"}}), "found").AsEngineObject(), collider);
    EXPECT_EQ(Param(Run("Get", {{"source", root}, {"path", "Child"}}), "found").AsEngineObject(), collider);
    // A child path that leads nowhere makes the step fail; it does not fall back to searching the
    // whole source.
    EXPECT_TRUE(Run("Get", {{"source", root}, {"path", "Nope"}})->Failed());
    // A number is no scene object and an unregistered name is no component type: both end as
    // failed tasks.
    EXPECT_TRUE(Run("Add", {{"target", 5}})->Failed());
    EXPECT_TRUE(Run("Add", {{"target", root}, {"type", "Game.NoSuchType"}})->Failed());
}

TEST_F(ComponentSubTasksTest, DestroySubtasksFindOnlyTheLibraryTypes)
{
    Engine::SceneObject* other = Engine::SceneObject::Create("Other");
    // These references test false once their component is destroyed, so they can be checked after
    // the object behind them is gone.
    Engine::Ref<Engine::BoxCollider> collider(child->AddComponent<Engine::BoxCollider>());
    Engine::Ref<Game::TaskTriggers::BaseAnimableComponent> animable(
        child->AddComponent<Game::TaskTriggers::BaseAnimableComponent>());
    const Corvane::Tasks::ValueList both{Value::From(other), Value::From(root)};

    // Engine and game component types are not found there: the step fails as for an unknown type.
    for (const char* type : {"Engine.BoxCollider", "Game.TaskTriggers.BaseAnimableComponent", "Corvane.UI.Nope"}) {
        auto one = Run("Remove", {{"source", root}, {"type", type}});
        EXPECT_TRUE(one->Failed()) << type;
        // The message must name the requested type, which separates a failed type lookup from a
        // component that was not found.
        EXPECT_NE(one->ErrorMsg.find(std::string("Could not load type '") + type + "'."), std::string::npos)
            << one->ErrorMsg;
        EXPECT_TRUE(Run("RemoveAll", {{"sources", both}, {"type", type}})->Failed()) << type;
    }
    // The frame comes before the check, so that a destruction put off to the end of the frame
    // would also show.
    Step();
    EXPECT_TRUE(collider);
    EXPECT_TRUE(animable);

    // The library's own types are.
    Corvane::RegisterPresentationTypes(Engine::Reflect::Registry::Instance());
    // The panel type was registered just before this, in the middle of the test, and its name can
    // now be resolved by the destroying subtasks.
    Engine::Ref<Corvane::UI::UIPanel> panel(child->AddComponent<Corvane::UI::UIPanel>());
    EXPECT_TRUE(Run("Remove", {{"source", root}, {"type", "Corvane.UI.UIPanel"}})->Succeeded());
    Step();
    EXPECT_FALSE(panel);
    Engine::Ref<Corvane::UI::UIPanel> a(other->AddComponent<Corvane::UI::UIPanel>());
    Engine::Ref<Corvane::UI::UIPanel> b(child->AddComponent<Corvane::UI::UIPanel>());
    // One panel sits on the first source itself and the other on a child of the second, so both
    // places are searched for each source in the list.
    EXPECT_TRUE(Run("RemoveAll", {{"sources", both}, {"type", "Corvane.UI.UIPanel"}})->Succeeded());
    Step();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    // The collider beside the panel on the same child is still alive: removal goes by type.
    EXPECT_TRUE(collider);
}

TEST_F(ComponentSubTasksTest, PropertiesNamesActiveFlagsAndChildren)
{
    auto* camera = child->AddComponent<Engine::Camera>();
    EXPECT_TRUE(Run("SetProperty", {{"target", child}})->Succeeded());
    // The value 30 is the script's default and an integer, yet it arrives in a float property.
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 30.0f);
    auto missing = Run("SetProperty", {{"target", root}});
    EXPECT_NE(missing->ErrorMsg.find("component Camera not found in object."), std::string::npos) << missing->ErrorMsg;

    // "active" is required even without a target.
    EXPECT_TRUE(Run("Active", {{"active", false}})->Succeeded());
    // Leaving out the target is accepted, as the line before shows, but leaving out active is not.
    EXPECT_TRUE(Run("Active")->Failed());
    Run("Active", {{"target", &child->transform()}, {"active", false}});
    EXPECT_FALSE(child->activeSelf());

    Run("Rename", {{"target", child}});
    // The script passes no name, so the subtask's own default is given to the object. The next
    // lookup uses that new name.
    EXPECT_EQ(child->name(), "_undef");
    // The output is the child's transform, not its scene object. The cast gives both sides the
    // common base type before the pointers are compared.
    EXPECT_EQ(Param(Run("Child", {{"target", root}, {"name", "_undef"}}), "child").AsEngineObject(),
              static_cast<Engine::Object*>(&child->transform()));
    auto noChild = Run("Child", {{"target", root}, {"name", "Nope"}});
    EXPECT_NE(noChild->ErrorMsg.find("There is no property with the name [Nope]"), std::string::npos);

    // Both outcomes are accepted: a scene without a main camera leaves the output absent, and
    // otherwise it must hold an object.
    EXPECT_TRUE(Param(Run("Camera"), "camera").IsAbsent() || Param(Run("Camera"), "camera").AsEngineObject());
}

TEST_F(ComponentSubTasksTest, IgnoreCollisionNeedsTwoColliders)
{
    auto* a = root->AddComponent<Engine::BoxCollider>();
    Engine::SceneObject* other = Engine::SceneObject::Create("Other");
    Engine::SceneObject* inner = Engine::SceneObject::Create("Inner", other);
    auto* b = inner->AddComponent<Engine::BoxCollider>();
    // The second collider sits on a child of the object passed as last, so the pair is found by
    // searching below both arguments.
    Run("Ignore", {{"first", root}, {"last", other}});
    EXPECT_TRUE(Engine::Physics::GetIgnoreCollision(a, b));
    Engine::SceneObject* bare = Engine::SceneObject::Create("Bare");
    // With one collider missing there is no pair to ignore, and the task still succeeds.
    EXPECT_TRUE(Run("Ignore", {{"first", root}, {"last", bare}})->Succeeded());
}

TEST_F(ComponentSubTasksTest, ShaderColourFadesFromTheStartToTheExactEnd)
{
    auto shared = std::make_shared<Engine::Material>(nullptr);
    // The fade starts from black with full alpha, so the red channel alone shows its progress from
    // 0 to 1.
    shared->SetColor("_Color", Engine::Color(0, 0, 0, 1));
    auto* renderer = child->AddComponent<Engine::MeshRenderer>();
    renderer->SetSharedMaterial(shared);
    Engine::SceneObject* other = Engine::SceneObject::Create("Other");
    // A second renderer uses the same material, which makes a change to the shared one matter
    // beyond the faded object.
    other->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(shared);

    auto status = Run("Fade", {{"target", root}});
    std::vector<float> reds;
    // The limit of 200 samples ends the loop if the fade never finishes; the status check after it
    // then fails.
    while (status->Running() && reds.size() < 200) {
        // The sample is taken before the step, so the first one shows the colour before a frame
        // has passed.
        reds.push_back(renderer->material()->GetColor("_Color").r);
        Step();
    }
    EXPECT_TRUE(status->Succeeded());
    EXPECT_FLOAT_EQ(reds.front(), 0.0f);
    // The fade lasts one second, and the 60 to 64 samples allowed fit frames of about a sixtieth
    // of a second, with a few to spare at the ends.
    EXPECT_GE(reds.size(), 60u);
    EXPECT_LE(reds.size(), 64u);
    // The end must be the full target value: the colour 255 in the script becomes 1.0, not the
    // value of the last step before it.
    EXPECT_FLOAT_EQ(renderer->material()->GetColor("_Color").r, 1.0f);
    // The renderer's own copy changed; the shared material did not.
    EXPECT_FLOAT_EQ(shared->GetColor("_Color").r, 0.0f);

    // No material below the target: a null-reference error.
    EXPECT_TRUE(Run("Fade", {{"target", Engine::SceneObject::Create("Bare")}, {"seconds", 0.0f}})->Failed());
}

TEST_F(ComponentSubTasksTest, AnimationWaitsForTheStateToBeEnteredAndLeft)
{
    auto* animator = child->AddComponent<Engine::Animator>();
    // The controller is attached before the task starts, since the subtask needs the state Wave to
    // be known by then.
    animator->SetRuntimeAnimatorController(Engine::AnimatorController::Parse("test", kController));
    auto status = Run("Animate", {{"target", root}});
    EXPECT_TRUE(status->Running());
    // After 0.3 seconds Wave is still inside its half second. The further 0.4 seconds bring the
    // total to 0.7, past its end and the return to Idle.
    StepSeconds(0.3f);
    EXPECT_TRUE(status->Running());
    StepSeconds(0.4f);
    EXPECT_TRUE(status->Succeeded()) << status->ErrorMsg;

    // Without waiting the task goes on in the same frame.
    EXPECT_TRUE(Run("Animate", {{"target", root}, {"wait", false}})->Succeeded());

    // No animator: an error line, and the task goes on.
    auto none = Run("Animate", {{"target", Engine::SceneObject::Create("Bare")}});
    EXPECT_TRUE(none->Succeeded());
    EXPECT_NE(Errors().find("No animator in target"), std::string::npos);

    // A state the animator lacks ends with an error instead of waiting for ever.
    auto unknown = Run("Animate", {{"target", root}, {"state", "Dance"}});
    // The failure is there without a step, so the unknown state is noticed in the starting call
    // and not by a timeout.
    EXPECT_TRUE(unknown->Failed());
    EXPECT_NE(unknown->ErrorMsg.find("Dance"), std::string::npos) << unknown->ErrorMsg;
}

} // namespace
