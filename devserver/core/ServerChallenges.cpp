/*
 * Assigns players a random challenge, writes it as JSON, and settles it when it is completed or
 * extended. The current challenge sits in the player record: AssignChallenge overwrites it,
 * WriteChallenge renders it, and CompleteChallenge reads it for the rewards before the next one is
 * drawn. Blueprints and rewards are looked up in content_ by blueprint id, and the code allows for
 * a stored id that content_ does not hold.
 */
#include "devserver/core/Server.h"

#include "devserver/core/JsonWriter.h"
#include "devserver/core/ServerSupport.h"

namespace Devserver {

using nlohmann::json;

// Writes into the caller's writer, so the same object serves as a whole reply and as one member of
// the player's state. An id with no blueprint still gives every field, with an empty name and
// version 0.
void Server::WriteChallenge(JsonWriter& w, const AssignedChallenge& challenge) const
{
    auto it = content_.blueprints.find(challenge.blueprintId);
    bool known = it != content_.blueprints.end();
    w.BeginObject()
        .Field("displayName", known ? it->second.displayName : std::string())
        .Field("blueprintId", challenge.blueprintId)
        .Field("blueprintVersion", known ? it->second.version : 0)
        .Field("firstTime", challenge.firstTime)
        .Key("rules")
        .Value(challenge.rules)
        .EndObject();
}

std::string Server::ChallengeText(const AssignedChallenge& challenge) const
{
    std::string text;
    JsonWriter w(text);
    WriteChallenge(w, challenge);
    return text;
}

// A null pick asks for a random draw; a given pick is taken even if it repeats the current
// challenge. The pointer is not kept after the call.
void Server::AssignChallenge(PlayerRecord& player, const ChallengeDef* pick)
{
    if (!pick) {
        std::vector<const ChallengeDef*> choices;
        // The current challenge is left out so that a draw brings a different one, unless only one
        // is defined. With three defined and the second current, choices holds the first and
        // third, and roll gives 0 or 1.
        for (const ChallengeDef& challenge : content_.challenges)
            if (challenge.blueprintId != player.challenge.blueprintId || content_.challenges.size() == 1)
                choices.push_back(&challenge);
        std::uniform_int_distribution<size_t> roll(0, choices.size() - 1);
        // Each draw changes the shared generator, so draws take turns. The lock ends with this
        // block, before the player is touched.
        std::lock_guard lock(randomMutex_);
        pick = choices[roll(random_)];
    }
    player.challenge.blueprintId = pick->blueprintId;
    player.challenge.rules = pick->rules;
    // Must be read before the insert below, or it would always be false. A challenge counts as
    // played once assigned, not once completed.
    player.challenge.firstTime = !player.played.count(pick->blueprintId);
    player.played.insert(pick->blueprintId);
}

json Server::GetChallenge(Context& context)
{
    if (!content_.blueprints.count(context.player.challenge.blueprintId)) {
        AssignChallenge(context.player, nullptr);
        context.changed = true;
    }
    context.replyText = ChallengeText(context.player.challenge);
    return nullptr;
}

json Server::CompleteChallenge(Context& context)
{
    PlayerRecord& player = context.player;
    json body = ObjectBody(context.request);
    // TextField turns a JSON true into "true", so the boolean and the string both pass the check
    // below.
    std::string success = TextField(body, "success");
    if (success != "true" && success != "false")
        Refuse(400, "invalid_field", "\"success\" must be \"true\" or \"false\"");
    // "seconds" is not checked: extra time from a video never reaches the server.
    json effects = json::array();
    auto blueprint = content_.blueprints.find(player.challenge.blueprintId);
    // A failed challenge, or one without a blueprint, earns nothing but still counts as played and
    // is replaced below.
    if (success == "true" && blueprint != content_.blueprints.end()) {
        const BlueprintDef& model = blueprint->second;
        // A challenge set by CheatChallenge may have no definition; the model is then still
        // granted, with a default Reward.
        const ChallengeDef* def = content_.FindChallenge(model.id);
        Reward reward = def ? def->reward : Reward{};
        ++player.inventory[model.id];
        effects.push_back(Effect("NEW_MODEL", {{"model",
                                                {{"id", model.id},
                                                 {"displayName", model.displayName},
                                                 {"blueprintId", model.id},
                                                 {"blueprintVersion", model.version},
                                                 {"rarity", model.rarity}}}}));
        player.coins += reward.coins;
        effects.push_back(Effect("INCREMENT_COINS", Quantity(reward.coins)));
        player.AddXp(reward.xp, content_);
        effects.push_back(LevelEffect(player));
        if (auto capsule = GrantCapsule(player, reward.capsule))
            effects.push_back(*capsule);
    }
    ++player.stats.playedRandomCount;
    // Comes after the rewards because it overwrites the blueprint id they are looked up by.
    AssignChallenge(player, nullptr);
    return json{{"effects", effects}};
}

json Server::ExtendChallengeTime(Context& context)
{
    PlayerRecord& player = context.player;
    // Called only to refuse a malformed body; its result is not used.
    ObjectBody(context.request);
    std::optional<int64_t> cost;
    // The price is read from properties.extension.gems of a TIME_TRIAL rule. If several rules
    // carry one, the last sets the cost; if none does, cost stays empty and the request is
    // refused.
    for (const json& rule : player.challenge.rules) {
        if (rule.value("id", "") != "TIME_TRIAL" || !rule.contains("properties"))
            continue;
        const json& props = rule.at("properties");
        if (props.is_object() && props.contains("extension") && props.at("extension").contains("gems"))
            cost = props.at("extension").at("gems").get<int64_t>();
    }
    if (!cost)
        Refuse(409, "no_extension", "This challenge cannot be extended");
    if (player.gems < *cost)
        Refuse(409, "not_enough_gems", "Not enough gems");
    player.gems -= *cost;
    return json::object();
}

} // namespace Devserver
