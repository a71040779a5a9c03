/*
 * Steps particle systems through whole frames of an eighth of a second and checks how many
 * particles exist and whether the system still counts as alive. A system starts playing when it is
 * added, so tests that need a known start stop and clear it, set it up and call Play. Alive covers
 * both emitting and having particles left, which is why many checks come in pairs, one just before
 * and one just after the last particle's end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/particles/ParticleSystem.h"
#include "tests/support/HeadlessTest.h"

using namespace Engine;

namespace {

// An exact binary fraction, so eight steps add up to exactly 1 s and the cases that end on a frame
// are not blurred by rounding.
constexpr float kDt = 0.125f;

class ParticleTest : public Testing::HeadlessTest
{
protected:
    ParticleSystem* System(const std::string& name, SceneObject* parent = nullptr)
    {
        return SceneObject::Create(name, parent)->AddComponent<ParticleSystem>();
    }
};

TEST_F(ParticleTest, AOneShotSystemEmitsForItsDurationThenDiesWithItsLastParticle)
{
    ParticleSystem* p = System("fx");
    p->SetLoop(false);
    p->SetDuration(1.0f);
    p->SetStartLifetime(0.5f);
    // Eight per second is one particle per step. With a lifetime of four steps, 4 of them are left
    // when the duration ends after 1 s.
    p->SetEmissionRate(8);
    EXPECT_TRUE(p->isPlaying()); // plays when it wakes
    Step(8, kDt);
    EXPECT_FALSE(p->isEmitting());
    EXPECT_EQ(p->particleCount(), 4); // those of the last 0.5 s
    EXPECT_TRUE(p->IsAlive());
    // The last particle appears at the 1 s mark and lives for four more steps: still there after
    // three, gone after the fourth.
    Step(3, kDt);
    EXPECT_TRUE(p->IsAlive());
    Step(1, kDt);
    EXPECT_FALSE(p->IsAlive());
    EXPECT_TRUE(p->isStopped());
}

TEST_F(ParticleTest, LoopingSystemsLiveUntilStoppedAndTheirParticlesPlayOut)
{
    ParticleSystem* p = System("loop");
    p->SetStartLifetime(0.25f);
    Step(40, kDt);
    EXPECT_TRUE(p->IsAlive());
    p->Stop();
    EXPECT_TRUE(p->IsAlive()); // particles still showing
    // Two steps are 0.25 s, the full lifetime of the youngest particle.
    Step(2, kDt);
    EXPECT_FALSE(p->IsAlive());
    p->Play();
    Step(1, kDt);
    // Clearing takes the particles away at once, so no step is needed before the check.
    p->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(p->IsAlive());
}

TEST_F(ParticleTest, ChildrenCountWhenAsked)
{
    ParticleSystem* parent = System("parent");
    parent->SetLoop(false);
    parent->SetDuration(0.25f);
    parent->SetStartLifetime(0.1f);
    ParticleSystem* child = System("child", &parent->gameObject());
    child->SetStartLifetime(1.0f);
    // At 0.5 s the parent is past its duration of 0.25 s plus a lifetime of 0.1 s, while the
    // child, looping by default, still emits.
    Step(4, kDt);
    EXPECT_FALSE(parent->IsAlive(false));
    EXPECT_TRUE(parent->IsAlive(true));
    // Passing true stops the child as well. Nine steps are 1.125 s, just over the child's lifetime
    // of 1 s.
    parent->Stop(true);
    Step(9, kDt);
    EXPECT_FALSE(child->IsAlive());
    EXPECT_FALSE(parent->IsAlive(true));
}

TEST_F(ParticleTest, BurstsStartDelaysAndPause)
{
    ParticleSystem* p = System("burst"); // already playing: it woke when added
    // Stopping and clearing first lets the settings below apply to a fresh start at Play.
    p->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    p->SetEmissionRate(0);
    p->SetBursts({{0.0f, 5}, {0.5f, 3}});
    p->SetDuration(1.0f);
    p->SetStartDelay(0.25f);
    p->SetStartLifetime(10);
    Step(2, kDt);
    EXPECT_FALSE(p->IsAlive());
    p->Play();
    Step(2, kDt); // the delay
    EXPECT_EQ(p->particleCount(), 0);
    // The first step after the delay of 0.25 s reaches the burst at time 0.
    Step(1, kDt);
    EXPECT_EQ(p->particleCount(), 5);
    p->Pause();
    // A whole second passes without the burst at 0.5 s firing, so a pause also holds the cycle's
    // time.
    Step(8, kDt);
    EXPECT_EQ(p->particleCount(), 5);
    p->Play();
    // The cycle stood at 0.125 s and moves on to 0.625 s, past the burst of 3.
    Step(4, kDt);
    EXPECT_EQ(p->particleCount(), 8);
    p->SetMaxParticles(9);
    // The cycle wraps at 1 s and its burst would make 13, but the limit leaves room for one more.
    Step(4, kDt); // next cycle's burst of 5 is capped
    EXPECT_EQ(p->particleCount(), 9);
}

TEST_F(ParticleTest, ALoopingBurstFiresOncePerCycleAlsoWhenACycleEndsOnAFrame)
{
    ParticleSystem* p = System("burst");
    p->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    p->SetEmissionRate(0);
    p->SetBursts({{0.0f, 2}});
    p->SetDuration(1.0f); // eight frames: every cycle ends exactly on a frame
    p->SetStartLifetime(10);
    p->Play();
    std::vector<int> counts;
    for (int frame = 1; frame <= 17; ++frame) {
        Step(1, kDt);
        // Looks at the frames on which a cycle ends and at those right after. A burst fired twice
        // around the wrap would show as 6 at frame 9 instead of 4.
        if (frame == 1 || frame == 8 || frame == 9 || frame == 16 || frame == 17)
            counts.push_back(p->particleCount());
    }
    // The burst of the first cycle, then one at each cycle's start (1 s and 2 s).
    EXPECT_EQ(counts, (std::vector<int>{2, 4, 4, 6, 6}));
}

TEST_F(ParticleTest, DeactivatingStopsAndClearsAndActivatingPlaysAgain)
{
    ParticleSystem* p = System("fx");
    Step(4, kDt);
    EXPECT_GT(p->particleCount(), 0);
    p->gameObject().SetActive(false);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->IsAlive());
    p->gameObject().SetActive(true);
    // Playing resumes within the activation itself, before any frame is stepped.
    EXPECT_TRUE(p->IsAlive());
}

TEST_F(ParticleTest, ADestroyedSystemIsNotAlive)
{
    ParticleSystem* p = System("fx");
    Ref<ParticleSystem> ref(p);
    Object::DestroyImmediate(&p->gameObject());
    // The reference turns empty with the object, whereas the raw pointer p dangles from here on
    // and must not be used.
    EXPECT_FALSE(ref);
    Step(2, kDt); // and stepping does not touch it
}

} // namespace
