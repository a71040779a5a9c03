#pragma once
// The parsers of the effect ids, one class per id.
#include "player/effects/IEffectParser.h"

namespace Game::Api::Effects::Factories {

// "INCREMENT_COINS": "quantity".
class AddCoinsParser : public IEffectParser
{
public:
    std::shared_ptr<IEffect> Parse(const PlayerData::Json* properties) const override;
};

// "DECREMENT_COINS": "quantity".
class RemoveCoinsParser : public IEffectParser
{
public:
    std::shared_ptr<IEffect> Parse(const PlayerData::Json* properties) const override;
};

} // namespace Game::Api::Effects::Factories

namespace Game::Api::Effects::Parsers {

// "INCREMENT_GEMS": "quantity".
class AddGemsParser : public IEffectParser
{
public:
    std::shared_ptr<IEffect> Parse(const PlayerData::Json* properties) const override;
};

// "DECREMENT_GEMS": "quantity".
class RemoveGemsParser : public IEffectParser
{
public:
    std::shared_ptr<IEffect> Parse(const PlayerData::Json* properties) const override;
};

// "SET_LEVEL": "level"."value", "level"."experience"."current" and "max", all required.
class SetLevelParser : public IEffectParser
{
public:
    std::shared_ptr<IEffect> Parse(const PlayerData::Json* properties) const override;
};

// "NEW_CAPSULE": "capsule", built for the first empty slot at the time of parsing.
class AddCapsuleParser : public IEffectParser
{
public:
    std::shared_ptr<IEffect> Parse(const PlayerData::Json* properties) const override;
};

// "NEW_MODEL": "model" with id, display name, blueprint id and version, rarity.
class AddModelParser : public IEffectParser
{
public:
    std::shared_ptr<IEffect> Parse(const PlayerData::Json* properties) const override;
};

// "NONE": nothing.
class NullEffectParser : public IEffectParser
{
public:
    std::shared_ptr<IEffect> Parse(const PlayerData::Json*) const override { return nullptr; }
};

} // namespace Game::Api::Effects::Parsers
