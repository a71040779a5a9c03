#pragma once
#include <memory>

#include "player/effects/IEffect.h"
#include "player/model/JsonReader.h"

namespace Game::Api::Effects {

class IEffectParser
{
public:
    virtual ~IEffectParser() = default;
    // The record of one effect's "properties" (null when absent), or null.
    virtual std::shared_ptr<IEffect> Parse(const PlayerData::Json* properties) const = 0;
};

} // namespace Game::Api::Effects
