#pragma once
// The analytics events the island map sends, with their data, through the server client's analytics hook.
#include <map>
#include <string>

namespace Game::PlayerData {
class Stage;
class Spot;
} // namespace Game::PlayerData

namespace Game::Map {

class MapMetrics
{
public:
    using Data = std::map<std::string, std::string>;

    static constexpr const char* EVENT_GP_BUY_LEVEL = "Gameplay - Buy Level";
    static constexpr const char* EVENT_GP_BUY_SPOT = "Gameplay - Buy spot";
    static constexpr const char* EVENT_GP_ISLAND_COMPLETED = "Gameplay - Island completed";
    static constexpr const char* EVENT_MONT_COIN_SPENT = "Monetization - Coin Spent";

    // "model_id" (the stage's blueprint) and "succesfully".
    static Data DataForUnlockStage(const PlayerData::Stage& stage, bool success);
    // "spot_id" and "succesfully".
    static Data DataForBuyingSpot(const PlayerData::Spot& spot, bool success);
    // "type" ("stage" or "spot") and "coins_spent".
    static Data DataForCoinsSpent(const std::string& type, int coinsSpent);
    // "current_island" (the island just completed) and "coins_balance".
    static Data DataForIslandCompleted(int currentIsland, int coinsBalance);

    static void SendEvent(const std::string& name, const Data& data);
};

} // namespace Game::Map
