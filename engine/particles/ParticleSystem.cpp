/*
 * Steps the registered particle systems after each frame's update, keeping for each particle only
 * its remaining lifetime. Constructors and destructors maintain the shared list that the frame
 * hook walks. Play arms the delay, cycle and burst state, which Simulate then uses up: it ages
 * particles, spends the delay, emits by rate and bursts, and ends playing once emission is over
 * and no particle is left.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/IndexedList.h"

namespace Engine {

class ParticleWorld
{
public:
    static ParticleWorld& Get()
    {
        // Allocated and never deleted, so a system destroyed during static teardown can still take
        // itself off the list.
        static ParticleWorld* w = new ParticleWorld();
        return *w;
    }
    IndexedList<ParticleSystem> list;

private:
    ParticleWorld()
    {
        Application::AddFrameHook(FramePhase::AfterUpdate, [] {
            for (ParticleSystem* p : std::vector<ParticleSystem*>(Get().list.items()))
                if (p->Object::IsAlive() && p->isActiveAndEnabled())
                    p->Simulate(p->useUnscaledTime() ? Time::unscaledDeltaTime() : Time::deltaTime());
        });
    }
};

ParticleSystem::ParticleSystem()
{
    ParticleWorld::Get().list.Add(this);
}

ParticleSystem::~ParticleSystem()
{
    ParticleWorld::Get().list.Remove(this);
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) const
{
    if (!withChildren)
        return {const_cast<ParticleSystem*>(this)};
    std::vector<ParticleSystem*> all = gameObject().GetComponentsInChildren<ParticleSystem>(true);
    // Puts this system in front when the search did not return it, so a call always reaches the
    // system it was made on.
    if (std::find(all.begin(), all.end(), this) == all.end())
        all.insert(all.begin(), const_cast<ParticleSystem*>(this));
    return all;
}

void ParticleSystem::Play(bool withChildren)
{
    for (ParticleSystem* p : Family(withChildren)) {
        // A paused system only resumes: its delay, cycle time and particles carry on from where
        // they stood.
        if (p->paused_) {
            p->paused_ = false;
            continue;
        }
        // A second Play must not restart a running cycle. A system that has stopped emitting but
        // still shows particles goes on below and starts a new cycle with those particles kept.
        if (p->playing_ && p->emitting_)
            continue;
        p->playing_ = true;
        p->emitting_ = true;
        p->delayLeft_ = p->startDelay_;
        p->cycleTime_ = 0;
        p->cycleStart_ = true;
        p->emitCarry_ = 0;
    }
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior)
{
    for (ParticleSystem* p : Family(withChildren)) {
        p->emitting_ = false;
        p->paused_ = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear)
            p->ages_.clear();
        // With particles left the system stays playing, so that Simulate goes on ageing them and
        // clears the flag after the last one.
        if (p->ages_.empty())
            p->playing_ = false;
    }
}

void ParticleSystem::Pause(bool withChildren)
{
    for (ParticleSystem* p : Family(withChildren))
        if (p->playing_)
            p->paused_ = true;
}

void ParticleSystem::Clear(bool withChildren)
{
    for (ParticleSystem* p : Family(withChildren)) {
        p->ages_.clear();
        if (!p->emitting_)
            p->playing_ = false;
    }
}

void ParticleSystem::Add(int count)
{
    // Whatever exceeds the limit is dropped: with 998 particles of 1000, a count of 5 adds 2.
    for (int i = 0; i < count && static_cast<int>(ages_.size()) < maxParticles_; ++i)
        ages_.push_back(startLifetime_);
}

void ParticleSystem::Emit(int count)
{
    if (count <= 0)
        return;
    Add(count);
    // Simulate skips a system that is not playing, so without this the new particles would never
    // age. emitting_ stays as it was, so no cycle is started.
    if (!ages_.empty())
        playing_ = true;
}

bool ParticleSystem::IsAlive(bool withChildren) const
{
    for (ParticleSystem* p : Family(withChildren))
        if (p->Object::IsAlive() && ((p->playing_ && p->emitting_) || !p->ages_.empty()))
            return true;
    return false;
}

void ParticleSystem::OnEnable()
{
    if (playOnAwake_)
        Play(false);
}

void ParticleSystem::OnDisable()
{
    // The frame hook passes over disabled systems, so particles left here would stay frozen until
    // the next enable.
    Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
}

void ParticleSystem::Simulate(float dt)
{
    if (!playing_ || paused_ || dt <= 0)
        return;
    dt *= simulationSpeed_;
    // Age first, so a particle lives exactly its lifetime.
    for (float& a : ages_)
        a -= dt;
    // The tolerance absorbs rounding from the repeated subtraction, which could otherwise keep a
    // particle for one more step.
    while (!ages_.empty() && ages_.front() <= 1e-6f)
        ages_.pop_front();

    float run = dt;
    // A step longer than the delay spends its rest on emission: with 0.1 s of delay left, a step
    // of 0.25 s emits for 0.15 s.
    if (emitting_ && delayLeft_ > 0) {
        float used = std::min(delayLeft_, run);
        delayLeft_ -= used;
        run -= used;
    }
    if (emitting_ && run > 0) {
        float t0 = cycleTime_;
        float t1 = t0 + run;
        float end = loop_ ? t1 : std::min(t1, duration_);
        if (emissionEnabled_) {
            // The fraction carries over between steps: at rate 10, steps of 0.016 s add 0.16 each,
            // so the seventh reaches 1.12, adds one particle and keeps 0.12.
            emitCarry_ += rate_ * (end - t0);
            int n = static_cast<int>(std::floor(emitCarry_));
            emitCarry_ -= static_cast<float>(n);
            Add(n);
            // Bursts in each cycle the range covers: (t0, end], and [t0, end] on the first step after Play.
            // A burst at a cycle's start is fired by the step that reaches it (time = duration), not again
            // by the next one.
            for (float base = 0; base <= end; base += duration_)
                for (auto& b : bursts_) {
                    // With a looping duration of 5, a step from 4.9 to 5.1 meets a burst of time 0
                    // at 5.0; the next step starts from 0.1 and does not fire it again.
                    float bt = base + b.time;
                    if ((bt > t0 || (cycleStart_ && bt == t0)) && bt <= end)
                        Add(b.count);
                }
        }
        cycleStart_ = false;
        if (!loop_ && t1 >= duration_ - 1e-6f) {
            emitting_ = false;
            cycleTime_ = duration_;
        } else {
            cycleTime_ = loop_ ? std::fmod(t1, duration_) : t1;
        }
    }
    // Checked after emission, so particles added by the final step keep the system playing.
    if (!emitting_ && ages_.empty())
        playing_ = false;
}

} // namespace Engine
