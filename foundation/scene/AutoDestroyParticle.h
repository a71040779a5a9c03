#pragma once
// Every half second of game time, removes (or switches off) its object once its particle system is done.
#include "engine/core/Component.h"
#include "engine/routines/Routine.h"

// Needs a particle system on its object.
class AutoDestroyParticle : public Engine::Behaviour
{
public:
    void OnEnable() override;
    bool OnlyDeactivate = false;

private:
    Engine::Routine CheckIfAlive();
};
