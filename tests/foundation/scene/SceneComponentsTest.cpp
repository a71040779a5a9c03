/*
 * Runs small scene behaviours frame by frame in a headless engine and checks what they leave on
 * transforms, materials, labels and the log. A test builds its scene objects by hand, adds the
 * component, then advances the simulated clock with Step or StepSeconds before it looks at the
 * result. Objects that may be destroyed on the way are watched through Ref, which tests false once
 * its object is gone, since a raw pointer could not be read by then. Hooks that outlive a test,
 * such as the task runner, the label drawer and the debug-build flag, are put back before it ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/GlitchEffect.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "foundation/scene/AnimationEventListener.h"
#include "foundation/scene/AutoDestroyParticle.h"
#include "foundation/scene/BackgroundFader.h"
#include "foundation/scene/CameraGlitchController.h"
#include "foundation/scene/ConfiguredTasks.h"
#include "foundation/scene/HUDVersion.h"
#include "foundation/scene/LookAtCamera.h"
#include "foundation/scene/ParticleSystemAutoDestroy.h"
#include "foundation/scene/ParticlesDestroyer.h"
#include "foundation/scene/Shaker.h"
#include "foundation/scene/Vector3Extensions.h"
#include "tests/support/HeadlessTest.h"

using namespace Engine;
using namespace Game::Utils;

namespace {

constexpr float kDt = 0.125f;

class SceneComponentsTest : public Testing::HeadlessTest
{};

// Shaker

TEST_F(SceneComponentsTest, ATimedShakeStaysWithinItsForceAndEndsExactlyAtRest)
{
    SceneObject* o = SceneObject::Create("cam");
    o->transform().SetLocalPosition({1, 2, 3});
    auto* s = o->AddComponent<Shaker>();
    s->Shake({0.1f, 0.1f, 0}, 0.5f);
    bool moved = false;
    // Three frames use 0.375 s of the 0.5 s, so the shake is still running at each of these
    // checks.
    for (int i = 0; i < 3; ++i) {
        Step(1, kDt);
        glm::vec3 d = o->transform().localPosition() - glm::vec3(1, 2, 3);
        EXPECT_LE(std::abs(d.x), 0.1f + 1e-6f);
        EXPECT_LE(std::abs(d.y), 0.1f + 1e-6f);
        // The force on z is zero, so z must not change at all, while x and y get a small tolerance
        // for the rounding in the subtraction above.
        EXPECT_EQ(d.z, 0.0f);
        moved = moved || d != glm::vec3(0);
    }
    EXPECT_TRUE(moved);
    Step(1, kDt); // 0.5 s used up
    // The comparison is exact: the rest position has to be written back, not merely approached, or
    // small offsets would add up over many shakes.
    EXPECT_EQ(o->transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_FALSE(s->shaking);
}

TEST_F(SceneComponentsTest, AShakeWithoutDurationRunsUntilStopAndStopWhenStillChangesNothing)
{
    SceneObject* o = SceneObject::Create("cam");
    auto* s = o->AddComponent<Shaker>();
    s->Stop();
    EXPECT_EQ(o->transform().localPosition(), glm::vec3(0));
    // An empty duration means no time limit; the 40 frames that follow make 5 s.
    s->Shake({1, 1, 1}, std::nullopt);
    Step(40, kDt);
    EXPECT_TRUE(s->shaking);
    s->Stop();
    EXPECT_EQ(o->transform().localPosition(), glm::vec3(0));
    // The object is moved by hand after the shake has ended. A second Stop must not write the old
    // rest position (0, 0, 0) over (5, 0, 0).
    o->transform().SetLocalPosition({5, 0, 0});
    s->Stop();
    EXPECT_EQ(o->transform().localPosition(), glm::vec3(5, 0, 0));
}

TEST_F(SceneComponentsTest, RepeatedShakesComeBackToTheFirstRestPosition)
{
    SceneObject* o = SceneObject::Create("cam");
    o->transform().SetLocalPosition({0, 10, -5});
    auto* s = o->AddComponent<Shaker>();
    for (int i = 0; i < 5; ++i) {
        // Each shake lasts three frames but only two are run, so from the second round on Shake
        // meets an object that is already displaced. If it took that displaced position as the new
        // rest, the object would wander off a little more with each call.
        s->Shake({0.5f, 0.5f, 0.5f}, 0.375f);
        Step(2, kDt); // a new shake starts while the last one runs
    }
    // The last shake has 0.125 s left, so four frames are more than enough to finish it.
    Step(4, kDt);
    EXPECT_FALSE(s->shaking);
    EXPECT_EQ(o->transform().localPosition(), glm::vec3(0, 10, -5));
}

TEST_F(SceneComponentsTest, ChangingOrLosingTheTargetPutsItBack)
{
    SceneObject* a = SceneObject::Create("a");
    SceneObject* b = SceneObject::Create("b");
    b->transform().SetLocalPosition({7, 7, 7});
    // Create puts the shaker on an object of its own and moves the transform passed in, so shaker
    // and target are separate objects here, unlike in the tests above.
    Shaker* s = Shaker::Create({1, 1, 1}, std::nullopt, &a->transform());
    EXPECT_EQ(s->gameObject().name(), "CameraShaker");
    Step(2, kDt);
    // The order inside the switch matters: the old target has to return to rest before center is
    // taken from the new one, or "a" would stay displaced for good.
    s->SetTarget(&b->transform());
    EXPECT_EQ(a->transform().localPosition(), glm::vec3(0));
    EXPECT_EQ(s->center, glm::vec3(7, 7, 7));
    Step(2, kDt);
    s->SetEnabled(false); // switched off mid-shake: the target goes back to rest
    EXPECT_EQ(b->transform().localPosition(), glm::vec3(7, 7, 7));
    s->SetEnabled(true);
    s->SetTarget(nullptr);
    EXPECT_EQ(s->center, glm::vec3(0));
    Object::Destroy(b);
    // No expectation follows. The point is that shaking without a target, after the former one was
    // destroyed, runs through its frames.
    s->Shake({1, 1, 1}, std::nullopt);
    Step(2, kDt);
}

// Particle clean-up

ParticleSystem* Effect(const std::string& name, bool loop, float duration, float lifetime)
{
    // A system that does not loop emits for the given duration, and its last particle lives on for
    // the lifetime, so it ends at about duration + lifetime: 0.25 + 0.1 gives 0.35 s.
    auto* p = SceneObject::Create(name)->AddComponent<ParticleSystem>();
    p->SetLoop(loop);
    p->SetDuration(duration);
    p->SetStartLifetime(lifetime);
    return p;
}

TEST_F(SceneComponentsTest, ParticlesDestroyerTimesOutOnALoopingSystem)
{
    ParticleSystem* p = Effect("fx", true, 1, 1);
    Ref<SceneObject> target(&p->gameObject());
    Step(1, 0.5f);
    // A looping system does not finish by itself, so only the 3 s timeout can end the wait.
    ParticlesDestroyer* d = ParticlesDestroyer::Create(&p->gameObject(), p, true, 3.0f);
    Ref<SceneObject> container(&d->gameObject());
    EXPECT_EQ(container->name(), "particlesDestroyer");
    // The first step adds this frame's 0.5 s; the sum reaches 3 s after five more frames.
    Step(5, 0.5f);
    EXPECT_TRUE(target);
    Step(1, 0.5f);
    EXPECT_FALSE(target);
    EXPECT_FALSE(container);
}

TEST_F(SceneComponentsTest, ParticlesDestroyerOnAFinishedSystemDestroysInTheSameFrame)
{
    ParticleSystem* p = Effect("fx", false, 0.25f, 0.1f);
    // Four frames make 0.5 s, past the system's end at about 0.35 s, so it is already dead when
    // the destroyer is created.
    Step(4, kDt);
    ASSERT_FALSE(p->IsAlive());
    Ref<SceneObject> target(&p->gameObject());
    // The timeout of 50 s cannot run out in the single frame below, so the removal must come from
    // noticing that the system is finished.
    ParticlesDestroyer* d = ParticlesDestroyer::Create(&p->gameObject(), p, true, 50, false);
    Ref<SceneObject> container(&d->gameObject());
    Step(1, kDt);
    EXPECT_FALSE(target);
    EXPECT_TRUE(container); // kept without destroyContainer
}

TEST_F(SceneComponentsTest, ParticlesDestroyerWithZeroTimeoutAndRemovingStopsIt)
{
    ParticleSystem* p = Effect("fx", true, 1, 1);
    Ref<SceneObject> target(&p->gameObject());
    // With a timeout of zero the first frame already ends the wait, even though the system loops.
    ParticlesDestroyer::Create(&p->gameObject(), p, true, 0);
    Step(1, kDt);
    EXPECT_FALSE(target);

    ParticleSystem* q = Effect("fx2", true, 1, 1);
    Ref<SceneObject> kept(&q->gameObject());
    ParticlesDestroyer* d = ParticlesDestroyer::Create(&q->gameObject(), q, true, 1);
    // Removing cancels the pending clean-up: the 20 frames below make 2.5 s, well over the 1 s
    // timeout, and the target is still there.
    d->Removing();
    Step(20, kDt);
    EXPECT_TRUE(kept);
}

TEST_F(SceneComponentsTest, AutoDestroyParticleRemovesItsObjectAtTheHalfSecondCheckAfterItDies)
{
    ParticleSystem* p = Effect("fx", false, 1.0f, 0.2f); // last particle gone at 1.2 s
    Ref<SceneObject> o(&p->gameObject());
    p->gameObject().AddComponent<AutoDestroyParticle>();
    StepSeconds(1.375f, kDt);
    EXPECT_TRUE(o);           // the check at 1.0 s found it alive
    StepSeconds(0.125f, kDt); // the check at 1.5 s
    EXPECT_FALSE(o);

    ParticleSystem* q = Effect("fx2", false, 0.25f, 0.1f);
    // OnlyDeactivate replaces destruction, so the Ref stays valid and just the active flag drops.
    // This system ends at about 0.35 s, which the check at 0.5 s then finds.
    q->gameObject().AddComponent<AutoDestroyParticle>()->OnlyDeactivate = true;
    Ref<SceneObject> r(&q->gameObject());
    StepSeconds(0.5f, kDt);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->activeSelf());
}

TEST_F(SceneComponentsTest, ParticleSystemAutoDestroyRemovesTheRootOrLogsWhenThereIsNoSystem)
{
    SceneObject* root = SceneObject::Create("root");
    ParticleSystem* p = Effect("fx", false, 0.25f, 0.1f);
    p->transform().SetParent(&root->transform());
    auto* a = p->gameObject().AddComponent<Corvane::Utils::ParticleSystemAutoDestroy>();
    // The component sits on the particle object but removes the object named by root, which here
    // is the parent and takes the child with it.
    a->root = root;
    Ref<SceneObject> r(root);
    // The system's end at about 0.35 s falls inside the third frame, and the root still exists
    // after it. Two more frames leave room for the removal to happen.
    Step(3, kDt);
    EXPECT_TRUE(r);
    Step(2, kDt);
    EXPECT_FALSE(r);

    SceneObject* bare = SceneObject::Create("bare");
    bare->AddComponent<Corvane::Utils::ParticleSystemAutoDestroy>();
    // The error is logged as soon as the component is added, before a frame has run, and the
    // object itself is left in the scene.
    EXPECT_TRUE(log().Contains(LogType::Error, "Missing ParticleSystem"));
    Ref<SceneObject> b(bare);
    Step(4, kDt);
    EXPECT_TRUE(b);
}

// Animation events

TEST_F(SceneComponentsTest, AnimationEventsRunBoundActionsAndConfiguredTasks)
{
    std::vector<std::string> tasks;
    // This runner stands in for real task execution and records the task name followed by its
    // field names. The expected strings below therefore show which fields were passed, but not
    // their values.
    ConfiguredTasks::SetRunner([&](const std::string& name, const ConfiguredTasks::Fields& fields, const std::string&) {
        std::string line = name;
        for (auto& [k, v] : fields)
            line += " " + k;
        tasks.push_back(line);
    });
    SceneObject* o = SceneObject::Create("item");
    auto* listener = o->AddComponent<AnimationEventListener>();
    int steps = 0;
    listener->AddAction("firstStep", [&] { ++steps; });
    listener->ActionEventString("unbound"); // nothing happens
    listener->ActionEventString("firstStep");
    listener->AddAction("firstStep", [&] { steps += 10; }); // replaces the binding
    listener->ActionEventString("firstStep");
    listener->RemoveAction("firstStep");
    listener->ActionEventString("firstStep");
    // The first binding adds 1 and its replacement adds 10. Had the second AddAction been kept
    // beside the first, the sum would be 12, and a call after RemoveAction would raise it further.
    EXPECT_EQ(steps, 11);

    listener->AddAction("firstStep", [&] { ++steps; });
    auto* animator = o->AddComponent<Animator>();
    // Each event calls the listener method named by "function" with the text in "string", so the
    // first one ends in the action bound as firstStep.
    animator->SetRuntimeAnimatorController(AnimatorController::Parse("item", R"({"states": [{"name": "RemoveList",
        "length": 0.5, "events": [{"time": 0.125, "function": "ActionEventString", "string": "firstStep"},
                                  {"time": 0.25, "function": "SpawnFx", "string": "Particles/Puff"},
                                  {"time": 0.5, "function": "PlaySound", "string": "Pop"}]}]})"));
    // Four frames reach 0.5 s, which is both the clip's end and the time of the last event, so an
    // event on the very end has to fire too.
    Step(4, kDt);
    EXPECT_EQ(steps, 12);
    EXPECT_EQ(tasks, (std::vector<std::string>{"SpawnFx path container selfDestruct", "PlayFx path"}));
    EXPECT_FALSE(log().Contains(LogType::Error, "no receiver"));

    // Clearing the runner also drops its reference to the local tasks vector. A sound requested
    // without a runner gives a warning that names the PlayFx task.
    ConfiguredTasks::SetRunner(nullptr);
    listener->PlaySound("Pop");
    EXPECT_TRUE(log().Contains(LogType::Warning, "PlayFx"));
}

// Looks

TEST_F(SceneComponentsTest, BackgroundFaderColoursItsOwnMaterialCopy)
{
    auto shared = std::make_shared<Material>(Shader::Find("Unlit/Gradient"));
    auto* r = SceneObject::Create("bg")->AddComponent<SpriteRenderer>();
    r->SetSharedMaterial(shared);
    auto* f = r->gameObject().AddComponent<BackgroundFader>(); // not wired yet when it wakes
    f->background = r;
    // The background was assigned after the component woke, so the material copy has to be in
    // place by the time this call returns.
    f->UpdateColor(Color::red(), Color::blue());
    ASSERT_TRUE(f->gradientProxy);
    EXPECT_NE(f->gradientProxy, shared);
    EXPECT_EQ(f->gradientProxy->GetColor("_Color"), Color::red());
    EXPECT_EQ(f->gradientProxy->GetColor("_Color2"), Color::blue());
    // The shared material keeps its white, so other renderers that use it would not change colour.
    EXPECT_EQ(shared->GetColor("_Color"), Color::white());
}

TEST_F(SceneComponentsTest, GlitchSwitchLeavesTheSpriteHidden)
{
    SceneObject* cam = SceneObject::Create("cam");
    auto* effect = cam->AddComponent<GlitchEffect>();
    SceneObject* sprite = SceneObject::Create("glitch", cam);
    auto* c = cam->AddComponent<CameraGlitchController>();
    c->effect = effect;
    c->glitchSprite = sprite->AddComponent<MeshRenderer>();
    c->SetEnableGlitch(true);
    EXPECT_TRUE(c->GlitchEnabled());
    EXPECT_FALSE(sprite->activeSelf());
    c->SetEnableGlitch(false);
    EXPECT_FALSE(c->GlitchEnabled());
    auto tex = std::make_shared<Texture2D>(2, 2);
    c->SetTexture(tex);
    EXPECT_EQ(c->glitchSprite->sharedMaterial()->mainTexture(), tex);
}

TEST_F(SceneComponentsTest, LookAtCameraCanTurnOnlyAboutTheVerticalAxis)
{
    SceneObject* cam = SceneObject::Create("cam");
    // The board is given no camera reference; the tag is what marks this camera as the main one.
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->transform().SetPosition({10, 10, 0});
    SceneObject* board = SceneObject::Create("board");
    auto* look = board->AddComponent<Corvane::Utils::LookAtCamera>();
    Step(1);
    glm::vec3 f = board->transform().forward();
    // The board is at the origin, so its forward should be the direction to (10, 10, 0). The dot
    // product of two unit vectors is 1 only when they point the same way.
    EXPECT_NEAR(glm::dot(f, glm::normalize(glm::vec3(10, 10, 0))), 1.0f, 1e-4f);

    // Only yaw is left free. Seen from above, the camera lies along +x while an unturned board
    // faces +z, which makes a turn of 90 degrees.
    look->ignoreX = look->ignoreZ = true;
    board->transform().SetEulerAngles({0, 0, 0});
    Step(1);
    glm::vec3 e = board->transform().eulerAngles();
    EXPECT_NEAR(e.x, 0, 1e-3f);
    EXPECT_NEAR(e.z, 0, 1e-3f);
    EXPECT_NEAR(e.y, 90, 1e-3f);

    look->invert = true; // faces the mirrored point (-10, -10, 0)
    look->ignoreX = look->ignoreZ = false;
    Step(1);
    EXPECT_NEAR(glm::dot(board->transform().forward(), glm::normalize(glm::vec3(-10, -10, 0))), 1.0f, 1e-4f);

    // Destroyed at once, so the next frame finds no main camera and the board must keep the
    // rotation set below.
    Object::DestroyImmediate(cam);
    board->transform().SetEulerAngles({1, 2, 3});
    Step(1);
    EXPECT_NEAR(board->transform().eulerAngles().y, 2, 1e-3f);
}

TEST_F(SceneComponentsTest, VersionLabelShowsOnlyInDevelopmentBuilds)
{
    SetResourceText("VersionName", "1.2.3");
    std::vector<std::string> drawn;
    HUDVersion::SetLabelDrawer([&](const std::string& text, const Color&) { drawn.push_back(text); });
    bool wasDebug = Application::isDebugBuild();

    // The flag has to be set before the component is added, because enabled() is read straight
    // after that with no frame in between.
    Application::SetDebugBuild(true);
    auto* dev = SceneObject::Create("hud")->AddComponent<HUDVersion>();
    EXPECT_TRUE(dev->enabled());
    dev->OnGUI();
    Application::SetDebugBuild(false);
    auto* release = SceneObject::Create("hud2")->AddComponent<HUDVersion>();
    EXPECT_FALSE(release->enabled());
    // OnGUI is called directly on the disabled label, and this must draw nothing either, so the
    // list holds just the one line from the debug build.
    release->OnGUI();
    EXPECT_EQ(drawn, (std::vector<std::string>{"v 1.2.3"}));

    Application::SetDebugBuild(wasDebug);
    // The drawer captures the local vector by reference and must be removed before that vector
    // goes out of scope.
    HUDVersion::SetLabelDrawer(nullptr);
}

TEST(Vector3ExtensionsTest, ApproximatelyAndRounding)
{
    EXPECT_TRUE(Vector3Extensions::Approximately({1, 2, 3}, {1, 2, 3}));
    EXPECT_FALSE(Vector3Extensions::Approximately({1, 2, 3}, {1.001f, 2, 3}));
    // An arc's last steps land within float noise of the target and must count as arrived.
    EXPECT_TRUE(Vector3Extensions::Approximately({100, 0, 0}, {100.000008f, 0, 0}));
    // Halves go to the even neighbour: 0.5 gives 0, 1.5 gives 2 and -2.5 gives -2. Rounding away
    // from zero would give 1, 2 and -3.
    EXPECT_EQ(Vector3Extensions::RoundToInt({0.5f, 1.5f, -2.5f}), glm::vec3(0, 2, -2));
    EXPECT_EQ(Vector3Extensions::RoundToInt({0.4f, 2.6f, -0.6f}), glm::vec3(0, 3, -1));
}

} // namespace
