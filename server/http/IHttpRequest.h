#pragma once
// One HTTP exchange: made unsent, given headers and a time-out, sent once, read, disposed.
#include <memory>
#include <optional>
#include <string>

#include "engine/routines/Routine.h"
#include "server/http/IHttpResponse.h"

namespace Game::Utils::Http {

class IHttpRequest
{
public:
    virtual ~IHttpRequest() = default;
    virtual void SetHeader(const std::string& name, const std::string& value) = 0;
    // Milliseconds; 0 means none.
    virtual int Timeout() const = 0;
    virtual void Timeout(int milliseconds) = 0;
    // Starts the exchange; a routine waits on the result until the exchange has ended.
    virtual std::shared_ptr<Engine::CustomYieldInstruction> Send() = 0;
    // The transport error text of the finished exchange, or none.
    virtual std::optional<std::string> Error() const = 0;
    // The answer; none while running or when no answer arrived.
    virtual std::shared_ptr<IHttpResponse> GetResponse() = 0;
    virtual void Dispose() = 0;
    // "METHOD url", for log lines.
    virtual std::string ToString() const = 0;
};

} // namespace Game::Utils::Http
