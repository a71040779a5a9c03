/*
 * Checks the visual subtasks, such as tweens, material blends, shakes, thrown objects and reward
 * items, by the state they leave and by how many frames they hold the task. A test runs a task
 * from the script with parameters, steps until it ends and reads transforms, colours or
 * components. The frame count matters because some steps wait for their effect to finish, while
 * others start it and let the task go on. Stage animation calls land in the journal, and the atlas
 * lookup and the reward view record what they were asked for.
 */
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Image.h"
#include "foundation/scene/Shaker.h"
#include "game/tasks/effects/EffectSubTasks.h"
#include "game/tasks/triggers/BaseAnimableComponent.h"
#include "game/tasks/triggers/GameTaskTriggersManager.h"
#include "tests/game/tasks/support/GameFixture.h"

using namespace Game::Tasks::Testing;

namespace {

// Vectors and colours are written as text, with colour channels from 0 to 255. A test can leave
// out any parameter that has a default.
constexpr const char* kTasks = R"(
    task Move { params { object target; float d = 0.5; } group consecutive {
        Game.Tasks.Effects.TweenPositionSubTask(target: target, position: "10,0,0", duration: d); } }
    task MoveLocal { params { object target; } group consecutive {
        Game.Tasks.Effects.TweenLocalPositionSubTask(target: target, position: "0,5,0", duration: 0.5); } }
    task Scale { params { object target; string ease = "Nope"; } group consecutive {
        Game.Tasks.Effects.TweenLocalScaleSubTask(target: target, scale: "3,3,3", duration: 1, easeType: ease); } }
    task Blend {
        params { object materials; float d = 0.5; bool ping = false; bool reverse = false; }
        group consecutive {
            Game.Tasks.Effects.TweenMaterialsSubTask(materialsList: materials, to: "255,255,255,255", duration: d,
                                                     pingPong: ping, reverse: reverse);
        }
    }
    task Stage { params { string state; } group consecutive {
        Game.Tasks.Effects.AnimateStageSubTask(duration: 0.5, state: state); } }
    task ShakeCam { params { object camera; } group consecutive {
        Game.Tasks.Effects.ShakeCameraSubTask(camera: camera, force: "1,1,0", duration: 0.5); } }
    task Shake { params { object target; } group consecutive {
        Game.Tasks.Effects.ShakeSubTask(target: target, force: "1,1,0", duration: 5); } }
    task Throw {
        params { object target; float h = 2; object anchor; bool destroy = false; }
        group consecutive {
            Game.Tasks.Effects.ThrowObjectTask(sourcePos: "0,0,0", targetPos: "10,0,0", duration: 1, maxHeight: h,
                                               target: target, targetAnchor: anchor, destroy: destroy);
        }
    }
    task Reward {
        params { object target; object atlasPath; object atlasName; }
        group consecutive {
            Game.Tasks.Effects.ShowRewardFxSubTask(sourcePos: "0,0,0", targetPosName: "hud-coins", duration: 0.1,
                target: target, iconName: "coin", atlasName: atlasName, atlasPath: atlasPath, value: "+5");
        }
    }
    task Item {
        params { object root; object made; object time; }
        group consecutive {
            Game.Tasks.Effects.CreateRewardItemSubTask(path: "Templates/RewardItem", root: root, blueprint: "duck",
                                                       version: 2, destroyTime: time, template: made);
        }
    }
)";

// Being a Behaviour lets a template attach it, and the interface lets the subtask tell it what to
// show without knowing the class.
class RecordingRewardView : public Engine::Behaviour, public Game::Tasks::IRewardItemView
{
public:
    void ShowChest(const std::shared_ptr<Engine::Sprite>&) override { shown.push_back("chest"); }
    void ShowModel(const std::string& id, int version) override
    {
        shown.push_back("model " + id + " " + std::to_string(version));
    }
    std::vector<std::string> shown;
};

class EffectSubTasksTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        Load(kTasks);
        target = Engine::SceneObject::Create("Target");
    }
    // Returns 0 for a task that ended inside Run. It gives up at 1000 frames, far above the counts
    // expected here, so a task that hangs shows up as a wrong count or end value.
    int FramesUntilDone(const TaskStatusPtr& status)
    {
        int frames = 0;
        while (status->Running() && frames < 1000) {
            Step();
            ++frames;
        }
        return frames;
    }
    Engine::SceneObject* target = nullptr;
};

