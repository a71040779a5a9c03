#pragma once
#include <string_view>

#include "player/effects/IEffect.h"
#include "player/facades/PlayerFacade.h"

namespace Game::Api::Effects {

class Effect : public IEffect
{
public:
    // Runs ApplyOnce the first time; later calls only log "Effect {0} already applied".
    void Apply() override;
    bool Applied() const { return _applied; }
    // The record's class name without namespace.
    virtual std::string_view Name() const = 0;

protected:
    virtual void ApplyOnce() = 0;

    Facades::PlayerFacade playerFacade;

private:
    bool _applied = false;
};

} // namespace Game::Api::Effects
