#pragma once
// A particle emitter. Headless it keeps the particles' count and ages, not their looks.
//
// Playing: after the start delay it emits (rate per second, and bursts at set times) for its duration,
// again and again when looping. Each particle lives startLifetime seconds. Alive means still emitting
// or still showing particles. Stop ends emission (the particles play out) or also clears them.
// Steps once a frame after Update, on scaled time unless told otherwise.
#include <deque>
#include <vector>

#include "engine/core/Component.h"

namespace Engine {

enum class ParticleSystemSimulationSpace
{
    Local,
    World,
};

enum class ParticleSystemStopBehavior
{
    StopEmittingAndClear,
    StopEmitting,
};

struct ParticleBurst
{
    float time = 0;
    int count = 0;
};

class ParticleSystem : public Behaviour
{
public:
    ParticleSystem();
    ~ParticleSystem() override;

    // Settings.
    float duration() const { return duration_; }
    void SetDuration(float seconds) { duration_ = seconds > 0.05f ? seconds : 0.05f; }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float startLifetime() const { return startLifetime_; }
    void SetStartLifetime(float seconds) { startLifetime_ = seconds > 0 ? seconds : 0; }
    float startDelay() const { return startDelay_; }
    void SetStartDelay(float seconds) { startDelay_ = seconds > 0 ? seconds : 0; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    ParticleSystemSimulationSpace simulationSpace() const { return space_; }
    void SetSimulationSpace(ParticleSystemSimulationSpace space) { space_ = space; }
    float simulationSpeed() const { return simulationSpeed_; }
    void SetSimulationSpeed(float speed) { simulationSpeed_ = speed > 0 ? speed : 0; }
    bool useUnscaledTime() const { return useUnscaledTime_; }
    void SetUseUnscaledTime(bool unscaled) { useUnscaledTime_ = unscaled; }
    int maxParticles() const { return maxParticles_; }
    void SetMaxParticles(int n) { maxParticles_ = n > 0 ? n : 0; }
    float emissionRate() const { return rate_; }
    void SetEmissionRate(float perSecond) { rate_ = perSecond > 0 ? perSecond : 0; }
    bool emissionEnabled() const { return emissionEnabled_; }
    void SetEmissionEnabled(bool on) { emissionEnabled_ = on; }
    const std::vector<ParticleBurst>& bursts() const { return bursts_; }
    void SetBursts(std::vector<ParticleBurst> bursts) { bursts_ = std::move(bursts); }

    // Control; withChildren reaches the systems on the objects below too.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Adds particles at once.
    void Emit(int count);
    // Still emitting or still showing particles (not the object check: that is Object::IsAlive()).
    bool IsAlive(bool withChildren = true) const;

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_; }
    bool isEmitting() const { return playing_ && !paused_ && emitting_; }
    int particleCount() const { return static_cast<int>(ages_.size()); }
    // Seconds into the current cycle of the duration.
    float time() const { return cycleTime_; }

    void OnEnable() override;
    void OnDisable() override;
    // Moves the system on by dt seconds now (the engine calls it once a frame).
    void Simulate(float dt);

private:
    friend class ParticleWorld;
    template <typename> friend class IndexedList;
    std::vector<ParticleSystem*> Family(bool withChildren) const;
    void Add(int count);

    float duration_ = 5;
    bool loop_ = true;
    float startLifetime_ = 5;
    float startDelay_ = 0;
    bool playOnAwake_ = true;
    ParticleSystemSimulationSpace space_ = ParticleSystemSimulationSpace::Local;
    float simulationSpeed_ = 1;
    bool useUnscaledTime_ = false;
    int maxParticles_ = 1000;
    float rate_ = 10;
    bool emissionEnabled_ = true;
    std::vector<ParticleBurst> bursts_;

    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    float delayLeft_ = 0;
    float cycleTime_ = 0;
    bool cycleStart_ = false; // no step has emitted since Play
    float emitCarry_ = 0;
    std::deque<float> ages_; // seconds left per particle
    std::size_t index_ = 0;
};

} // namespace Engine
