#pragma once
// The game's server-side content: world, levels, blueprints, challenges, capsules, shop.
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Devserver {

// A content file that cannot be used; the message names the file and the fault.
class ContentError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct Reward
{
    int64_t coins = 0;
    int64_t xp = 0;
    std::string capsule; // capsule kind id, empty for none
};

struct SpotDef
{
    std::string id;
    int64_t activationCost = 0;
};

struct StageDef
{
    std::string id;
    std::string displayName;
    std::string blueprintId;
    std::optional<int> fixedRows;
    int64_t activationCost = 0;
    int requiredLevel = 0;
    std::vector<std::string> requiredStages;
    std::string startState = "Deactivated";
    Reward reward;
    std::vector<SpotDef> spots;
};

struct IslandDef
{
    std::string id;
    int requiredLevel = 0;
    std::vector<std::string> requiredStages;
    std::string startState = "Deactivated";
    std::vector<StageDef> stages;
};

struct BlueprintDef
{
    std::string id;
    std::string displayName;
    std::string rarity; // COMMON, RARE or EXCEPTIONAL
    int version = 1;
    nlohmann::json document; // exactly what GET blueprints/{id} answers
};

struct CapsuleKind
{
    std::string id;
    std::string rarity;
    int64_t activationTime = 0;
    int64_t gemsFactor = 0;
    int64_t timeUnit = 1;
    int64_t minCoins = 0;
    int64_t maxCoins = 0;
};

struct ChallengeDef
{
    std::string blueprintId;
    nlohmann::json rules = nlohmann::json::array();
    Reward reward;
};

struct ProductDef
{
    std::string id;
    int64_t quantity = 0;
    std::string currency;
    double amount = 0;
    std::optional<std::string> promotionId;
    double promotionOff = 0;
};

struct Economy
{
    int64_t startCoins = 0;
    int64_t startGems = 0;
    int capsuleSlots = 4;
    std::map<std::string, int64_t> sellPrices;
    int64_t placeXp = 0;
    int64_t maxCheatQuantity = 1000000;
};

class Content
{
public:
    std::vector<IslandDef> islands;
    std::vector<int64_t> levelMax; // levelMax[i] is the xp that ends level i + 1
    std::map<std::string, BlueprintDef> blueprints;
    std::map<std::string, CapsuleKind> capsules;
    std::vector<ChallengeDef> challenges;
    std::vector<ProductDef> gemPacks;
    std::vector<ProductDef> coinPacks;
    Economy economy;

    // Reads every file of the folder and checks it; throws ContentError.
    static Content Load(const std::string& folder);

    const StageDef* FindStage(const std::string& id) const;
    const IslandDef* FindIsland(const std::string& id) const;
    // The spot and the stage that holds it.
    std::pair<const SpotDef*, const StageDef*> FindSpot(const std::string& id) const;
    const ChallengeDef* FindChallenge(const std::string& blueprintId) const;
    // A gem or coin pack by its id or its promotion id.
    const ProductDef* FindProduct(const std::vector<ProductDef>& packs, const std::string& id) const;

    // Checks one blueprint document; throws ContentError naming the fault.
    static void CheckBlueprint(const nlohmann::json& document, const std::string& where);

private:
    // A reward's capsule kind, when it names one, must be a known kind.
    void CheckCapsuleKind(const Reward& reward, const char* kind, const std::string& id,
                          const std::string& where) const;
};

} // namespace Devserver
