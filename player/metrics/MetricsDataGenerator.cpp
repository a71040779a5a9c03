/*
 * Turns model objects and plain arguments into the property lists sent with analytics events. The
 * builders keep no state and send nothing: each one reads its arguments at the moment of the call
 * and returns a new bag. Values that come from a model object therefore show its state at that
 * moment, so a caller has to build the bag before it resets or changes the object. The mode text
 * and the shop product keys are each made in one function that several builders, or a caller, can
 * use.
 */
#include "player/metrics/MetricsDataGenerator.h"

#include "player/challenges/GameplayData.h"
#include "player/model/CapsuleSlot.h"
#include "player/model/Spot.h"
#include "player/model/Stage.h"

namespace Game::Metrics {

namespace MetricsDataGenerator {

// STORY leaves the switch for the shared return, so a value outside the enum is reported as
// "story" too. With no default label, compilers can warn here when a new mode is added.
std::string GetAmplitudeModelType(GameMode modelType)
{
    switch (modelType) {
    case GameMode::TUTORIAL:
        return "zuvevid";
    case GameMode::RANDOM:
        return "random";
    case GameMode::STORY:
        break;
    }
    return "story";
}

PropertyBag DataForBuyingSpot(const PlayerData::Spot& spot, bool success)
{
    return {{"spot_id", spot.Id}, {"succesfully", success}};
}

PropertyBag DataForUnlockStage(const PlayerData::Stage& stage, bool success)
{
    return {{"model_id", stage.BlueprintId}, {"succesfully", success}};
}

PropertyBag DataForCapsule(const PlayerData::CapsuleSlot& capsule)
{
    // EnumName gives a string_view into the static name table, so it is copied into a std::string
    // for the EnumValue. A rarity missing from the table would go out as empty text.
    return {{"capsule_type",
             EnumValue{std::string(PlayerData::EnumName(PlayerData::CapsuleRarityNames, capsule.Rarity()))}}};
}

PropertyBag DataForStartBuild(const GameData::ChallengeDefinition& challengeDef)
{
    // A challenge without a blueprint id still sends "model_id", as empty text. "rebuild" is the
    // inverse of IsFirstTime, so a first build sends false.
    return {{"model_id", challengeDef.BlueprintId().value_or("")},
            {"model_type", GetAmplitudeModelType(challengeDef.ModelType())},
            {"rebuild", !challengeDef.IsFirstTime()}};
}

PropertyBag DataForExtendTime(const GameData::ChallengeDefinition& challengeDef, const std::string& method,
                              bool offeredAds, int cost, bool repeatedModel)
{
    return {{"model_id", challengeDef.BlueprintId().value_or("")},
            {"extend_method", method},
            {"offered_video_reward", offeredAds},
            {"price", cost},
            {"repeated_model", repeatedModel}};
}

PropertyBag DataForFailedBuilding(const GameData::ChallengeDefinition& challengeDef, bool offeredAds)
{
    // The reason is fixed, since this builder reports only attempts that ran out of time. The
    // literal is wrapped because C++ converts a bare char pointer to bool more readily than to
    // std::string.
    return {{"model_id", challengeDef.BlueprintId().value_or("")},
            {"model_type", GetAmplitudeModelType(challengeDef.ModelType())},
            {"fail_reason", std::string("time_limit")},
            {"offered_video_reward", offeredAds}};
}

// Reads the counters of the attempt, so call it before they are reset. The missing cubes are total
// minus correct: 120 voxels with 100 correct send 20. The won flag selects only the end reason and
// does not force that number to 0.
PropertyBag DataForFinishLevel(const Logic::Gameplay::GameplayData& gameState,
                               const GameData::ChallengeDefinition& challengeDef, bool won, CameraUsage camera)
{
    return {{"model_id", challengeDef.BlueprintId().value_or("")},
            {"model_type", GetAmplitudeModelType(challengeDef.ModelType())},
            {"end_reason", std::string(won ? "completed" : "quit")},
            {"elapsed_time", gameState.ElapsedTime},
            {"number_of_errors", gameState.TotalErrorsCount},
            {"number_of_added_time", gameState.TimesAddedExtraTime},
            {"number_of_resets", gameState.ResetCount},
            {"number_of_missing_cubes", gameState.ModelTotalVoxels - gameState.CurrentCorrectVoxels},
            {"user_zoomed_camera", camera.zoomed},
            {"user_panned_camera", camera.panned},
            {"rebuild", !challengeDef.IsFirstTime()}};
}

PropertyBag DataForIslandCompleted(int currentIsland, int coinsBalance)
{
    return {{"current_island", currentIsland}, {"coins_balance", coinsBalance}};
}
PropertyBag DataForCoinsSpent(const std::string& type, int coinsSpent)
{
    return {{"type", type}, {"coins_spent", coinsSpent}};
}
PropertyBag DataForInventoriedItem(const std::string& modelId)
{
    return {{"model_id", modelId}};
}
PropertyBag DataForShowDialogue(const std::string& dialogId, const std::string& dialogType, bool skipped,
                                int pageSkipped)
{
    // The page number is sent even when skipped is false, so the caller must pass a sensible value
    // in that case too.
    return {{"dialog_id", dialogId},
            {"dialog_type", dialogType},
            {"user_skipped", skipped},
            {"page_number_skipped", pageSkipped}};
}
PropertyBag DataForNotificationShown(const std::string& notiType)
{
    return {{"notification_type", notiType}};
}
PropertyBag DataForOpenGame(bool fromNoti, const std::string& notiType, const std::string& notiId)
{
    // All three keys go out for a plain start as well; fromNoti changes only the referral text and
    // does not blank the other two.
    return {{"referral", std::string(fromNoti ? "notification" : "openApp")},
            {"notification_type", notiType},
            {"notification_id", notiId}};
}
PropertyBag DataForBuyingShopProductIntent(const std::string& id, int quantity, const std::string& currency,
                                           double cost)
{
    return FillCommonDictionaryShopProducts(id, quantity, currency, cost);
}
PropertyBag FillCommonDictionaryShopProducts(const std::string& id, int quantity, const std::string& currency,
                                             double cost)
{
    // The cost is passed on as given and is not multiplied by the quantity: 3 items with cost 0.99
    // send an "item_price" of 0.99.
    return {{"item_id", id}, {"item_qty", quantity}, {"item_price_currency", currency}, {"item_price", Decimal{cost}}};
}
PropertyBag DataForInternalRate(const std::string& promptId, bool response, const std::string& comment)
{
    return {{"rate_type", promptId}, {"calification", std::string(response ? "good" : "bad")}, {"comments", comment}};
}
PropertyBag DataForFirstPurchase(const std::string& id, const std::string& currency, double price, int stagesCompleted)
{
    // Uses the item keys of the shop product bag but has no quantity, which is why it does not go
    // through the common helper.
    return {{"item_id", id},
            {"item_price_currency", currency},
            {"item_price", Decimal{price}},
            {"stages_completed", stagesCompleted}};
}
PropertyBag DataForOutOfResources(int currentIsland, int coinsBalance, int gemsBalance, const std::string& outOfType)
{
    return {{"current_island", currentIsland},
            {"coins_balance", coinsBalance},
            {"gems_balance", gemsBalance},
            {"out_of", outOfType}};
}
PropertyBag DataForFirstHyperCube(int currentIsland, const std::string& modelId, int coinsBalance)
{
    // These are the same keys in the same order as in DataForFirstModelSold, so only the event the
    // bag is sent with tells the two apart.
    return {{"current_island", currentIsland}, {"model_id", modelId}, {"coins_balance", coinsBalance}};
}
PropertyBag DataForFirstModelSold(int currentIsland, const std::string& modelId, int coinsBalance)
{
    return {{"current_island", currentIsland}, {"model_id", modelId}, {"coins_balance", coinsBalance}};
}
} // namespace MetricsDataGenerator
} // namespace Game::Metrics
