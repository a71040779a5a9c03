/*
 * Tests the steps that spawn effects in a grid or singly, stop them and change their simulation
 * space. The tasks in kTasks expose the step arguments as parameters, and the fixture adds a short
 * effect template and an anchor object. A test starts a task with Run, advances time with Step or
 * StepSeconds, and then looks at the objects in the scene as well as the task status. The waiting
 * times are chosen against the effect length set in BuildPuff, so the two have to be changed
 * together.
 */
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/Find.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "foundation/scene/AutoDestroyParticle.h"
#include "tests/game/tasks/support/LibraryTest.h"

using namespace Game::Tasks::Testing;

namespace {

// The defaults describe a grid of two steps in x and none in y, with waiting on. For a single
// effect waiting is off and self-destruction on, so a test names just what it changes.
constexpr const char* kTasks = R"(
    task Grid {
        params { object anchor; object fx; Vector3 center = "0,0,0"; Vector3 size = "2,0,0"; int x = 2; int y = 0;
                 bool wait = true; }
        group consecutive {
            Corvane.Tasks.Subtasks.Misc.SpawnParticlesSubTask(anchor: anchor, template: fx, center: center,
                size: size, stepX: x, stepY: y, waitForCompletion: wait);
        }
    }
    task Single {
        params { object instance; object container; float autoDestroy = 0; bool selfDestruct = true;
                 bool wait = false; }
        group consecutive {
            Corvane.Tasks.Subtasks.Misc.SpawnSinlgeParticleSubTask(path: "Particles/Puff", position: "1,0,0",
                container: container, autoDestroyTime: autoDestroy, selfDestruct: selfDestruct,
                waitForCompletion: wait, instance: instance);
        }
    }
    task Stop {
        params { object source; bool destroy = true; }
        group consecutive {
            Corvane.Tasks.Subtasks.Engine.StopParticleSystemSubTask(source: source, destroyOnDead: destroy);
        }
    }
    task Space {
        params { object source; string space; }
        group consecutive {
            Corvane.Tasks.Subtasks.Engine.SetParticleSystemSimulationSpaceSubTask(source: source,
                                                                                  simulationSpace: space);
        }
    }
)";

// An effect of 0.5 s whose particles live 0.2 s.
void BuildPuff(Engine::SceneObject& root)
{
    auto* ps = root.AddComponent<Engine::ParticleSystem>();
    ps->SetDuration(0.5f);
    ps->SetLoop(false);
    // The last particle can appear near 0.5 s and lives 0.2 s, so the effect is dead at about 0.7
    // s. If the sum grew beyond 1 s, the tests that wait 1 s for completion would fail.
    ps->SetStartLifetime(0.2f);
    ps->SetEmissionRate(20);
}

class ParticleSubTasksTest : public LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        Engine::Resources::RegisterTemplate("Particles/Puff", BuildPuff);
        Load(kTasks);
        anchor = Engine::SceneObject::Create("Anchor");
    }
    // Finds effects by their particle system, so copies of a template without one are not counted.
    // Callers should not rely on the order; the grid test sorts its coordinates.
    static std::vector<Engine::SceneObject*> Puffs()
    {
        std::vector<Engine::SceneObject*> out;
        for (auto* ps : Engine::FindObjectsOfType<Engine::ParticleSystem>()) {
            out.push_back(&ps->gameObject());
        }
        return out;
    }
    Engine::SceneObject* anchor = nullptr;
};

TEST_F(ParticleSubTasksTest, GridPositionsFollowTheAnchorAxes)
{
    // The anchor lends its axes but not its position: although it stands at 100, the grid is
    // expected around the center given to the step, here the world origin.
    anchor->transform().SetPosition({100, 100, 100});
    auto fx = Engine::Resources::LoadTemplate("Particles/Puff");
    Run("Grid", {{"anchor", &anchor->transform()}, {"fx", Value::From(fx)}, {"wait", false}});
    auto puffs = Puffs();
    // Two steps give three columns and zero steps give one row, so 3 * 1 = 3 effects.
    ASSERT_EQ(puffs.size(), 3u);
    std::vector<float> xs;
    for (auto* p : puffs) {
        xs.push_back(p->transform().position().x);
        EXPECT_EQ(p->transform().position().y, 0.0f);
    }
    std::sort(xs.begin(), xs.end());
    // A size of 2 about center 0 reaches from -1 to 1, and two steps divide it into distances of
    // 1.
    EXPECT_EQ(xs, (std::vector<float>{-1, 0, 1}));

    // A negative step spawns nothing and, waiting, still takes one frame.
    auto none = Run("Grid", {{"anchor", &anchor->transform()}, {"fx", Value::From(fx)}, {"y", -1}});
    EXPECT_TRUE(none->Running());
    Step();
    EXPECT_TRUE(none->Succeeded());
}

