#pragma once
// The level's own settings. The constructor takes these values from the challenge definition instead;
// the component keeps the level template's defaults.
#include <string>

#include "engine/core/Component.h"

namespace Game::Logic::Gameplay::Constructor {

class LevelData : public Engine::Behaviour
{
public:
    std::string TypeName() const override { return "LevelData"; }

    int BlueprintId = 0;
    bool StartFromFloor = true;
    int StartingLevlY = 0;
    float LimitTime = 120.0f;
    int CorrectVoxelsPercent = 100;
};

} // namespace Game::Logic::Gameplay::Constructor
