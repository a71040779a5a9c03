#pragma once
// What the constructor asks of a slot's controller: voxel or floor piece alike.
#include <map>
#include <string>

#include <glm/vec3.hpp>

#include "player/blueprints/Voxel.h"
#include "player/blueprints/VoxelDefinition.h"

namespace Game::Logic::Gameplay::Constructor {

using NeighborDefinitions = std::map<GameData::Voxel::Side, const GameData::VoxelDefinition*>;

class IVoxelController
{
public:
    virtual ~IVoxelController() = default;
    virtual glm::vec3 GetPosition() const = 0;
    virtual int GetSize() const = 0;
    virtual void SetVisibility(bool visible, bool animate) = 0;
    virtual bool IsVisible() const = 0;
    virtual bool IsCorrect() const = 0;
    // Empty for a floor piece.
    virtual std::string CurrentColor() const = 0;
    // None for a floor piece.
    virtual const GameData::VoxelDefinition* Definition() const = 0;
    virtual bool IsOuterVoxel() const = 0;
    virtual std::string GetPlatformId() const = 0;
    virtual bool IsActiveAndEnabled() const = 0;
    virtual const NeighborDefinitions& NeighborsDefinition() const = 0;
    virtual void NeighborsDefinition(NeighborDefinitions value) = 0;
};

} // namespace Game::Logic::Gameplay::Constructor
