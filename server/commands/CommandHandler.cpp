/*
 * Prepares each attempt's request and interprets what comes back. SetHeaders stamps the request
 * and records the send time, which LearnServerTime later combines with the answer's server time to
 * correct the shared clock. HandleResponse reads the version and time headers before it parses the
 * body, so both take effect even when parsing throws. The error handlers return a directive that
 * tells the queue how to go on, and one of them leaves it open until a popup closes.
 */
#include "server/commands/CommandHandler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "engine/core/Application.h"
#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/core/EnvironmentUtils.h"
#include "foundation/core/TimeHelper.h"
#include "player/facades/PlayerFacade.h"
#include "player/model/JsonReader.h"
#include "server/commands/ClientServices.h"

namespace Game::Api::Commands {

using Utils::FlowDirective;

namespace {
// Uppercase digits without padding: 255 gives "FF" and 0 gives "0".
std::string Hex(std::uint64_t value)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(value));
    return buf;
}
std::mt19937& Rng()
{
    static std::mt19937 rng(std::random_device{}());
    return rng;
}
} // namespace

CommandHandlerBase::CommandHandlerBase(bool enqueue_, std::int64_t executionTicks, std::int64_t timestamp)
    : enqueue(enqueue_), executionTimestamp(timestamp)
{
    // Made once per handler, so repeated attempts of one command carry the same id.
    requestId = GenerateRequestId(Facades::PlayerFacade::Instance().GetUserId(), executionTicks);
}

std::string CommandHandlerBase::GenerateRequestId(const std::string& userId, std::int64_t executionTicks)
{
    // The range keeps the random part within eight hex digits. User "u1", 255 ticks and a draw of
    // 16 give "u1-FF-10".
    std::uniform_int_distribution<std::uint32_t> dist(0, 0x7FFFFFFF);
    return userId + "-" + Hex(static_cast<std::uint64_t>(executionTicks)) + "-" + Hex(dist(Rng()));
}

std::string CommandHandlerBase::FormatZone(double hours)
{
    // Whole hours are printed as an integer. Others use "%.15g", which drops trailing zeros: 5.75
    // gives "5.75", where std::to_string would give "5.750000".
    if (std::floor(hours) == hours)
        return std::to_string(static_cast<long long>(hours));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", hours);
    return buf;
}

void CommandHandlerBase::SetHeaders(Utils::Http::IHttpRequest& request)
{
    // Taken anew for each attempt, so a retry is measured from its own send, while the execution
    // time and request id stay the same.
    sentDeviceTicks = Utils::TimeHelper::DeviceUtcNow().Ticks();
    request.SetHeader(PlatformHeader, Utils::EnvironmentUtils::MainPlatform());
    request.SetHeader(ClientVersionHeader, Engine::Application::version());
    request.SetHeader(ClientTimeHeader, std::to_string(executionTimestamp));
    request.SetHeader(ClientZoneHeader, FormatZone(Utils::TimeHelper::GetZoneOffset().TotalHours()));
    request.SetHeader(RequestIdHeader, requestId);
}

PlayerData::Json CommandHandlerBase::HandleResponse(Utils::Http::IHttpResponse& response)
{
    std::string suggested = response.GetHeader(SuggestedVersionHeader).value_or("");
    // The version is saved before the popup opens, so the same suggestion is not offered again
    // whatever the player answers; a different one is.
    if (!suggested.empty() && suggested != Engine::PlayerPrefs::GetString(SuggestedVersionKey, "")) {
        Engine::PlayerPrefs::SetString(SuggestedVersionKey, suggested);
        Engine::PlayerPrefs::Save();
        ClientServices::ShowConfirmation("BOMB", "UPDATE", {}, [](PopupResult result) {
            std::string url = ClientServices::AppUrl();
            if (result == PopupResult::Ok && !url.empty())
                Engine::Application::OpenURL(url);
        });
    }
    std::string serverTime = response.GetHeader(ServerTimeHeader).value_or("");
    if (auto ms = PlayerData::JsonReader::ParseInteger(serverTime)) {
        try {
            LearnServerTime(Utils::TimeHelper::GetDateTime(*ms));
        } catch (const std::exception&) {
            // A time outside the calendar is ignored like any other unreadable value.
        }
    }
    std::string text = response.Text().value_or("");
    // An empty body becomes an empty object, so the command's mapping still gets an object to look
    // into.
    if (text.empty())
        return PlayerData::Json::object();
    return PlayerData::Json::parse(text);
}

void CommandHandlerBase::LearnServerTime(const Utils::DateTime& serverTime) const
{
    // The server wrote its time between this attempt's send and now, so the offset lies between these two
    // bounds. One still inside is kept: an answer read late must not set the clock back behind commands
    // already sent (the server would refuse their times and use its own).
    std::int64_t readTicks = Utils::TimeHelper::DeviceUtcNow().Ticks();
    // With a send at 1000, a read at 1400 and a server time of 1500, the bounds are 100 and 500. A
    // current offset of 300 stays, 50 becomes 100 and 900 becomes 500.
    std::int64_t lowest = serverTime.Ticks() - readTicks;
    // If the device clock was set back after the send, the read time is the smaller one; using it
    // keeps the upper bound from falling below the lower.
    std::int64_t highest = serverTime.Ticks() - std::min(sentDeviceTicks, readTicks);
    std::int64_t delta = Utils::TimeHelper::serverDeltaTime.Ticks();
    // Zero means no send was recorded, so there is no real upper bound and the lower one is taken
    // outright.
    if (sentDeviceTicks == 0 || delta < lowest)
        delta = lowest;
    else if (delta > highest)
        delta = highest;
    Utils::TimeHelper::serverDeltaTime = Utils::TimeSpan(delta);
}

Utils::AsyncResultPtr<FlowDirective> CommandHandlerBase::HandleServerError(Utils::Http::IHttpResponse& response)
{
    std::string required = response.GetHeader(RequiredVersionHeader).value_or("");
    if (required.empty()) {
        // A 401 keeps the stored credentials too: one misrouted or spoofed answer must not cost the account.
        HandleDomainError();
        return RequestHandlerHelper::Abort();
    }
    // Created before the popup is shown, because without a popup service the callback fills it at
    // once. Otherwise it stays unfilled until the player closes the popup, and then asks for a
    // retry whichever button was used.
    auto decision = std::make_shared<Utils::AsyncResult<FlowDirective>>();
    ClientServices::ShowMessage("ERROR", "FORCED_UPDATE", [decision](PopupResult) {
        std::string url = ClientServices::AppUrl();
        if (!url.empty())
            Engine::Application::OpenURL(url);
        decision->FillData(FlowDirective::Retry);
    });
    return decision;
}

void CommandHandlerBase::HandleDomainError()
{
    ClientServices::ShowMessage("ERROR", "ERROR_RELOAD", [](PopupResult) { ClientServices::RestartApp(); });
}

Utils::AsyncResultPtr<FlowDirective> CommandHandlerBase::HandleConnectionError(const std::string&)
{
    return RequestHandlerHelper::ForceConnectionRetry();
}

} // namespace Game::Api::Commands