TEST_F(EffectSubTasksTest, TransformTweens)
{
    auto move = Run("Move", {{"target", target}});
    // 0.5 s is 30 frames of 1/60 s, and about one more ends the task.
    EXPECT_NEAR(FramesUntilDone(move), 31, 1);
    EXPECT_NEAR(target->transform().position().x, 10.0f, 1e-3f);
    EXPECT_TRUE(log().Contains("Tween target Target"));
    // Duration 0 still yields one frame.
    EXPECT_EQ(FramesUntilDone(Run("Move", {{"target", target}, {"d", 0.0f}})), 1);

    // The local tweens end on the next frame and leave their tween running, even when the task is cancelled.
    auto local = Run("MoveLocal", {{"target", target}});
    EXPECT_EQ(FramesUntilDone(local), 1);
    // 0.6 s outlasts the 0.5 s tween, so its end value can be checked.
    StepSeconds(0.6f);
    EXPECT_NEAR(target->transform().localPosition().y, 5.0f, 1e-3f);

    // An ease the task engine does not know reads as Linear.
    Run("Scale", {{"target", target}});
    // Halfway through its 1 s, a linear tween from 1 to 3 stands at 2. The unknown ease is the
    // script's own default, "Nope".
    StepSeconds(0.5f);
    EXPECT_NEAR(target->transform().localScale().x, 2.0f, 0.1f);
}

TEST_F(EffectSubTasksTest, MaterialsBlendWithTheExactEndColourAndEqualStartsAllChange)
{
    auto a = std::make_shared<Engine::Material>(nullptr);
    auto b = std::make_shared<Engine::Material>(nullptr);
    // Both materials start from the same colour, so a blend that kept its start values by colour
    // and not by material could miss one of them.
    a->SetColor("_Color", Engine::Color(0, 0, 0, 1));
    b->SetColor("_Color", Engine::Color(0, 0, 0, 1));
    const Corvane::Tasks::ValueList list{Value::From(a), Value::From(b)};
    auto status = Run("Blend", {{"materials", list}});
    FramesUntilDone(status);
    // A channel of 255 in the script becomes exactly 1.0 here.
    EXPECT_FLOAT_EQ(a->GetColor("_Color").r, 1.0f);
    EXPECT_FLOAT_EQ(b->GetColor("_Color").r, 1.0f);

    // Ping-pong without durationOut: both phases of the same length, back at the start exactly.
    auto back = Run("Blend", {{"materials", list}, {"ping", true}, {"reverse", true}});
    // Two phases of 0.5 s are 60 frames, with about one more for each phase.
    EXPECT_NEAR(FramesUntilDone(back), 62, 2);
    EXPECT_FLOAT_EQ(a->GetColor("_Color").r, 1.0f);

    // Duration 0 without ping-pong changes nothing and ends in its first step.
    a->SetColor("_Color", Engine::Color(0.5f, 0, 0, 1));
    // No frame is stepped before the check, so the task has to end inside Run. Red was set to 0.5,
    // which is neither end of the earlier blend, so an unwanted change would show.
    EXPECT_TRUE(Run("Blend", {{"materials", list}, {"d", 0.0f}})->Succeeded());
    EXPECT_FLOAT_EQ(a->GetColor("_Color").r, 0.5f);
}

TEST_F(EffectSubTasksTest, StageAnimationsNeedTheMapState)
{
    FramesUntilDone(Run("Stage", {{"state", "completed"}}));
    FramesUntilDone(Run("Stage", {{"state", "newIsland"}}));
    FramesUntilDone(Run("Stage", {{"state", "Completed"}}));
    logic->state = Game::Tasks::GameState::GamePlay;
    // In the GamePlay state the step still holds the task for its 0.5 s, though it starts no stage
    // animation.
    EXPECT_NEAR(FramesUntilDone(Run("Stage", {{"state", "completed"}})), 31, 1);
    // The journal joins the calls of all four runs, and the run in GamePlay must not add one.
    EXPECT_EQ(journal.Text(), "AnimateCompletedStages AnimateActivatedStages");
}

TEST_F(EffectSubTasksTest, ShakesGetOrAddOneShaker)
{
    auto* camera = Engine::SceneObject::Create("Cam")->AddComponent<Engine::Camera>();
    // The camera shake holds the task for its whole 0.5 s. ShakeSubTask below has a duration of 5
    // but releases the task after one frame, with the shaker still at work.
    EXPECT_NEAR(FramesUntilDone(Run("ShakeCam", {{"camera", camera}})), 31, 1);
    ASSERT_NE(camera->gameObject().GetComponent<Game::Utils::Shaker>(), nullptr);

    EXPECT_EQ(FramesUntilDone(Run("Shake", {{"target", target}})), 1);
    EXPECT_EQ(FramesUntilDone(Run("Shake", {{"target", target}})), 1);
    // The second run has to reuse the Shaker that the first one added.
    EXPECT_EQ(target->GetComponents<Game::Utils::Shaker>().size(), 1u);
    EXPECT_TRUE(target->GetComponent<Game::Utils::Shaker>()->shaking);
}

