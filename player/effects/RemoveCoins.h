/*
 * Takes coins by handing the negated quantity to the player facade: 50 becomes a change of -50,
 * hence the need for a positive quantity.
 */
#pragma once
#include "player/effects/Effect.h"

namespace Game::Api::Effects {

// Coins taken; the quantity is positive.
class RemoveCoins : public Effect
{
public:
    explicit RemoveCoins(int coins) : coins_(coins) {}
    int Coins() const { return coins_; }
    std::string_view Name() const override { return "RemoveCoins"; }

protected:
    void ApplyOnce() override { playerFacade.UpdateCoins(-coins_); }

private:
    int coins_;
};

} // namespace Game::Api::Effects
