/*
 * Adds a fixed number of gems to the player through the facade when the effect is applied.
 */
#pragma once
#include "player/effects/Effect.h"

namespace Game::Api::Effects {

// Gems won.
class AddGems : public Effect
{
public:
    explicit AddGems(int gems) : gems_(gems) {}
    int Gems() const { return gems_; }
    std::string_view Name() const override { return "AddGems"; }

protected:
    // The amount is passed on unchanged, whatever its sign.
    void ApplyOnce() override { playerFacade.UpdateGems(gems_); }

private:
    int gems_;
};

} // namespace Game::Api::Effects
