#pragma once
// The analytics events the island map sends, with the bags of their builders, through the server client's
// analytics hook.
#include <string>

#include "player/metrics/MetricTypes.h"
#include "player/metrics/MetricsDataGenerator.h"

namespace Game::Map {

class MapMetrics
{
public:
    using Data = Metrics::PropertyBag;

    static constexpr const char* EVENT_GP_BUY_LEVEL = Metrics::MetricEvents::EVENT_GP_BUY_LEVEL;
    static constexpr const char* EVENT_GP_BUY_SPOT = Metrics::MetricEvents::EVENT_GP_BUY_SPOT;
    static constexpr const char* EVENT_GP_ISLAND_COMPLETED = Metrics::MetricEvents::EVENT_GP_ISLAND_COMPLETED;
    static constexpr const char* EVENT_MONT_COIN_SPENT = Metrics::MetricEvents::EVENT_MONT_COIN_SPENT;

    // "model_id" (the stage's blueprint) and "succesfully".
    static Data DataForUnlockStage(const PlayerData::Stage& stage, bool success)
    {
        return Metrics::MetricsDataGenerator::DataForUnlockStage(stage, success);
    }
    // "spot_id" and "succesfully".
    static Data DataForBuyingSpot(const PlayerData::Spot& spot, bool success)
    {
        return Metrics::MetricsDataGenerator::DataForBuyingSpot(spot, success);
    }
    // "type" ("stage" or "spot") and "coins_spent".
    static Data DataForCoinsSpent(const std::string& type, int coinsSpent)
    {
        return Metrics::MetricsDataGenerator::DataForCoinsSpent(type, coinsSpent);
    }
    // "current_island" (the island just completed) and "coins_balance".
    static Data DataForIslandCompleted(int currentIsland, int coinsBalance)
    {
        return Metrics::MetricsDataGenerator::DataForIslandCompleted(currentIsland, coinsBalance);
    }

    static void SendEvent(const std::string& name, const Data& data);
};

} // namespace Game::Map
