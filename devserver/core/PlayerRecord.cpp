/*
 * Turns a player's progress into JSON text and back, and works out the states, locks and level
 * that depend on the game content. ToText() and FromJson() share their member names, so a change
 * to one needs the same change in the other. Reading is lenient: a member that is missing or
 * cannot be converted gives a default, not an error. An island, stage or spot without a stored
 * entry is answered by a fallback, and the lock rules build on those lookups.
 */
#include "devserver/core/PlayerRecord.h"

#include <algorithm>

#include "devserver/core/JsonWriter.h"

namespace Devserver {

// Writes a key as well as its object, so the caller must have an object open in w. FromJson()
// reads the same names back.
void WriteStats(JsonWriter& w, const StatsRecord& stats)
{
    w.Key("stats")
        .BeginObject()
        .Field("creationDate", stats.creationDate)
        .Field("profitablePurchasesCount", stats.profitablePurchasesCount)
        .Field("purchasesCount", stats.purchasesCount)
        .Field("playedRandomCount", stats.playedRandomCount)
        .Field("soldModelsCount", stats.soldModelsCount)
        .Field("cumulativeLoginDays", stats.cumulativeLoginDays)
        .EndObject();
}

using nlohmann::json;

namespace {

// A conversion is all or nothing: with T a map of strings, one entry holding a number makes get()
// throw, and the fallback replaces the whole map.
template <typename T> T Get(const json& node, const char* key, T fallback)
{
    if (!node.is_object() || !node.contains(key))
        return fallback;
    try {
        return node.at(key).get<T>();
    } catch (const json::exception&) {
        return fallback;
    }
}

// A member by reference; an empty document of the wanted kind when it is missing or of another kind.
const json& Part(const json& node, const char* key, bool object)
{
    // Static, because callers go on using the returned reference after this function ends.
    static const json emptyObject = json::object(), emptyArray = json::array();
    const json& fallback = object ? emptyObject : emptyArray;
    if (!node.is_object())
        return fallback;
    auto it = node.find(key);
    if (it == node.end() || (object ? !it->is_object() : !it->is_array()))
        return fallback;
    return *it;
}

} // namespace

PlayerRecord PlayerRecord::New(const Content& content, int64_t now)
{
    PlayerRecord player;
    player.coins = content.economy.startCoins;
    player.gems = content.economy.startGems;
    player.level = 1;
    player.stats.creationDate = now;
    player.lastClientTime = now;
    return player;
}

std::string PlayerRecord::ToText() const
{
    std::string text;
    text.reserve(4096);
    JsonWriter w(text);
    w.BeginObject();
    w.Key("profile").BeginObject();
    // Without a name the object stays empty and age, gender and avatar are not stored; FromJson()
    // then leaves the name unset, which keeps "no profile yet" across a save.
    if (profile.name)
        w.Field("name", *profile.name)
            .Field("age", profile.age)
            .Field("gender", profile.gender)
            .Field("avatar", profile.avatar);
    w.EndObject();
    w.Field("coins", coins).Field("gems", gems).Field("level", level).Field("xp", xp);
    w.Key("capsules").BeginArray();
    for (const CapsuleRecord& c : capsules)
        w.BeginObject()
            .Field("id", c.id)
            .Field("kind", c.kind)
            .Field("active", c.active)
            .Field("startedTime", c.startedTime)
            .EndObject();
    w.EndArray();
    w.Field("capsuleSeq", capsuleSeq);
    w.Key("islands").BeginObject();
    for (const auto& [id, state] : islands)
        w.Field(id, state);
    w.EndObject().Key("stages").BeginObject();
    for (const auto& [id, state] : stages)
        w.Field(id, state);
    w.EndObject().Key("spots").BeginObject();
    for (const auto& [id, spot] : spots)
        w.Key(id).BeginObject().Field("activated", spot.activated).Field("model", spot.model).EndObject();
    w.EndObject().Key("inventory").BeginObject();
    for (const auto& [id, quantity] : inventory)
        w.Field(id, quantity);
    w.EndObject();
    w.Key("challenge")
        .BeginObject()
        .Field("blueprintId", challenge.blueprintId)
        .Field("firstTime", challenge.firstTime)
        .Key("rules")
        .Value(challenge.rules)
        .EndObject();
    w.Key("played").BeginArray();
    for (const std::string& id : played)
        w.String(id);
    w.EndArray();
    WriteStats(w, stats);
    w.Field("lastLoginDay", lastLoginDay);
    w.Key("preferences").BeginObject();
    for (const auto& [key, value] : preferences)
        w.Field(key, value);
    w.EndObject();
    w.Field("lastClientTime", lastClientTime);
    w.EndObject();
    return text;
}

PlayerRecord PlayerRecord::FromJson(const json& node)
{
    PlayerRecord player;
    const json& profile = Part(node, "profile", true);
    // The name decides whether there is a profile: unless it is a string, age, gender and avatar
    // keep their defaults even when the document has them.
    if (profile.is_object() && profile.contains("name") && profile["name"].is_string()) {
        player.profile.name = profile["name"].get<std::string>();
        player.profile.age = Get<int64_t>(profile, "age", 0);
        player.profile.gender = Get<std::string>(profile, "gender", "M");
        player.profile.avatar = Get<std::string>(profile, "avatar", "AVATAR_A");
    }
    player.coins = Get<int64_t>(node, "coins", 0);
    player.gems = Get<int64_t>(node, "gems", 0);
    player.level = Get<int>(node, "level", 1);
    player.xp = Get<int64_t>(node, "xp", 0);
    for (const json& c : Part(node, "capsules", false))
        player.capsules.push_back({Get<std::string>(c, "id", ""), Get<std::string>(c, "kind", ""),
                                   Get<bool>(c, "active", false), Get<int64_t>(c, "startedTime", 0)});
    player.capsuleSeq = Get<int64_t>(node, "capsuleSeq", 0);
    player.islands = Get<std::map<std::string, std::string>>(node, "islands", {});
    player.stages = Get<std::map<std::string, std::string>>(node, "stages", {});
    // Each spot is read member by member, so an unfit value falls back alone, unlike in the maps
    // that Get() converts whole.
    for (const auto& [id, spot] : Part(node, "spots", true).items())
        player.spots[id] = {Get<bool>(spot, "activated", false), Get<std::string>(spot, "model", "")};
    player.inventory = Get<std::map<std::string, int64_t>>(node, "inventory", {});
    const json& challenge = Part(node, "challenge", true);
    player.challenge.blueprintId = Get<std::string>(challenge, "blueprintId", "");
    player.challenge.firstTime = Get<bool>(challenge, "firstTime", false);
    player.challenge.rules = Get<json>(challenge, "rules", json::array());
    player.played = Get<std::set<std::string>>(node, "played", {});
    const json& stats = Part(node, "stats", true);
    player.stats.creationDate = Get<int64_t>(stats, "creationDate", 0);
    player.stats.profitablePurchasesCount = Get<int64_t>(stats, "profitablePurchasesCount", 0);
    player.stats.purchasesCount = Get<int64_t>(stats, "purchasesCount", 0);
    player.stats.playedRandomCount = Get<int64_t>(stats, "playedRandomCount", 0);
    player.stats.soldModelsCount = Get<int64_t>(stats, "soldModelsCount", 0);
    player.stats.cumulativeLoginDays = Get<int64_t>(stats, "cumulativeLoginDays", 0);
    player.lastLoginDay = Get<int64_t>(node, "lastLoginDay", -1);
    player.preferences = Get<std::map<std::string, std::string>>(node, "preferences", {});
    player.lastClientTime = Get<int64_t>(node, "lastClientTime", 0);
    return player;
}

// A stored entry wins over the content's start state, so a changed start state reaches just the
// players with no entry for the island.
std::string PlayerRecord::IslandState(const IslandDef& island) const
{
    auto it = islands.find(island.id);
    return it == islands.end() ? island.startState : it->second;
}

std::string PlayerRecord::StageState(const StageDef& stage) const
{
    auto it = stages.find(stage.id);
    return it == stages.end() ? stage.startState : it->second;
}

// An id with no entry gives an inactive spot without a model, and the map does not grow.
SpotRecord PlayerRecord::Spot(const std::string& spotId) const
{
    auto it = spots.find(spotId);
    return it == spots.end() ? SpotRecord{} : it->second;
}

// A stage id the content does not define counts as not completed, so a requirement naming it keeps
// a Deactivated island or stage locked.
bool PlayerRecord::IsStageCompleted(const std::string& stageId, const Content& content) const
{
    const StageDef* stage = content.FindStage(stageId);
    return stage && StageState(*stage) == "Completed";
}

bool PlayerRecord::IsLocked(const std::string& state, int requiredLevel, const std::vector<std::string>& requiredStages,
                            const Content& content) const
{
    // Requirements matter only while Deactivated: an Activated or Completed stage stays open even
    // if its requirements are not met.
    if (state != "Deactivated")
        return false;
    if (level < requiredLevel)
        return true;
    return std::any_of(requiredStages.begin(), requiredStages.end(),
                       [&](const std::string& id) { return !IsStageCompleted(id, content); });
}

bool PlayerRecord::IsIslandLocked(const IslandDef& island, const Content& content) const
{
    return IsLocked(IslandState(island), island.requiredLevel, island.requiredStages, content);
}

bool PlayerRecord::IsStageLocked(const StageDef& stage, const Content& content) const
{
    return IsLocked(StageState(stage), stage.requiredLevel, stage.requiredStages, content);
}

// Spots have no requirements of their own: a Deactivated stage locks its spots even when the stage
// itself could be activated.
bool PlayerRecord::IsSpotLocked(const StageDef& stage) const
{
    return StageState(stage) == "Deactivated";
}

int64_t PlayerRecord::LevelMax(const Content& content) const
{
    // Levels count from 1 and the table from 0, and a level outside the table uses its nearest
    // end: with 5 entries, level 1 reads index 0 and level 9 reads index 4. The table must have at
    // least one entry.
    size_t index = (size_t)std::clamp<int>(level, 1, (int)content.levelMax.size()) - 1;
    return content.levelMax[index];
}

bool PlayerRecord::AddXp(int64_t amount, const Content& content)
{
    if (amount <= 0)
        return false;
    xp += amount;
    int top = (int)content.levelMax.size();
    // Experience counts from the start of the current level, and one call can pass several levels.
    // With a table of 100, 200, 300, a player at level 1 with 50 who gains 300 has 350, spends 100
    // to reach level 2 and 200 to reach level 3, and keeps 50.
    while (level < top && xp >= LevelMax(content)) {
        // Subtracted before the level rises, since LevelMax() depends on the level.
        xp -= LevelMax(content);
        ++level;
    }
    // The last level has nowhere to go: experience stops just short of its end.
    if (level >= top)
        xp = std::min(xp, LevelMax(content) - 1);
    return true;
}

// Null when no capsule has the id. The pointer leads into the capsules vector, so adding or
// removing capsules can invalidate it.
const CapsuleRecord* PlayerRecord::FindCapsule(const std::string& id) const
{
    for (const CapsuleRecord& capsule : capsules)
        if (capsule.id == id)
            return &capsule;
    return nullptr;
}

// The id is a copy, so that a caller can pass the id of a capsule in this very list: remove_if
// moves elements while it is still comparing, and a reference could change midway. An id that is
// not found leaves the list as it was.
void PlayerRecord::RemoveCapsule(std::string id)
{
    capsules.erase(std::remove_if(capsules.begin(), capsules.end(),
                                  [&](const CapsuleRecord& capsule) { return capsule.id == id; }),
                   capsules.end());
}

} // namespace Devserver
