#pragma once
// The request handler of every command: the game's headers, the server's clock and version
// headers, and the popups after failures (retry, forced update, reload and restart).
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "player/model/JsonReader.h"

#include "foundation/core/TimeHelper.h"
#include "server/commands/IRequestHandler.h"
#include "server/commands/RequestHandlerHelper.h"

namespace Game::Api::Commands {

template <typename T> class Command;

// The parts of the handler that do not depend on the command's result type.
class CommandHandlerBase : public IRequestHandler<PlayerData::Json>
{
public:
    static constexpr const char* PlatformHeader = "Melko-Platform";
    static constexpr const char* ClientVersionHeader = "Melko-Client-Version";
    static constexpr const char* ClientTimeHeader = "Melko-Client-Time";
    static constexpr const char* ClientZoneHeader = "Melko-Client-Zone";
    static constexpr const char* RequestIdHeader = "Melko-Request-Id";
    static constexpr const char* SuggestedVersionHeader = "Melko-Suggested-Version";
    static constexpr const char* ServerTimeHeader = "Melko-Server-Time";
    static constexpr const char* RequiredVersionHeader = "Melko-Required-Version";
    static constexpr const char* SuggestedVersionKey = "suggestedVersion";

    bool Enqueue() const override { return enqueue; }
    const std::string& RequestId() const { return requestId; }

    PlayerData::Json HandleResponse(Utils::Http::IHttpResponse& response) override;
    Utils::AsyncResultPtr<Utils::FlowDirective> HandleServerError(Utils::Http::IHttpResponse& response) override;
    virtual void HandleDomainError();
    Utils::AsyncResultPtr<Utils::FlowDirective> HandleConnectionError(const std::string& error) override;

    // "{userId}-{ticks hex}-{random hex}".
    static std::string GenerateRequestId(const std::string& userId, std::int64_t executionTicks);
    // The zone offset in hours in the general number format ("-3", "0", "5.5").
    static std::string FormatZone(double hours);

protected:
    CommandHandlerBase(bool enqueue, std::int64_t executionTicks, std::int64_t executionTimestamp);
    // Sets the game's headers on an attempt's request.
    void SetHeaders(Utils::Http::IHttpRequest& request);
    // Sets the server-corrected clock from an answer's "Melko-Server-Time".
    void LearnServerTime(const Utils::DateTime& serverTime) const;

    std::string requestId;
    bool enqueue;
    std::int64_t executionTimestamp;
    // The device clock when the last attempt was sent.
    std::int64_t sentDeviceTicks = 0;
};

template <typename T> class CommandHandler : public CommandHandlerBase
{
public:
    CommandHandler(std::shared_ptr<Command<T>> command, bool enqueue)
        : CommandHandlerBase(enqueue, command->ExecutionTime().Ticks(),
                             Utils::TimeHelper::GetTimestamp(command->ExecutionTime())),
          command(std::move(command))
    {}

    std::string Description() const override { return command->ToString(); }
    std::shared_ptr<Utils::Http::IHttpRequest> CreateRequest() override
    {
        auto request = command->CreateRequest();
        SetHeaders(*request);
        return request;
    }
    // The parsed answer, refused (thrown) when it lacks what the command's answer must carry.
    PlayerData::Json HandleResponse(Utils::Http::IHttpResponse& response) override
    {
        PlayerData::Json tree = CommandHandlerBase::HandleResponse(response);
        if (std::string why = command->UnreadableAnswer(tree); !why.empty())
            throw std::runtime_error(why);
        return tree;
    }

protected:
    std::shared_ptr<Command<T>> command;
};

} // namespace Game::Api::Commands
