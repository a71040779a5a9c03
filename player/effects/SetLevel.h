#pragma once
#include "player/effects/Effect.h"

namespace Game::Api::Effects {

// New level, XP and XP at which the level ends.
class SetLevel : public Effect
{
public:
    SetLevel(int level, int xp, int maxXp) : level_(level), xp_(xp), maxXp_(maxXp) {}
    int Level() const { return level_; }
    int Xp() const { return xp_; }
    int MaxXp() const { return maxXp_; }
    std::string_view Name() const override { return "SetLevel"; }

protected:
    void ApplyOnce() override { playerFacade.UpdateXP(level_, xp_, maxXp_); }

private:
    int level_;
    int xp_;
    int maxXp_;
};

} // namespace Game::Api::Effects
