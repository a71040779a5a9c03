/*
 * Adds a fixed number of coins to the player through the facade when the effect is applied.
 */
#pragma once
#include "player/effects/Effect.h"

namespace Game::Api::Effects {

// Coins won.
class AddCoins : public Effect
{
public:
    explicit AddCoins(int coins) : coins_(coins) {}
    int Coins() const { return coins_; }
    std::string_view Name() const override { return "AddCoins"; }

protected:
    // The amount is passed on as read, without a range check.
    void ApplyOnce() override { playerFacade.UpdateCoins(coins_); }

private:
    int coins_;
};

} // namespace Game::Api::Effects
