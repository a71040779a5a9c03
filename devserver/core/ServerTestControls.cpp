/*
 * Lets tests shift the server's clock, set up failures, set version strings, add funds and choose
 * a challenge. The clock, failure and version settings can be changed by direct calls or through
 * HandleTestControl, and both ways hold controlMutex_ while touching them. The cheats work on the
 * requesting player's record instead and need no such lock. Direct calls report misuse with
 * standard exceptions, while the request handlers use Refuse to give an HTTP error.
 */
#include "devserver/core/Server.h"

#include <stdexcept>

#include "devserver/core/ServerSupport.h"

namespace Devserver {

using nlohmann::json;

// Throws a logic_error because the caller is C++ code using the server wrongly, not a client to be
// answered.
void Server::RequireTestMode() const
{
    if (!options_.testMode)
        throw std::logic_error("test controls exist only in test mode");
}

// Replaces the offset, whereas AdvanceClock adds to it.
void Server::SetClockOffset(int64_t offsetMs)
{
    RequireTestMode();
    if (offsetMs < -kMaxClockOffsetMs || offsetMs > kMaxClockOffsetMs)
        throw std::invalid_argument("clock offset out of range");
    std::lock_guard lock(controlMutex_);
    clockOffset_ = offsetMs;
}

void Server::AdvanceClock(int64_t ms)
{
    RequireTestMode();
    // Taken before the range check, which reads clockOffset_; otherwise another thread could
    // change the offset between the check and the addition.
    std::lock_guard lock(controlMutex_);
    // ms is bounded by itself first, so the sums after it cannot overflow. The largest int64_t is
    // refused before it is ever added.
    if (ms < -kMaxClockOffsetMs || ms > kMaxClockOffsetMs || clockOffset_ + ms < -kMaxClockOffsetMs ||
        clockOffset_ + ms > kMaxClockOffsetMs)
        throw std::invalid_argument("clock offset out of range");
    clockOffset_ += ms;
}

int64_t Server::ClockOffset() const
{
    std::lock_guard lock(controlMutex_);
    return clockOffset_;
}

void Server::FailNext(int count, int status)
{
    RequireTestMode();
    // A count of 0 is allowed and resets the stored count.
    if (count < 0 || status < 100 || status > 599)
        throw std::invalid_argument("count must be >= 0 and status a HTTP status");
    // Count and status change under one lock, so a reader holding it sees a matching pair.
    std::lock_guard lock(controlMutex_);
    failCount_ = count;
    failStatus_ = status;
}

void Server::SetRequiredVersion(const std::string& version)
{
    RequireTestMode();
    std::lock_guard lock(controlMutex_);
    requiredVersion_ = version;
}

void Server::SetSuggestedVersion(const std::string& version)
{
    RequireTestMode();
    std::lock_guard lock(controlMutex_);
    suggestedVersion_ = version;
}

Response Server::HandleTestControl(Context& context)
{
    const auto& segments = context.segments;
    if (context.request.method != "POST")
        Refuse(405, "method_not_allowed", "Use POST here");
    json body = ObjectBody(context.request);
    // Held until the reply is built. The branches set the members directly, because SetClockOffset
    // and the other setters would lock the same mutex again on this thread. A Refuse releases it
    // as the exception leaves.
    std::lock_guard lock(controlMutex_);
    // An absent key gives nullopt, so each control chooses its own default; a key with a bad value
    // is refused by IntField.
    auto number = [&](const char* key) -> std::optional<int64_t> {
        if (!body.contains(key))
            return std::nullopt;
        return IntField(body, key);
    };
    if (segments.size() == 2 && segments[1] == "clock") {
        auto inRange = [](int64_t value) { return value >= -kMaxClockOffsetMs && value <= kMaxClockOffsetMs; };
        // "offsetMs" replaces the offset and "advanceMs" is added on top: 1000 and 500 give 1500.
        // With neither, the clock stays as it is and the reply reports the current offset.
        int64_t offset = number("offsetMs").value_or(clockOffset_);
        int64_t advance = number("advanceMs").value_or(0);
        // Both parts are checked before their sum, so the addition cannot overflow.
        if (!inRange(offset) || !inRange(advance) || !inRange(offset + advance))
            Refuse(400, "invalid_field", "The clock offset must stay within a century");
        clockOffset_ = offset + advance;
        return JsonResponse(200, Dump(json{{"offsetMs", clockOffset_}}));
    }
    if (segments.size() == 2 && segments[1] == "fail") {
        // An empty body asks for one failure with status 503.
        int64_t count = number("count").value_or(1);
        int64_t status = number("status").value_or(503);
        // The upper limits also make the casts to int below lossless.
        if (count < 0 || count > 1000000 || status < 100 || status > 599)
            Refuse(400, "invalid_field", "\"count\" must be >= 0 and \"status\" a HTTP status");
        failCount_ = (int)count;
        failStatus_ = (int)status;
        return JsonResponse(200, Dump(json{{"count", failCount_}, {"status", failStatus_}}));
    }
    if (segments.size() == 2 && segments[1] == "version") {
        // A version that is not named keeps its value, so an empty body only reports both.
        if (auto required = OptionalText(body, "required"))
            requiredVersion_ = *required;
        if (auto suggested = OptionalText(body, "suggested"))
            suggestedVersion_ = *suggested;
        return JsonResponse(200, Dump(json{{"required", requiredVersion_}, {"suggested", suggestedVersion_}}));
    }
    Refuse(404, "not_found", "No such test control");
}

json Server::CheatAddFunds(Context& context)
{
    if (!options_.testMode)
        Refuse(403, "cheats_disabled", "Cheats work only in test mode");
    PlayerRecord& player = context.player;
    json body = ObjectBody(context.request);
    if (!body.contains("funds") || !body.at("funds").is_array())
        Refuse(400, "missing_field", "\"funds\" must be an array");
    json effects = json::array();
    // Funds are applied one by one and a type may occur twice: two coin entries of 5 add 10 and
    // return two effects.
    for (const json& fund : body.at("funds")) {
        if (!fund.is_object())
            Refuse(400, "invalid_field", "Each fund must be an object");
        std::string type = TextField(fund, "type");
        int64_t quantity = IntField(fund, "quantity");
        // The limit applies to each entry, not to the total of the request.
        if (quantity <= 0 || quantity > content_.economy.maxCheatQuantity)
            Refuse(400, "invalid_field", "\"quantity\" is out of range");
        if (type == "coins") {
            player.coins += quantity;
            effects.push_back(Effect("INCREMENT_COINS", Quantity(quantity)));
        } else if (type == "gems") {
            player.gems += quantity;
            effects.push_back(Effect("INCREMENT_GEMS", Quantity(quantity)));
        } else {
            Refuse(400, "invalid_field", "\"type\" must be coins or gems");
        }
    }
    return json{{"effects", effects}};
}

json Server::CheatChallenge(Context& context)
{
    if (!options_.testMode)
        Refuse(403, "cheats_disabled", "Cheats work only in test mode");
    const std::string& modelId = context.args[0];
    if (!content_.blueprints.count(modelId))
        Refuse(404, "unknown_blueprint", "No such model");
    // A model needs only a blueprint to be chosen. Without a challenge definition, a stand-alone
    // one with no rules is used; it lives until this method returns, which is long enough because
    // AssignChallenge does not keep the pointer.
    const ChallengeDef* pick = content_.FindChallenge(modelId);
    ChallengeDef custom{modelId, json::array(), {}};
    AssignChallenge(context.player, pick ? pick : &custom);
    context.changed = true;
    context.replyText = ChallengeText(context.player.challenge);
    return nullptr;
}

} // namespace Devserver
