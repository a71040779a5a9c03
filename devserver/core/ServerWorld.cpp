/*
 * Answers the request for a player's whole state and carries out the moves that change the world
 * and the inventory. GetState first brings the login day and challenge up to date, then replies
 * with the cached text or a new one from StateText. The other handlers look up the island, stage,
 * spot or model, refuse what is not allowed, and only then take payment and change the record.
 * Content gives the fixed layout, prices and requirements, while the player record holds only
 * progress, so most replies join the two by id.
 */
#include "devserver/core/Server.h"

#include <cmath>

#include "devserver/core/JsonWriter.h"
#include "devserver/core/ServerSupport.h"

namespace Devserver {

using nlohmann::json;

// ---- state ----

json Server::GetState(Context& context)
{
    PlayerRecord& player = context.player;
    double zone = ParseZone(context.request.Header("Melko-Client-Zone"));
    // The zone is in hours and is turned into milliseconds, so 5.5 becomes 19800000. At 23:00 UTC
    // on day 0 a zone of 2 gives 82800000 + 7200000 = 90000000, which is day 1. FloorDiv keeps
    // times before the epoch on the right day: time 0 in zone -1 is day -1, not 0.
    int64_t day = FloorDiv(context.now + (int64_t)std::llround(zone * 3600000.0), kDayMs);
    // The test is for a different day, not a later one, so moving to an earlier day counts as
    // well.
    if (day != player.lastLoginDay) {
        player.lastLoginDay = day;
        ++player.stats.cumulativeLoginDays;
        // Besides having the player stored, this keeps the cached answer, which lacks the new day,
        // from being used below.
        context.changed = true;
    }
    // Done before the reply is written, so that the state already shows the new challenge.
    if (!content_.blueprints.count(player.challenge.blueprintId)) {
        AssignChallenge(player, nullptr);
        context.changed = true;
    }
    // Unchanged, the player's state is the cached one: its answer is shared until the next write.
    context.replyText = !context.changed && context.cached ? context.cached->StateAnswer(*this) : StateText(player);
    return nullptr;
}

json Server::LevelEffect(const PlayerRecord& player) const
{
    return Effect("SET_LEVEL", {{"level",
                                 {{"value", player.level},
                                  {"experience", {{"current", player.xp}, {"max", player.LevelMax(content_)}}}}}});
}

// The text is built from the player and content_, and no request is passed in, which lets one
// answer serve several reads. The writer appends straight to text, so each Begin needs its End in
// the right order; a missing one would spoil everything after it.
std::string Server::StateText(const PlayerRecord& player) const
{
    std::string text;
    // Reserves room up front, so that the text is not moved again and again as it grows.
    text.reserve(16 * 1024);
    JsonWriter w(text);
    w.BeginObject();

    w.Key("profile").BeginObject();
    // Without a name the profile is still written, as an empty object.
    if (player.profile.name) {
        w.Field("name", *player.profile.name)
            .Field("age", player.profile.age)
            .Field("gender", player.profile.gender)
            .Field("avatar", player.profile.avatar);
    }
    w.EndObject();

    w.Key("vault").BeginObject().Key("funds").BeginArray();
    w.BeginObject().Field("currency", "COIN").Field("quantity", player.coins).EndObject();
    w.BeginObject().Field("currency", "GEM").Field("quantity", player.gems).EndObject();
    w.EndArray().EndObject();

    w.Key("capsuleHolder").BeginObject().Field("size", content_.economy.capsuleSlots).Key("capsules").BeginArray();
    // A capsule whose kind content_ does not define is left out of the reply but stays in the
    // player's record.
    for (const CapsuleRecord& capsule : player.capsules)
        if (content_.capsules.count(capsule.kind))
            WriteCapsule(w, capsule);
    w.EndArray().EndObject();

    w.Key("world").BeginObject().Key("islands").BeginArray();
    // The loop follows the content, not the player, so islands, stages and spots the player has
    // never touched are listed too.
    for (const IslandDef& island : content_.islands) {
        w.BeginObject().Field("id", island.id);
        w.Key("state")
            .BeginObject()
            .Field("id", player.IslandState(island))
            .Field("requiredLevel", island.requiredLevel)
            .Key("requiredStages")
            .BeginArray();
        for (const std::string& required : island.requiredStages)
            w.String(required);
        w.EndArray().EndObject();
        w.Key("stages").BeginArray();
        for (const StageDef& stage : island.stages) {
            // The id comes from content, so at() is used and throws if the blueprint is missing:
            // each stage must name a defined blueprint. Ids taken from the player's record are
            // looked up with find instead.
            const BlueprintDef& blueprint = content_.blueprints.at(stage.blueprintId);
            // The stage's own fixedRows wins, then the one in the blueprint's document, then 0.
            w.BeginObject()
                .Field("id", stage.id)
                .Field("displayName", stage.displayName)
                .Field("blueprintId", stage.blueprintId)
                .Field("blueprintVersion", blueprint.version)
                .Field("fixedRows", stage.fixedRows.value_or(blueprint.document.value("fixedRows", 0)));
            w.Key("state")
                .BeginObject()
                .Field("id", player.StageState(stage))
                .Field("activationCost", stage.activationCost)
                .Field("requiredLevel", stage.requiredLevel)
                .Key("requiredStages")
                .BeginArray();
            for (const std::string& required : stage.requiredStages)
                w.String(required);
            w.EndArray().EndObject();
            w.Key("spots").BeginArray();
            for (const SpotDef& spot : stage.spots) {
                // Uses find rather than operator[], as the player is const here; a spot without a
                // record counts as deactivated.
                auto record = player.spots.find(spot.id);
                bool activated = record != player.spots.end() && record->second.activated;
                w.BeginObject().Field("id", spot.id);
                w.Key("state")
                    .BeginObject()
                    .Field("id", activated ? "Activated" : "Deactivated")
                    .Field("activationCost", spot.activationCost)
                    .EndObject();
                // The "model" key appears only if the recorded id names a known blueprint.
                if (record != player.spots.end()) {
                    auto model = content_.blueprints.find(record->second.model);
                    if (model != content_.blueprints.end())
                        w.Key("model")
                            .BeginObject()
                            .Field("id", model->first)
                            .Field("displayName", model->second.displayName)
                            .Field("blueprintId", model->first)
                            .Field("blueprintVersion", model->second.version)
                            .EndObject();
                }
                w.EndObject();
            }
            w.EndArray().EndObject();
        }
        w.EndArray().EndObject();
    }
    w.EndArray().EndObject();

    w.Key("inventory").BeginObject().Key("models").BeginArray();
    for (const auto& [id, quantity] : player.inventory) {
        auto it = content_.blueprints.find(id);
        // Selling or placing the last unit leaves an entry with quantity 0, which is hidden here.
        if (quantity <= 0 || it == content_.blueprints.end())
            continue;
        w.BeginObject()
            .Field("id", id)
            .Field("displayName", it->second.displayName)
            .Field("blueprintId", id)
            .Field("blueprintVersion", it->second.version)
            .Field("rarity", it->second.rarity)
            .Field("quantity", quantity)
            .EndObject();
    }
    w.EndArray().Key("sellPrices").BeginObject();
    for (const auto& [rarity, price] : content_.economy.sellPrices)
        w.Field(rarity, price);
    w.EndObject().EndObject();

    w.Key("challenge");
    // Writes the same object that GetChallenge returns by itself, so a change to it affects both
    // replies.
    WriteChallenge(w, player.challenge);

    w.Key("level")
        .BeginObject()
        .Field("value", player.level)
        .Key("experience")
        .BeginObject()
        .Field("current", player.xp)
        .Field("max", player.LevelMax(content_))
        .EndObject()
        .EndObject();

    WriteStats(w, player.stats);

    w.Key("preferences").BeginObject();
    for (const auto& [key, value] : player.preferences)
        w.Field(key, value);
    w.EndObject();

    w.EndObject();
    return text;
}

// ---- world ----

const StageDef& Server::StageOf(const Context& context) const
{
    // Turns a failed lookup into a 404, so callers get a reference and need no null check.
    const StageDef* stage = content_.FindStage(context.args[0]);
    if (!stage)
        Refuse(404, "unknown_stage", "No such stage");
    return *stage;
}

void Server::PayCoins(PlayerRecord& player, int64_t cost)
{
    // A balance equal to the cost is enough and leaves 0. As this can throw, callers pay before
    // they mark anything as activated.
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
    // The state is tested before the lock, so an island that is already activated gives 409
    // whatever its requirements. Activation itself costs no coins.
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
    // The last step that can refuse. If the state were set first, a player short of coins would
    // have an activated stage in the record when the refusal is thrown.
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
    // Checked before payment, so a repeated request is not charged twice.
    if (player.Spot(spot->id).activated)
        Refuse(409, "invalid_state", "The spot is already activated");
    // stage is the one that holds the spot; it is used only after the null check on spot above.
    if (player.IsSpotLocked(*stage))
        Refuse(403, "spot_locked", "The spot's stage is not activated");
    PayCoins(player, spot->activationCost);
    // operator[] creates the record when the player has none for this spot yet.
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
        // No coin effect is sent for a reward of 0, while the level effect below is sent even if
        // the level stays the same.
        if (stage->reward.coins > 0) {
            player.coins += stage->reward.coins;
            effects.push_back(Effect("INCREMENT_COINS", Quantity(stage->reward.coins)));
        }
        // Added before LevelEffect reads the player, so the effect carries the new level and
        // experience.
        player.AddXp(stage->reward.xp, content_);
        effects.push_back(LevelEffect(player));
        // GrantCapsule may return nothing, and then no capsule effect is sent.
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
    // The blueprint is needed as well as the inventory entry, because the price depends on its
    // rarity.
    if (it == player.inventory.end() || blueprint == content_.blueprints.end())
        Refuse(404, "unknown_model", "No such model in the inventory");
    // A model the player once had keeps its entry at 0, which gives 409; one with no entry gives
    // 404 above.
    if (it->second < 1)
        Refuse(409, "no_model_left", "No unit of this model is left");
    --it->second;
    // at() throws for a rarity without a price, so the economy must price each rarity that a
    // sellable model can have.
    player.coins += content_.economy.sellPrices.at(blueprint->second.rarity);
    ++player.stats.soldModelsCount;
    return json::object();
}

// Moves one unit from the inventory to an activated spot. A model replaced there does not return
// to the inventory. All the checks come before the unit is taken, so a refused request does not
// use it up.
json Server::PlaceModel(Context& context)
{
    PlayerRecord& player = context.player;
    const std::string& modelId = context.args[0];
    auto it = player.inventory.find(modelId);
    if (it == player.inventory.end() || !content_.blueprints.count(modelId))
        Refuse(404, "unknown_model", "No such model in the inventory");
    // args[0] is the model and args[1] the spot.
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
    // The level effect is sent only when AddXp returns true, unlike in CompleteStage; otherwise
    // the list of effects is empty.
    if (player.AddXp(content_.economy.placeXp, content_))
        effects.push_back(LevelEffect(player));
    return json{{"effects", effects}};
}

} // namespace Devserver
