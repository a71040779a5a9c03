/*
 * Declares free functions that translate game objects into event properties, so that the code
 * raising an event need not know the key names. Model objects come in by const reference and are
 * only read, while the bag is returned by value and belongs to the caller. ChallengeDefinition is
 * included in full because the GameMode alias names a type nested in it, which a forward
 * declaration cannot provide.
 */
#pragma once
// The parameter bag of every analytics event, one builder an event; keys in the order the back ends get them.
#include <string>

#include "player/challenges/ChallengeDefinition.h"
#include "player/metrics/MetricTypes.h"

namespace Game::PlayerData {
// Forward declarations are enough for reference parameters and keep the model headers out of every
// file that includes this one.
class CapsuleSlot;
class Spot;
class Stage;
} // namespace Game::PlayerData
namespace Game::Logic::Gameplay {
class GameplayData;
}

namespace Game::Metrics {

// What the player did with the gameplay camera during an attempt.
struct CameraUsage
{
    // Both flags start as false, so a default CameraUsage reports a camera the player did not
    // touch.
    bool zoomed = false;
    bool panned = false;
};

namespace MetricsDataGenerator {
using GameMode = GameData::ChallengeDefinition::GameMode;

// "zuvevid" for the tutorial, else the mode's name in lower case ("story", "random").
std::string GetAmplitudeModelType(GameMode modelType);

PropertyBag DataForIslandCompleted(int currentIsland, int coinsBalance);
// A bag is built for success and failure alike; the flag is the only thing that differs, so failed
// purchases can be reported too.
PropertyBag DataForBuyingSpot(const PlayerData::Spot& spot, bool success);
PropertyBag DataForUnlockStage(const PlayerData::Stage& stage, bool success);
PropertyBag DataForCoinsSpent(const std::string& type, int coinsSpent);
PropertyBag DataForCapsule(const PlayerData::CapsuleSlot& capsule);
PropertyBag DataForInventoriedItem(const std::string& modelId);
PropertyBag DataForStartBuild(const GameData::ChallengeDefinition& challengeDef);
PropertyBag DataForExtendTime(const GameData::ChallengeDefinition& challengeDef, const std::string& method,
                              bool offeredAds, int cost, bool repeatedModel);
PropertyBag DataForFailedBuilding(const GameData::ChallengeDefinition& challengeDef, bool offeredAds);
PropertyBag DataForFinishLevel(const Logic::Gameplay::GameplayData& gameState,
                               const GameData::ChallengeDefinition& challengeDef, bool won, CameraUsage camera);
PropertyBag DataForShowDialogue(const std::string& dialogId, const std::string& dialogType, bool skipped,
                                int pageSkipped);
PropertyBag DataForNotificationShown(const std::string& notiType);
PropertyBag DataForOpenGame(bool fromNoti, const std::string& notiType, const std::string& notiId);
PropertyBag DataForBuyingShopProductIntent(const std::string& id, int quantity, const std::string& currency,
                                           double cost);
// The purchase intent builder calls this one before its definition in the source file, so the
// declaration has to stay here.
PropertyBag FillCommonDictionaryShopProducts(const std::string& id, int quantity, const std::string& currency,
                                             double cost);
PropertyBag DataForInternalRate(const std::string& promptId, bool response, const std::string& comment);
PropertyBag DataForFirstPurchase(const std::string& id, const std::string& currency, double price, int stagesCompleted);
PropertyBag DataForOutOfResources(int currentIsland, int coinsBalance, int gemsBalance, const std::string& outOfType);
PropertyBag DataForFirstHyperCube(int currentIsland, const std::string& modelId, int coinsBalance);
PropertyBag DataForFirstModelSold(int currentIsland, const std::string& modelId, int coinsBalance);
} // namespace MetricsDataGenerator

} // namespace Game::Metrics
