#pragma once
// The attempts of one request until its result is done.
#include <memory>
#include <optional>
#include <string>

#include "engine/log/Debug.h"
#include "engine/net/WebTransport.h"
#include "engine/routines/Routine.h"
#include "foundation/core/AsyncResult.h"
#include "player/settings/GameSettings.h"
#include "server/commands/IRequestHandler.h"
#include "server/http/HttpUtils.h"

namespace Game::Api::Commands {

// Disposes an attempt's request however the attempt ends (also when the routine is stopped).
class RequestRelease
{
public:
    explicit RequestRelease(std::shared_ptr<Utils::Http::IHttpRequest> request) : request_(std::move(request)) {}
    ~RequestRelease()
    {
        if (request_)
            request_->Dispose();
    }
    RequestRelease(const RequestRelease&) = delete;
    RequestRelease& operator=(const RequestRelease&) = delete;

private:
    std::shared_ptr<Utils::Http::IHttpRequest> request_;
};

// An answer as the log shows it at info level: a short head with the whole size of its body.
inline std::string LoggedBody(const std::string& text, std::size_t bodyBytes)
{
    constexpr std::size_t shown = 2048;
    if (text.size() <= shown)
        return text;
    return text.substr(0, shown) + "... (" + std::to_string(bodyBytes) + " bytes)";
}

// The answer's line: its head at info level; the whole answer as well at debug level when it was cut.
inline void LogAnswer(bool error, const std::string& description, const std::string& masked, std::size_t bodyBytes)
{
    const std::string head = LoggedBody(masked, bodyBytes);
    if (error)
        Engine::Debug::LogError(Engine::Format("Http response error: {0}", head));
    else
        Engine::Debug::Log(Engine::Format("Http response: {0}", head));
    if (head.size() != masked.size() && Engine::Debug::IsDebugEnabled())
        Engine::Debug::LogDebug(Engine::Format("Http response for {0}, whole: {1}", description, masked));
}

template <typename T>
Engine::Routine SendRequestRoutine(std::shared_ptr<IRequestHandler<T>> handler, Utils::AsyncResultPtr<T> result)
{
    using Utils::FlowDirective;
    using Utils::Http::HttpUtils;
    Engine::Debug::Log(Engine::Format("Send http request for {0}", handler->Description()));
    while (!result->IsDone()) {
        auto request = handler->CreateRequest();
        RequestRelease release(request);
        Engine::Debug::Log(Engine::Format("Http request {0}", HttpUtils::MaskUrl(request->ToString())));
        request->Timeout(Settings::GameSettings::HttpTimeout());
        if (Settings::GameSettings::HttpMaxResponseBytes() > 0)
            Engine::WebTransport::SetMaxResponseBytes(
                static_cast<std::size_t>(Settings::GameSettings::HttpMaxResponseBytes()));
        co_yield request->Send();
        auto response = request->GetResponse();
        if (response && !HttpUtils::IsConnectionErrorCode(response->StatusCode())) {
            const std::size_t bodyBytes = response->Text().value_or("").size();
            bool unreadable = false;
            if (HttpUtils::IsSuccessCode(response->StatusCode())) {
                LogAnswer(false, handler->Description(), HttpUtils::MaskBody(response->ToString()), bodyBytes);
                // An answer that cannot be read (a captive portal's page, a cut or empty body, one without
                // what it must carry) is a server error the player is shown, never a silent stop.
                std::optional<T> answer;
                try {
                    answer.emplace(handler->HandleResponse(*response));
                } catch (const std::exception& e) {
                    Engine::Debug::LogError(
                        Engine::Format("Http response unreadable for {0}: {1}", handler->Description(), e.what()));
                    unreadable = true;
                }
                if (answer)
                    result->FillData(std::move(*answer));
            }
            if (!HttpUtils::IsSuccessCode(response->StatusCode()) || unreadable) {
                if (!unreadable)
                    LogAnswer(true, handler->Description(), HttpUtils::MaskBody(response->ToString()), bodyBytes);
                auto decision = handler->HandleServerError(*response);
                co_yield decision;
                if (decision->Failed())
                    result->SetError(decision->ErrorCode(), decision->ErrorMessage());
                else if (decision->Data() == FlowDirective::Abort)
                    result->SetError("server.error", response->Text().value_or(""));
            }
        } else {
            std::string error;
            if (auto e = request->Error(); e && !e->empty())
                error = *e;
            else if (response)
                error = std::to_string(response->StatusCode());
            else
                error = "unknown";
            Engine::Debug::LogError(Engine::Format("Http request error: {0}", error));
            auto decision = handler->HandleConnectionError(error);
            co_yield decision;
            if (decision->Failed())
                result->SetError(decision->ErrorCode(), decision->ErrorMessage());
            else if (decision->Data() == FlowDirective::Abort)
                result->SetError("connection.error", error);
        }
    }
}

} // namespace Game::Api::Commands
