#pragma once
// The attempts of one request until its result is done.
#include <memory>
#include <string>

#include "engine/log/Debug.h"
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
        co_yield request->Send();
        auto response = request->GetResponse();
        if (response && !HttpUtils::IsConnectionErrorCode(response->StatusCode())) {
            std::string text = HttpUtils::MaskBody(response->ToString());
            if (HttpUtils::IsSuccessCode(response->StatusCode())) {
                Engine::Debug::Log(Engine::Format("Http response: {0}", text));
                result->FillData(handler->HandleResponse(*response));
            } else {
                Engine::Debug::LogError(Engine::Format("Http response error: {0}", text));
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
