/*
 * Runs an HTTP request over the engine's web request. The constructor creates it, SetHeader adds
 * to it, Send starts it and returns the object to wait on, and Error and GetResponse then read the
 * outcome. Request, wait object and response share ownership of the one web request. After
 * Dispose, headers are ignored and neither an error nor a response is given.
 */
#include "server/http/EngineHttpRequest.h"

#include "engine/core/Time.h"
#include "server/http/EngineHttpResponse.h"

namespace Game::Utils::Http::Engine {

const std::set<std::string> EngineHttpRequest::IgnoredHeaders = {"Content-Length"};

EngineHttpRequest::EngineHttpRequest(const std::string& url_, const std::string& method_,
                                     std::optional<std::vector<std::uint8_t>> body)
    : method(method_), url(url_)
{
    webRequest = ::Engine::WebRequest::Create(url, method);
    if (body)
        webRequest->SetUploadData(std::string(body->begin(), body->end()));
}

EngineHttpRequest::~EngineHttpRequest()
{
    Dispose();
}

void EngineHttpRequest::SetHeader(const std::string& name, const std::string& value)
{
    if (IgnoredHeaders.count(name) || !webRequest)
        return;
    webRequest->SetRequestHeader(name, value);
}

std::shared_ptr<::Engine::CustomYieldInstruction> EngineHttpRequest::Send()
{
    // The time-out is copied here in seconds, 2500 ms becoming 2.5, so it must be set before Send;
    // a later change does not reach this wait.
    return std::make_shared<SendInstruction>(webRequest, static_cast<float>(timeout) / 1000.0f);
}

std::optional<std::string> EngineHttpRequest::Error() const
{
    if (!webRequest || webRequest->error().empty())
        return std::nullopt;
    return webRequest->error();
}

std::shared_ptr<IHttpResponse> EngineHttpRequest::GetResponse()
{
    // Null until the request is done, and also when it ended without an HTTP status, as when no
    // connection was made. A status such as 404 still gives a response.
    if (!webRequest || !webRequest->isDone() || webRequest->responseCode() <= 0)
        return nullptr;
    return std::make_shared<EngineHttpResponse>(webRequest);
}

void EngineHttpRequest::Dispose()
{
    // Clearing the pointer lets a second call do nothing, which is needed because the destructor
    // also calls this after an explicit Dispose.
    if (webRequest) {
        webRequest->Dispose();
        webRequest.reset();
    }
}

std::string EngineHttpRequest::ToString() const
{
    return method + " " + url;
}

EngineHttpRequest::SendInstruction::SendInstruction(std::shared_ptr<::Engine::WebRequest> request, float timeoutSeconds)
    : webRequest(std::move(request)), timeout(timeoutSeconds)
{
    // Sending starts on construction, not on the first wait. Without a web request, operation
    // stays null and keepWaiting ends the wait at once.
    if (webRequest)
        operation = webRequest->SendWebRequest();
    startTime = ::Engine::Time::realtimeSinceStartup();
}

bool EngineHttpRequest::SendInstruction::keepWaiting()
{
    if (!operation)
        return false;
    // With a time-out of 2.5, a check 2.6 seconds after the start aborts the request and ends the
    // wait. A time-out of 0, the default, sets no limit.
    if (timeout > 0 && ::Engine::Time::realtimeSinceStartup() - startTime > timeout) {
        webRequest->Abort();
        return false;
    }
    return !operation->isDone();
}

std::optional<std::vector<std::uint8_t>> EngineHttpResponse::Data() const
{
    // The bytes are a copy of the text; an empty body gives an empty vector, not nullopt.
    const std::string& text = webRequest->downloadText();
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

} // namespace Game::Utils::Http::Engine