TEST_F(EffectSubTasksTest, ArcLiftAndFlight)
{
    using Game::Tasks::Effects::ArcHeight;
    // The values fit the parabola 4 * h * t * (1 - t): at t = 0.25 and h = 2 that is 4 * 2 * 0.25
    // * 0.75 = 1.5, and the peak at t = 0.5 equals h.
    EXPECT_FLOAT_EQ(ArcHeight(0.25f, 2), 1.5f);
    EXPECT_FLOAT_EQ(ArcHeight(0.5f, 2), 2.0f);
    EXPECT_FLOAT_EQ(ArcHeight(0.75f, 2), 1.5f);

    // Height 0: a straight line.
    auto flat = Run("Throw", {{"target", target}, {"h", 0.0f}});
    float maxY = 0;
    // The height is watched in each frame, since a look at the end alone would miss an arc that
    // had already come down again.
    while (flat->Running()) {
        Step();
        maxY = std::max(maxY, std::abs(target->transform().position().y));
    }
    EXPECT_FLOAT_EQ(maxY, 0.0f);
    EXPECT_EQ(target->transform().position(), glm::vec3(10, 0, 0));

    // A moving anchor: the flight ends on it; with destroy the object goes.
    Engine::SceneObject* anchor = Engine::SceneObject::Create("Anchor");
    anchor->transform().SetPosition({0, 0, 20});
    // Taken before the flight because the raw target pointer dangles once the object is destroyed,
    // while the Ref then tests false.
    Engine::Ref<Engine::SceneObject> ref(target);
    // The target is passed here as a Transform and above as a SceneObject; the step accepts both.
    auto chase = Run("Throw", {{"target", &target->transform()}, {"anchor", &anchor->transform()}, {"destroy", true}});
    // About 10 of the 60 frames have passed when the anchor moves from z 20 to z 30, so the flight
    // has to cope with a goal that shifts on the way.
    Step(10);
    anchor->transform().SetPosition({0, 0, 30});
    FramesUntilDone(chase);
    EXPECT_FALSE(ref);
}

TEST_F(EffectSubTasksTest, RewardIconFliesToTheAnimableComponent)
{
    auto* manager =
        Engine::SceneObject::Create("Triggers")->AddComponent<Game::TaskTriggers::GameTaskTriggersManager>();
    (void)manager;
    Engine::SceneObject* hud = Engine::SceneObject::Create("hud-coins");
    // The object's name matches targetPosName in the script, and its position is where the icon
    // must arrive.
    hud->transform().SetPosition({4, 4, 0});
    hud->AddComponent<Game::TaskTriggers::BaseAnimableComponent>();
    std::vector<std::string> asked;
    // Notes the request and returns an empty pointer, so the flight must also work when no sprite
    // is found.
    Game::Tasks::GameServices::getAtlasSprite = [&asked](const std::string& atlas, const std::string& name) {
        asked.push_back(atlas + ":" + name);
        return std::shared_ptr<Engine::Sprite>();
    };
    Engine::SceneObject::Create("Image", target)->AddComponent<Engine::UI::Image>();
    FramesUntilDone(Run("Reward", {{"target", target}, {"atlasName", "Hud"}}));
    EXPECT_EQ(target->transform().position(), glm::vec3(4, 4, 0));
    // An empty atlas path sets no sprite even with a name.
    FramesUntilDone(Run("Reward", {{"target", target}, {"atlasName", "Hud"}, {"atlasPath", ""}}));
    FramesUntilDone(Run("Reward", {{"target", target}, {"atlasPath", "Atlases/Shop"}}));
    // Three runs lead to two requests. A name alone gets "Atlases/" put before it, while a path
    // that is given is used as it stands.
    EXPECT_EQ(asked, (std::vector<std::string>{"Atlases/Hud:coin", "Atlases/Shop:coin"}));
}

TEST_F(EffectSubTasksTest, RewardItemUnderItsRoot)
{
    Engine::Resources::RegisterTemplate("Templates/RewardItem", [](Engine::SceneObject& root) {
        root.AddComponent<RecordingRewardView>();
        // Placed away from the origin so that the zero position expected below proves the step
        // resets it.
        root.transform().SetLocalPosition({3, 3, 3});
    });
    Engine::SceneObject* root = Engine::SceneObject::Create("Root");
    // With the root at scale 2, a world scale of 1 means that the item ends up with a local scale
    // of 0.5.
    root->transform().SetLocalScale({2, 2, 2});
    auto status = Run("Item", {{"root", root}, {"time", 1.0f}});
    // The script passes made as the template argument, and the step writes the created object back
    // into it. It is read right after Run, so the item has to exist before the first frame is
    // stepped.
    auto* made = dynamic_cast<Engine::SceneObject*>(Param(status, "made").AsEngineObject());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform().parent(), &root->transform());
    EXPECT_EQ(made->transform().localPosition(), glm::vec3(0, 0, 0));
    EXPECT_NEAR(made->transform().lossyScale().x, 1.0f, 1e-5f);
    // The blueprint and version lead to a single ShowModel call, and ShowChest is not used.
    EXPECT_EQ(made->GetComponent<RecordingRewardView>()->shown, (std::vector<std::string>{"model duck 2"}));
    Engine::Ref<Engine::SceneObject> ref(made);
    // 1.1 s is just past the destroyTime of 1 s, after which the item must be gone.
    StepSeconds(1.1f);
    EXPECT_FALSE(ref);
}

} // namespace
