/*
 * Runs a capsule's life: granted into a free slot, started, then collected when its time is up or
 * opened early for gems. Both ways of opening roll coins, add them to the player and remove the
 * capsule. The handlers change only the player record in the context, which the caller stores.
 * Times are in milliseconds, and costs, durations and coin ranges come from the content, looked up
 * by the capsule's kind.
 */
#include "devserver/core/Server.h"

#include <algorithm>

#include "devserver/core/JsonWriter.h"
#include "devserver/core/ServerSupport.h"

namespace Devserver {

using nlohmann::json;

void Server::WriteCapsule(JsonWriter& w, const CapsuleRecord& capsule) const
{
    // Throws for a kind the content lacks, so callers must have made sure of the kind first, as
    // GrantCapsule does.
    const CapsuleKind& kind = content_.capsules.at(capsule.kind);
    w.BeginObject()
        .Field("id", capsule.id)
        .Field("rarity", kind.rarity)
        .Field("activationTime", kind.activationTime)
        .Key("accelerationCost")
        .BeginObject()
        .Field("gemsFactor", kind.gemsFactor)
        .Field("timeUnit", kind.timeUnit)
        .EndObject()
        .Key("contents")
        .BeginObject()
        .Key("coins")
        .BeginObject()
        .Field("minValue", kind.minCoins)
        .Field("maxValue", kind.maxCoins)
        .EndObject()
        .EndObject()
        .Key("state")
        .BeginObject()
        .Field("id", capsule.active ? "ACTIVE" : "DEACTIVATED");
    // The start time is written only for a running capsule; before that the record holds just a
    // placeholder 0.
    if (capsule.active)
        w.Field("startedTime", capsule.startedTime);
    w.EndObject().EndObject();
}

json Server::CapsuleDocument(const CapsuleRecord& capsule) const
{
    // Goes through the writer's text and parses it back, so that the capsule's layout is defined
    // in one place.
    std::string text;
    JsonWriter w(text);
    WriteCapsule(w, capsule);
    return json::parse(text);
}

// Takes the client's time only if it is at most kClockSkewMs ahead of the server and not before
// the player's last client time; otherwise the server's time counts. With now at 100000, 105000 is
// accepted and 105001 becomes 100000.
int64_t Server::AcceptedClientTime(const Context& context) const
{
    auto clientTime = ParseInt(context.request.Header("Melko-Client-Time"));
    if (!clientTime)
        return context.now;
    if (*clientTime > context.now + kClockSkewMs || *clientTime < context.player.lastClientTime)
        return context.now;
    return *clientTime;
}

std::optional<json> Server::GrantCapsule(PlayerRecord& player, const std::string& kind)
{
    if (kind.empty() || !content_.capsules.count(kind))
        return std::nullopt;
    // With all slots taken nothing is granted and the sequence does not advance.
    if ((int)player.capsules.size() >= content_.economy.capsuleSlots)
        return std::nullopt;
    // The sequence only counts up, so an id is not used again after its capsule is removed. From 4
    // the next id is "c5".
    CapsuleRecord capsule{"c" + std::to_string(++player.capsuleSeq), kind, false, 0};
    player.capsules.push_back(capsule);
    return Effect("NEW_CAPSULE", {{"capsule", CapsuleDocument(capsule)}});
}

int64_t Server::RollCoins(int64_t min, int64_t max)
{
    // Both ends are included, and min must not exceed max. The distribution is local, but the
    // generator is shared by all requests and needs the lock.
    std::uniform_int_distribution<int64_t> roll(min, max);
    std::lock_guard lock(randomMutex_);
    return roll(random_);
}

const CapsuleKind* Server::KindOf(const CapsuleRecord& capsule) const
{
    auto it = content_.capsules.find(capsule.kind);
    return it == content_.capsules.end() ? nullptr : &it->second;
}

const CapsuleRecord& Server::FindCapsule(const Context& context) const
{
    const CapsuleRecord* capsule = context.player.FindCapsule(context.args[0]);
    // A held capsule whose kind has left the content counts as unknown too, which lets callers
    // dereference KindOf without a check.
    if (!capsule || !KindOf(*capsule))
        Refuse(404, "unknown_capsule", "No such capsule");
    return *capsule;
}

json Server::ActivateCapsule(Context& context)
{
    PlayerRecord& player = context.player;
    const CapsuleRecord* capsule = &FindCapsule(context);
    if (capsule->active)
        Refuse(409, "invalid_capsule_state", "The capsule is already opening");
    int64_t start = AcceptedClientTime(context);
    for (const CapsuleRecord& other : player.capsules) {
        const CapsuleKind* kind = KindOf(other);
        if (!other.active || !kind)
            continue;
        // Only one capsule may be opening at a time, but one that has finished and waits for
        // collection does not block. If another started at 1000 and takes 500, a start at 1499 is
        // refused and one at 1500 passes.
        if (other.startedTime + kind->activationTime > start)
            Refuse(409, "capsule_busy", "Another capsule is still opening");
    }
    // FindCapsule gives read-only access, so the record is looked up again by id to change it.
    for (CapsuleRecord& record : player.capsules) {
        if (record.id == context.args[0]) {
            record.active = true;
            record.startedTime = start;
        }
    }
    return json::object();
}

json Server::AccelerateCapsule(Context& context)
{
    PlayerRecord& player = context.player;
    const CapsuleRecord* capsule = &FindCapsule(context);
    const CapsuleKind& kind = *KindOf(*capsule);
    int64_t at = AcceptedClientTime(context);
    // A capsule not yet started has its full time left, so it can be bought open without being
    // activated.
    int64_t left =
        capsule->active ? std::max<int64_t>(0, capsule->startedTime + kind.activationTime - at) : kind.activationTime;
    if (left <= 0)
        Refuse(409, "invalid_capsule_state", "The capsule is already open; collect it");
    // Rounds up to whole time units: with a unit of 60000 and a factor of 2, 60000 left costs 2
    // gems and 61000 costs 4.
    int64_t cost = kind.gemsFactor * ((left + kind.timeUnit - 1) / kind.timeUnit);
    if (player.gems < cost)
        Refuse(409, "not_enough_gems", "Not enough gems");
    int64_t coins = RollCoins(kind.minCoins, kind.maxCoins);
    player.gems -= cost;
    player.coins += coins;
    player.RemoveCapsule(capsule->id);
    json effects = json::array();
    // A gems factor of 0 makes opening free, and then no gem effect is reported.
    if (cost > 0)
        effects.push_back(Effect("DECREMENT_GEMS", Quantity(cost)));
    effects.push_back(Effect("INCREMENT_COINS", Quantity(coins)));
    return json{{"effects", effects}};
}

json Server::CollectCapsule(Context& context)
{
    PlayerRecord& player = context.player;
    const CapsuleRecord* capsule = &FindCapsule(context);
    const CapsuleKind& kind = *KindOf(*capsule);
    if (!capsule->active)
        Refuse(409, "invalid_capsule_state", "The capsule has not been started");
    // Measured by the server's clock, not the client's. The tolerance allows for a start time
    // taken from a client clock running slightly ahead.
    if (capsule->startedTime + kind.activationTime > context.now + kCollectToleranceMs)
        Refuse(409, "capsule_not_ready", "The capsule is still opening");
    int64_t coins = RollCoins(kind.minCoins, kind.maxCoins);
    player.coins += coins;
    player.RemoveCapsule(capsule->id);
    return json{{"effects", json::array({Effect("INCREMENT_COINS", Quantity(coins))})}};
}

} // namespace Devserver