TEST_F(ParticleSubTasksTest, GridWaitEndsWhenEffectsAreDeadEvenIfTheyRemovedThemselves)
{
    auto fx = Engine::Resources::LoadTemplate("Particles/Puff");
    // Zero steps in both directions leave a single effect.
    auto status = Run(
        "Grid", {{"anchor", &anchor->transform()}, {"fx", Value::From(fx)}, {"x", 0}, {"size", glm::vec3(0, 0, 0)}});
    ASSERT_EQ(Puffs().size(), 1u);
    // Destroyed by their own clean-up (or by anything else): they count as finished, no error.
    Engine::Object::Destroy(Puffs()[0]);
    Step(3);
    EXPECT_TRUE(status->Succeeded()) << status->ErrorMsg;

    auto live = Run("Grid", {{"anchor", &anchor->transform()}, {"fx", Value::From(fx)}});
    // At 0.3 s the effect is still emitting, so the task must be waiting. After 1.3 s in total the
    // effect is past its 0.7 s and the task must have ended.
    StepSeconds(0.3f);
    EXPECT_TRUE(live->Running());
    StepSeconds(1.0f);
    EXPECT_TRUE(live->Succeeded()) << live->ErrorMsg;
}

TEST_F(ParticleSubTasksTest, AnEffectWithoutParticleSystemFailsOnlyTheCompletionCheck)
{
    Engine::Resources::RegisterTemplate("Particles/Bare", [](Engine::SceneObject&) {});
    auto bare = Engine::Resources::LoadTemplate("Particles/Bare");
    // Counts by the clean-up component, which the spawned copies carry even though this template
    // is bare. Puffs would find none of them.
    const auto Spawned = [] { return Engine::FindObjectsOfType<AutoDestroyParticle>().size(); };

    // Not waiting: the grid is spawned and the step ends without an error.
    auto spawned = Run("Grid", {{"anchor", &anchor->transform()}, {"fx", Value::From(bare)}, {"wait", false}});
    EXPECT_EQ(Spawned(), 3u);
    Step();
    EXPECT_TRUE(spawned->Succeeded()) << spawned->ErrorMsg;

    // Waiting: the whole grid is spawned, then the completion check fails.
    auto waiting = Run("Grid", {{"anchor", &anchor->transform()}, {"fx", Value::From(bare)}});
    // The three effects of the first run are still there, so three more make 6. The count is taken
    // before the Step that brings the failure.
    EXPECT_EQ(Spawned(), 6u);
    Step();
    EXPECT_TRUE(waiting->Failed());
    EXPECT_NE(waiting->ErrorMsg.find("The spawned effect has no particle system."), std::string::npos)
        << waiting->ErrorMsg;
}

TEST_F(ParticleSubTasksTest, SingleEffectCleanUp)
{
    Engine::SceneObject* container = Engine::SceneObject::Create("Container");
    container->transform().SetPosition({0, 5, 0});
    auto placed = Run("Single", {{"container", &container->transform()}, {"autoDestroy", 3.0f}});
    Engine::Ref<Engine::SceneObject> instance(
        dynamic_cast<Engine::SceneObject*>(Param(placed, "instance").AsEngineObject()));
    ASSERT_TRUE(instance);
    // The position is relative to the container: its y = 5 plus (1, 0, 0) gives (1, 5, 0).
    EXPECT_EQ(instance->transform().position(), glm::vec3(1, 5, 0));
    // Destroyed after 3 s although it would clean itself up sooner.
    StepSeconds(2.5f);
    // At 2.5 s the effect has long been dead, so its presence shows that selfDestruct, still true
    // here, gave way to the explicit time. Another 0.6 s makes 3.1 s, past the limit.
    EXPECT_TRUE(instance);
    StepSeconds(0.6f);
    EXPECT_FALSE(instance);

    // autoDestroy stays at 0, which sets no timed destruction, so the removal is left to the
    // effect itself.
    auto self = Run("Single", {{"wait", true}});
    Engine::Ref<Engine::SceneObject> selfRef(
        dynamic_cast<Engine::SceneObject*>(Param(self, "instance").AsEngineObject()));
    StepSeconds(1.0f);
    EXPECT_TRUE(self->Succeeded());
    // The task can end before the object has gone, so the clean-up gets two more frames.
    Step(2);
    EXPECT_FALSE(selfRef);
}

TEST_F(ParticleSubTasksTest, StopAndSimulationSpace)
{
    Engine::SceneObject* puff = Engine::Instantiate(*Engine::Resources::LoadTemplate("Particles/Puff"));
    Engine::Ref<Engine::SceneObject> ref(puff);
    Run("Stop", {{"source", puff}});
    // The task leaves destroyOnDead at true and the effect was stopped before it had run for long,
    // so one frame is enough for its removal.
    Step();
    EXPECT_FALSE(ref);

    Engine::SceneObject* other = Engine::Instantiate(*Engine::Resources::LoadTemplate("Particles/Puff"));
    auto* ps = other->GetComponent<Engine::ParticleSystem>();
    auto status = Run("Space", {{"source", other}, {"space", "world"}});
    // Straight after Run the space is still Local. The change arrives with the next frame, and the
    // task needs one more to end.
    EXPECT_EQ(ps->simulationSpace(), Engine::ParticleSystemSimulationSpace::Local);
    Step();
    EXPECT_EQ(ps->simulationSpace(), Engine::ParticleSystemSimulationSpace::World);
    Step();
    EXPECT_TRUE(status->Succeeded());
    // The text is case-sensitive: with a capital letter it does not select world space, and the
    // system, left in World by the run before, ends in Local.
    Run("Space", {{"source", other}, {"space", "World"}});
    Step(2);
    EXPECT_EQ(ps->simulationSpace(), Engine::ParticleSystemSimulationSpace::Local);
}

} // namespace
