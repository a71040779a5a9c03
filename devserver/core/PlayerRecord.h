#pragma once
// One player's progress as the server keeps it, and the rules the client applies to it.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/core/Content.h"

namespace Devserver {

struct CapsuleRecord
{
    std::string id;
    std::string kind;
    bool active = false;
    int64_t startedTime = 0;
};

struct SpotRecord
{
    bool activated = false;
    std::string model; // blueprint id of the model standing there, empty for none
};

struct ProfileRecord
{
    std::optional<std::string> name; // no name: no profile yet
    int64_t age = 0;
    std::string gender = "M";
    std::string avatar = "AVATAR_A";
};

struct StatsRecord
{
    int64_t creationDate = 0;
    int64_t profitablePurchasesCount = 0;
    int64_t purchasesCount = 0;
    int64_t playedRandomCount = 0;
    int64_t soldModelsCount = 0;
    int64_t cumulativeLoginDays = 0;
};

class JsonWriter;
// The "stats" member of both the stored player and the state document.
void WriteStats(JsonWriter& w, const StatsRecord& stats);

struct AssignedChallenge
{
    std::string blueprintId;
    bool firstTime = false;
    nlohmann::json rules = nlohmann::json::array();
};

class PlayerRecord
{
public:
    ProfileRecord profile;
    int64_t coins = 0;
    int64_t gems = 0;
    int level = 1;
    int64_t xp = 0;
    std::vector<CapsuleRecord> capsules; // non-empty slots only, in order
    int64_t capsuleSeq = 0;
    std::map<std::string, std::string> islands; // id -> Deactivated | Activated
    std::map<std::string, std::string> stages;  // id -> Deactivated | Activated | Completed
    std::map<std::string, SpotRecord> spots;
    std::map<std::string, int64_t> inventory; // model id -> quantity
    AssignedChallenge challenge;
    std::set<std::string> played; // blueprints of random challenges already assigned
    StatsRecord stats;
    int64_t lastLoginDay = -1;
    std::map<std::string, std::string> preferences;
    int64_t lastClientTime = 0;

    // A new player: the content's starting world, wallet and level.
    static PlayerRecord New(const Content& content, int64_t now);

    // The stored form, a JSON object.
    std::string ToText() const;
    // Reads what ToText wrote; missing parts take their defaults.
    static PlayerRecord FromJson(const nlohmann::json& node);

    std::string IslandState(const IslandDef& island) const;
    std::string StageState(const StageDef& stage) const;
    SpotRecord Spot(const std::string& spotId) const;

    // The client's lock rules.
    bool IsStageCompleted(const std::string& stageId, const Content& content) const;
    bool IsIslandLocked(const IslandDef& island, const Content& content) const;
    bool IsStageLocked(const StageDef& stage, const Content& content) const;
    bool IsSpotLocked(const StageDef& stage) const;

    // Adds experience, moving up the level table; true when anything changed.
    bool AddXp(int64_t amount, const Content& content);
    int64_t LevelMax(const Content& content) const;

    const CapsuleRecord* FindCapsule(const std::string& id) const;
    void RemoveCapsule(std::string id);

private:
    // Locked while Deactivated with the level or a required stage missing (islands and stages alike).
    bool IsLocked(const std::string& state, int requiredLevel, const std::vector<std::string>& requiredStages,
                  const Content& content) const;
};

} // namespace Devserver
