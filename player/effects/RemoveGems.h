/*
 * Takes gems as a negative change of the balance: a quantity of 5 reaches the player facade as -5,
 * so callers pass it unsigned.
 */
#pragma once
#include "player/effects/Effect.h"

namespace Game::Api::Effects {

// Gems taken; the quantity is positive.
class RemoveGems : public Effect
{
public:
    explicit RemoveGems(int gems) : gems_(gems) {}
    int Gems() const { return gems_; }
    std::string_view Name() const override { return "RemoveGems"; }

protected:
    void ApplyOnce() override { playerFacade.UpdateGems(-gems_); }

private:
    int gems_;
};

} // namespace Game::Api::Effects
