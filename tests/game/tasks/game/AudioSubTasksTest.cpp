/*
 * Runs small task scripts against a live scene and checks what the sub-tasks for sound, skybox,
 * glitch, background colours, tweens and positions leave behind. The fixture builds the managers,
 * then loads the scripts. A test starts one with Run, passing parameters by name, and reads back
 * the returned status, the scene or the log. Some effects are complete when Run returns, while
 * others need frames, which the tests advance with Step or StepSeconds. The expected frame counts
 * assume 60 frames per second.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UITweener.h"
#include "foundation/scene/BackgroundFader.h"
#include "game/tasks/triggers/BaseAnimableComponent.h"
#include "game/tasks/triggers/GameTaskTriggersManager.h"
#include "presentation/sound/MusicManager.h"
#include "presentation/sound/SoundChannel.h"
#include "presentation/sound/SoundManager.h"
#include "tests/game/tasks/support/GameFixture.h"
#include "tests/game/tasks/support/UISupport.h"

using namespace Game::Tasks::Testing;
using Game::TaskTriggers::BaseAnimableComponent;

namespace {

// Parameter defaults let a test override only what it needs: Run("Fx") plays "Click". Where a
// sub-task writes results, as in Find and Where, the parameter bound to it is read back from the
// status afterwards.
constexpr const char* kTasks = R"(
    task Fx { params { string name = "Click"; } group consecutive { Game.Tasks.PlayFxSubTask(audioName: name); } }
    task Music { group consecutive { Game.Tasks.PlayMusicSubTask(audioName: "Island1"); } }
    task Duck { group consecutive {
        Game.Tasks.PlayMusicFadeInOutTask();
        Corvane.Tasks.Subtasks.Misc.SetValueSubTask(target: "x", propertyName: "y", value: 1); } }
    task Sky { params { string path = ""; } group consecutive { Game.Tasks.SetSkyboxSubTask(path: path); } }
    task SkyNone { group consecutive { Game.Tasks.SetSkyboxSubTask(); } }
    task Glitch { group consecutive { Game.Tasks.ShowGlitchSubTask(); } }
    task Fader { params { object camera; } group consecutive {
        Game.Tasks.SetBackgroundFaderColorsSubTask(camera: camera, color1: "255,0,0,255", color2: "0,0,255,255"); } }
    task Tweens { params { string id; bool wait = true; } group consecutive {
        Game.Tasks.RunAnimableTweenSubTask(componentId: id, waitToEnd: wait); } }
    task Animate { params { string ids; } group consecutive {
        Game.Tasks.AnimAnimableComponentSubTask(componentId: ids, animation: "hide"); } }
    task Find { params { string id; bool found = true; object object = "old"; } group consecutive {
        Game.Tasks.GetAnimableComponentGOSubTask(componentId: id, found: found, object: object); } }
    task Where { params { object target; Vector3 world; Vector3 local; } group consecutive {
        Game.Tasks.GetPositionSubTask(target: target, position: world, localPosition: local); } }
)";

class AudioSubTasksTest : public GameFixture
{
protected:
    // The order matters: the base fixture comes first, then both sound managers, which get a frame
    // before the trigger manager is created and the scripts are loaded.
    void SetUp() override
    {
        GameFixture::SetUp();
        Engine::SceneObject::Create("SoundManager")->AddComponent<Corvane::Sound::SoundManager>();
        Engine::SceneObject::Create("MusicManager")->AddComponent<Game::Sound::MusicManager>();
        Step();
        triggers = Engine::SceneObject::Create("Triggers")->AddComponent<Game::TaskTriggers::GameTaskTriggersManager>();
        Load(kTasks);
    }
    // Returns 0 for a task that has already ended. The cap of 1000 frames stops a stuck task from
    // hanging the run; the 1000 it then returns falls outside the ranges the tests accept.
    int FramesUntilDone(const TaskStatusPtr& status)
    {
        int frames = 0;
        while (status->Running() && frames < 1000) {
            Step();
            ++frames;
        }
        return frames;
    }
    Game::TaskTriggers::GameTaskTriggersManager* triggers = nullptr;
};

TEST_F(AudioSubTasksTest, SoundsAndMusic)
{
    EXPECT_TRUE(Run("Fx")->Succeeded());
    auto* sounds = Corvane::Sound::SoundManager::Instance();
    // Counts the active channel objects, so one "Click" must occupy exactly one UI channel.
    int playing = 0;
    for (auto& channel : sounds->uiChannels) {
        playing += channel->gameObject().activeSelf() ? 1 : 0;
    }
    EXPECT_EQ(playing, 1);
    EXPECT_TRUE(Run("Fx", {{"name", ""}})->Succeeded());

    // Only the clip name: shut the others, volume 1, keep progress, 2 s fade.
    EXPECT_TRUE(Run("Music")->Succeeded());
    auto* music = Game::Sound::MusicManager::Instance();
    auto* channel = music->ChannelOf("Island1");
    ASSERT_NE(channel, nullptr);
    // Halfway through the 2 s fade the volume is 1.0 / 2.0 = 0.5. The tolerance of 0.02 is wider
    // than the 1/120 that one frame adds.
    StepSeconds(1.0f);
    EXPECT_NEAR(channel->Volume(), 0.5f, 0.02f);
    // Brings the total to 2.1 s, just past the end of the fade, so the volume must have settled at
    // 1.
    StepSeconds(1.1f);
    EXPECT_NEAR(channel->Volume(), 1.0f, 1e-3f);

    // Ducking does not hold the task up.
    EXPECT_TRUE(Run("Duck")->Succeeded());
    // The task had already succeeded, so the fall to silence during this second shows the fade
    // running on without it.
    StepSeconds(1.0f);
    EXPECT_NEAR(channel->Volume(), 0.0f, 0.02f);
}

TEST_F(AudioSubTasksTest, SkyGlitchAndBackground)
{
    // Registers the material under the path that the Sky task loads it from, so this has to come
    // before Run.
    SetResourceText("Materials/Night", R"({"shader": "Unlit/Color", "colors": {"_Color": [0, 0, 0]}})");
    Run("Sky", {{"path", "Materials/Night"}});
    EXPECT_TRUE(Engine::RenderSettings::skybox());
    // SkyNone passes no path, which removes the skybox set just before and still writes a log
    // line.
    Run("SkyNone");
    EXPECT_FALSE(Engine::RenderSettings::skybox());
    EXPECT_TRUE(log().Contains("Setskybox "));

    // Without a main screen the glitch is skipped but its time is still waited.
    EXPECT_NEAR(FramesUntilDone(Run("Glitch")), 61, 1);
    auto* ui = MakeInterface();
    RegisterScreen<FakeMainScreen>("MainScreen");
    auto* main = dynamic_cast<FakeMainScreen*>(ui->ShowScreen("MainScreen"));
    Step();
    EXPECT_NEAR(FramesUntilDone(Run("Glitch")), 61, 1);
    // Exactly one entry is expected, because the earlier Glitch run happened before this screen
    // existed.
    EXPECT_EQ(main->calls, (std::vector<std::string>{"Glitch 1.0"}));

    // The fader sits on a child of the camera object, while the task receives only the camera
    // component, so the sub-task has to search below it.
    Engine::SceneObject* cam = Engine::SceneObject::Create("Cam");
    auto* camera = cam->AddComponent<Engine::Camera>();
    Engine::SceneObject* back = Engine::SceneObject::Create("Back", cam);
    back->AddComponent<Engine::SpriteRenderer>();
    auto* fader = back->AddComponent<Game::Utils::BackgroundFader>();
    EXPECT_TRUE(Run("Fader", {{"camera", camera}})->Succeeded());
    // The script gives colours as bytes and the fader holds fractions: "255,0,0,255" becomes 1, 0,
    // 0, 1.
    EXPECT_EQ(fader->color1, Engine::Color(1, 0, 0, 1));
    EXPECT_EQ(fader->color2, Engine::Color(0, 0, 1, 1));
}

TEST_F(AudioSubTasksTest, AnimableComponentsFromTasks)
{
    // Tasks address the component by its object's name, here "slot". The tweens live on child
    // objects and are in place before the component is added.
    Engine::SceneObject* slot = Engine::SceneObject::Create("slot");
    auto* tween = Engine::SceneObject::Create("Short", slot)->AddComponent<Engine::UI::TweenScale>();
    tween->duration = 0.2f;
    auto* longer = Engine::SceneObject::Create("Long", slot)->AddComponent<Engine::UI::TweenScale>();
    longer->duration = 1.0f;
    slot->AddComponent<BaseAnimableComponent>();

    // Without waiting it ends in its first step; waiting ends after the shortest tween.
    EXPECT_TRUE(Run("Tweens", {{"id", "slot"}, {"wait", false}})->Succeeded());
    auto waiting = Run("Tweens", {{"id", "slot"}});
    const int frames = FramesUntilDone(waiting);
    // 0.2 s is 12 frames and the long tween would need 60, so a count from 12 to 14 shows that the
    // short one ended the wait.
    EXPECT_GE(frames, 12);
    EXPECT_LE(frames, 14);

    // Not registered, or no tween to finish: the step ends instead of waiting.
    EXPECT_TRUE(Run("Tweens", {{"id", "ghost"}})->Succeeded());
    Engine::SceneObject::Create("bare")->AddComponent<BaseAnimableComponent>();
    EXPECT_TRUE(Run("Tweens", {{"id", "bare"}})->Succeeded());

    // Three ids, the second unknown: the others animate, one error.
    Engine::SceneObject* a = Engine::SceneObject::Create("a");
    a->AddComponent<BaseAnimableComponent>();
    Engine::SceneObject* c = Engine::SceneObject::Create("c");
    c->AddComponent<BaseAnimableComponent>();
    // Clearing first makes the count below cover this run alone.
    log().Clear();
    auto animate = Run("Animate", {{"ids", "a,b,c"}});
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(c->activeSelf());
    EXPECT_EQ(log().CountContaining("Animable Component ID b missing"), 1);
    // Both objects are already hidden when Run returns, yet the task needs one more frame to end.
    EXPECT_TRUE(animate->Running());
    Step();
    EXPECT_TRUE(animate->Succeeded());

    auto found = Run("Find", {{"id", "slot"}});
    EXPECT_TRUE(Param(found, "found").As<bool>());
    EXPECT_EQ(Param(found, "object").AsEngineObject(), slot);
    // For an unknown id the sub-task writes false over the default of true but leaves object
    // alone, so "old" survives.
    auto missing = Run("Find", {{"id", "ghost"}});
    EXPECT_FALSE(Param(missing, "found").As<bool>());
    EXPECT_EQ(Param(missing, "object").ToString(), "old");
}

TEST_F(AudioSubTasksTest, PositionsOfAnyObjectKind)
{
    Engine::SceneObject* parent = Engine::SceneObject::Create("P");
    parent->transform().SetPosition({10, 0, 0});
    Engine::SceneObject* child = Engine::SceneObject::Create("C", parent);
    // The parent is only moved, not rotated or scaled, so the world position is the sum: (10,0,0)
    // + (1,2,3) = (11,2,3).
    child->transform().SetLocalPosition({1, 2, 3});
    auto* camera = child->AddComponent<Engine::Camera>();
    // The same object is passed once as a scene object and once through its camera component; both
    // must resolve to the same transform.
    for (Value target : {Value::From(child), Value::From(camera)}) {
        auto status = Run("Where", {{"target", target}});
        EXPECT_EQ(Param(status, "world").As<glm::vec3>(), glm::vec3(11, 2, 3));
        EXPECT_EQ(Param(status, "local").As<glm::vec3>(), glm::vec3(1, 2, 3));
    }
}

} // namespace
