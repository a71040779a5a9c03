#include "game/map/MapMetrics.h"

#include "player/model/Spot.h"
#include "player/model/Stage.h"
#include "server/commands/ClientServices.h"

namespace Game::Map {

namespace {
// A flag as the analytics back ends write one.
const char* Flag(bool value)
{
    return value ? "True" : "False";
}
} // namespace

MapMetrics::Data MapMetrics::DataForUnlockStage(const PlayerData::Stage& stage, bool success)
{
    return {{"model_id", stage.BlueprintId}, {"succesfully", Flag(success)}};
}

MapMetrics::Data MapMetrics::DataForBuyingSpot(const PlayerData::Spot& spot, bool success)
{
    return {{"spot_id", spot.Id}, {"succesfully", Flag(success)}};
}

MapMetrics::Data MapMetrics::DataForCoinsSpent(const std::string& type, int coinsSpent)
{
    return {{"type", type}, {"coins_spent", std::to_string(coinsSpent)}};
}

MapMetrics::Data MapMetrics::DataForIslandCompleted(int currentIsland, int coinsBalance)
{
    return {{"current_island", std::to_string(currentIsland)}, {"coins_balance", std::to_string(coinsBalance)}};
}

void MapMetrics::SendEvent(const std::string& name, const Data& data)
{
    Api::Commands::ClientServices::SendEvent(name, data);
}

} // namespace Game::Map
