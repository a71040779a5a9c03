#include "devserver/core/Server.h"

#include <cmath>

#include "devserver/core/ServerSupport.h"

namespace Devserver {

using nlohmann::json;

// ---- state ----

json Server::GetState(Context& context)
{
    PlayerRecord& player = context.player;
    double zone = ParseZone(context.request.Header("Melko-Client-Zone"));
    int64_t day = FloorDiv(context.now + (int64_t)std::llround(zone * 3600000.0), kDayMs);
    if (day != player.lastLoginDay) {
        player.lastLoginDay = day;
        ++player.stats.cumulativeLoginDays;
    }
    if (!content_.blueprints.count(player.challenge.blueprintId))
        AssignChallenge(player, nullptr);
    return StateDocument(player);
}

json Server::LevelEffect(const PlayerRecord& player) const
{
    return Effect("SET_LEVEL", {{"level",
                                 {{"value", player.level},
                                  {"experience", {{"current", player.xp}, {"max", player.LevelMax(content_)}}}}}});
}

json Server::StateDocument(const PlayerRecord& player) const
{
    json profile = json::object();
    if (player.profile.name) {
        profile = {{"name", *player.profile.name},
                   {"age", player.profile.age},
                   {"gender", player.profile.gender},
                   {"avatar", player.profile.avatar}};
    }
    json capsules = json::array();
    for (const CapsuleRecord& capsule : player.capsules)
        if (content_.capsules.count(capsule.kind))
            capsules.push_back(CapsuleDocument(capsule));

    json islands = json::array();
    for (const IslandDef& island : content_.islands) {
        json stages = json::array();
        for (const StageDef& stage : island.stages) {
            const BlueprintDef& blueprint = content_.blueprints.at(stage.blueprintId);
            json spots = json::array();
            for (const SpotDef& spot : stage.spots) {
                SpotRecord record = player.Spot(spot.id);
                json node = {{"id", spot.id},
                             {"state",
                              {{"id", record.activated ? "Activated" : "Deactivated"},
                               {"activationCost", spot.activationCost}}}};
                auto model = content_.blueprints.find(record.model);
                if (model != content_.blueprints.end())
                    node["model"] = {{"id", model->first},
                                     {"displayName", model->second.displayName},
                                     {"blueprintId", model->first},
                                     {"blueprintVersion", model->second.version}};
                spots.push_back(node);
            }
            stages.push_back({{"id", stage.id},
                              {"displayName", stage.displayName},
                              {"blueprintId", stage.blueprintId},
                              {"blueprintVersion", blueprint.version},
                              {"fixedRows", stage.fixedRows.value_or(blueprint.document.value("fixedRows", 0))},
                              {"state",
                               {{"id", player.StageState(stage)},
                                {"activationCost", stage.activationCost},
                                {"requiredLevel", stage.requiredLevel},
                                {"requiredStages", stage.requiredStages}}},
                              {"spots", spots}});
        }
        islands.push_back({{"id", island.id},
                           {"state",
                            {{"id", player.IslandState(island)},
                             {"requiredLevel", island.requiredLevel},
                             {"requiredStages", island.requiredStages}}},
                           {"stages", stages}});
    }

    json models = json::array();
    for (const auto& [id, quantity] : player.inventory) {
        auto it = content_.blueprints.find(id);
        if (quantity <= 0 || it == content_.blueprints.end())
            continue;
        models.push_back({{"id", id},
                          {"displayName", it->second.displayName},
                          {"blueprintId", id},
                          {"blueprintVersion", it->second.version},
                          {"rarity", it->second.rarity},
                          {"quantity", quantity}});
    }

    const StatsRecord& s = player.stats;
    return json{
        {"profile", profile},
        {"vault",
         {{"funds", json::array({{{"currency", "COIN"}, {"quantity", player.coins}},
                                 {{"currency", "GEM"}, {"quantity", player.gems}}})}}},
        {"capsuleHolder", {{"size", content_.economy.capsuleSlots}, {"capsules", capsules}}},
        {"world", {{"islands", islands}}},
        {"inventory", {{"models", models}, {"sellPrices", content_.economy.sellPrices}}},
        {"challenge", ChallengeDocument(player.challenge)},
        {"level",
         {{"value", player.level}, {"experience", {{"current", player.xp}, {"max", player.LevelMax(content_)}}}}},
        {"stats",
         {{"creationDate", s.creationDate},
          {"profitablePurchasesCount", s.profitablePurchasesCount},
          {"purchasesCount", s.purchasesCount},
          {"playedRandomCount", s.playedRandomCount},
          {"soldModelsCount", s.soldModelsCount},
          {"cumulativeLoginDays", s.cumulativeLoginDays}}},
        {"preferences", player.preferences},
    };
}

// ---- world ----

const StageDef& Server::StageOf(const Context& context) const
{
    const StageDef* stage = content_.FindStage(context.args[0]);
    if (!stage)
        Refuse(404, "unknown_stage", "No such stage");
    return *stage;
}

void Server::PayCoins(PlayerRecord& player, int64_t cost)
{
    if (player.coins < cost)
        Refuse(409, "not_enough_coins", "Not enough coins");
    player.coins -= cost;
}

json Server::ActivateIsland(Context& context)
{
    PlayerRecord& player = context.player;
    const IslandDef* island = content_.FindIsland(context.args[0]);
    if (!island)
        Refuse(404, "unknown_island", "No such island");
    if (player.IslandState(*island) != "Deactivated")
        Refuse(409, "invalid_state", "The island is already activated");
    if (player.IsIslandLocked(*island, content_))
        Refuse(403, "island_locked", "The island is locked");
    player.islands[island->id] = "Activated";
    return json::object();
}

json Server::ActivateStage(Context& context)
{
    PlayerRecord& player = context.player;
    const StageDef* stage = &StageOf(context);
    if (player.IsStageLocked(*stage, content_))
        Refuse(403, "stage_locked", "The stage is locked");
    if (player.StageState(*stage) != "Deactivated")
        Refuse(409, "invalid_state", "The stage is already activated");
    PayCoins(player, stage->activationCost);
    player.stages[stage->id] = "Activated";
    return json::object();
}

json Server::ActivateSpot(Context& context)
{
    PlayerRecord& player = context.player;
    auto [spot, stage] = content_.FindSpot(context.args[0]);
    if (!spot)
        Refuse(404, "unknown_spot", "No such spot");
    if (player.Spot(spot->id).activated)
        Refuse(409, "invalid_state", "The spot is already activated");
    if (player.IsSpotLocked(*stage))
        Refuse(403, "spot_locked", "The spot's stage is not activated");
    PayCoins(player, spot->activationCost);
    player.spots[spot->id].activated = true;
    return json::object();
}

json Server::CompleteStage(Context& context)
{
    PlayerRecord& player = context.player;
    const StageDef* stage = &StageOf(context);
    std::string state = player.StageState(*stage);
    if (state == "Deactivated")
        Refuse(409, "invalid_state", "The stage is not activated");
    json effects = json::array();
    // Rewards come with the first completion only.
    if (state == "Activated") {
        player.stages[stage->id] = "Completed";
        if (stage->reward.coins > 0) {
            player.coins += stage->reward.coins;
            effects.push_back(Effect("INCREMENT_COINS", Quantity(stage->reward.coins)));
        }
        player.AddXp(stage->reward.xp, content_);
        effects.push_back(LevelEffect(player));
        if (auto capsule = GrantCapsule(player, stage->reward.capsule))
            effects.push_back(*capsule);
    }
    return json{{"effects", effects}};
}

// ---- inventory ----

json Server::SellModel(Context& context)
{
    PlayerRecord& player = context.player;
    const std::string& modelId = context.args[0];
    auto it = player.inventory.find(modelId);
    auto blueprint = content_.blueprints.find(modelId);
    if (it == player.inventory.end() || blueprint == content_.blueprints.end())
        Refuse(404, "unknown_model", "No such model in the inventory");
    if (it->second < 1)
        Refuse(409, "no_model_left", "No unit of this model is left");
    --it->second;
    player.coins += content_.economy.sellPrices.at(blueprint->second.rarity);
    ++player.stats.soldModelsCount;
    return json::object();
}

json Server::PlaceModel(Context& context)
{
    PlayerRecord& player = context.player;
    const std::string& modelId = context.args[0];
    auto it = player.inventory.find(modelId);
    if (it == player.inventory.end() || !content_.blueprints.count(modelId))
        Refuse(404, "unknown_model", "No such model in the inventory");
    auto [spot, stage] = content_.FindSpot(context.args[1]);
    if (!spot)
        Refuse(404, "unknown_spot", "No such spot");
    if (it->second < 1)
        Refuse(409, "no_model_left", "No unit of this model is left");
    if (!player.Spot(spot->id).activated)
        Refuse(409, "invalid_state", "The spot is not activated");
    --it->second;
    // The model already standing there is replaced, as the client does.
    player.spots[spot->id].model = modelId;
    json effects = json::array();
    if (player.AddXp(content_.economy.placeXp, content_))
        effects.push_back(LevelEffect(player));
    return json{{"effects", effects}};
}

} // namespace Devserver
