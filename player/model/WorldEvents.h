/*
 * Bundles what handlers of the world events receive: a pointer to the island, stage or spot
 * concerned, and for a placement also the item and whether the spot was empty. The world objects
 * are plain pointers that the arguments do not own, so a handler must not keep them beyond the
 * object's life.
 */
#pragma once
// Event data of the world model's events.
#include <memory>

#include "player/model/EventArgs.h"

namespace Game::PlayerData {
// Forward declarations are enough for pointers and avoid a circular include, as Spot.h itself
// includes this header.
class Island;
class Stage;
class Spot;
class InventoryItem;
} // namespace Game::PlayerData

namespace Game::Data::Player::World::Events {

class ActivateIslandEventArgs : public EventArgs
{
public:
    explicit ActivateIslandEventArgs(PlayerData::Island* island) : Island(island) {}
    PlayerData::Island* Island;
};

class ActivateStageEventArgs : public EventArgs
{
public:
    explicit ActivateStageEventArgs(PlayerData::Stage* stage) : Stage(stage) {}
    PlayerData::Stage* Stage;
};

class CompleteStageEventArgs : public EventArgs
{
public:
    explicit CompleteStageEventArgs(PlayerData::Stage* stage) : Stage(stage) {}
    PlayerData::Stage* Stage;
};

class ActivateSpotEventArgs : public EventArgs
{
public:
    explicit ActivateSpotEventArgs(PlayerData::Spot* spot) : Spot(spot) {}
    PlayerData::Spot* Spot;
};

class PlaceItemEventArgs : public EventArgs
{
public:
    PlaceItemEventArgs(std::shared_ptr<PlayerData::InventoryItem> item, PlayerData::Spot* spot, bool spotWasEmpty)
        : Item(std::move(item)), Spot(spot), SpotWasEmpty(spotWasEmpty)
    {}
    // Shared ownership keeps the item alive as long as these arguments exist.
    std::shared_ptr<PlayerData::InventoryItem> Item;
    PlayerData::Spot* Spot;
    // Whether no model stood on the spot before this placement.
    bool SpotWasEmpty;
};

} // namespace Game::Data::Player::World::Events
