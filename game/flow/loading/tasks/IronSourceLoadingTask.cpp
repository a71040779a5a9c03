/*
 * Asks the server for an app id with one HTTP request and passes the response text to the flow
 * services, which start the video ads. Any other outcome is logged and the routine ends normally,
 * so the task completes either way.
 */
#include "game/flow/loading/tasks/IronSourceLoadingTask.h"

#include "engine/core/Application.h"
#include "engine/log/Debug.h"
#include "foundation/core/EnvironmentUtils.h"
#include "game/contracts/FlowServices.h"
#include "player/settings/GameSettings.h"
#include "server/http/HttpRequestFactory.h"
#include "server/http/HttpUtils.h"
#include "server/http/IHttpRequest.h"
#include "server/http/IHttpResponse.h"

namespace Game::Loading::Tasks {

std::string IronSourceLoadingTask::AppIdUrl()
{
    // A debug build on a platform named "x" gives "assets/ironsource/x/test/appid".
    std::string path = Engine::Format("assets/ironsource/{0}/{1}/appid", Utils::EnvironmentUtils::MainPlatform(),
                                      Engine::Application::isDebugBuild() ? "test" : "prod");
    return Utils::Http::HttpUtils::AppendPath(Settings::GameSettings::TargetUrl(), path);
}

Engine::Routine IronSourceLoadingTask::Update()
{
    auto request = Utils::Http::HttpRequestFactory::Get(AppIdUrl());
    // The settings' time-out, so a server that never answers cannot hold start-up.
    request->Timeout(Settings::GameSettings::HttpTimeout());
    // Disposes the request on every way out, including when the suspended routine is destroyed
    // before the answer arrives.
    struct Release
    {
        std::shared_ptr<Utils::Http::IHttpRequest> request;
        ~Release() { request->Dispose(); }
    } release{request};
    co_yield request->Send();
    auto response = request->GetResponse();
    if (response && Utils::Http::HttpUtils::IsSuccessCode(response->StatusCode())) {
        Logic::FlowServices::Get().InitVideoAds(response->Text().value_or(""));
        co_return;
    }
    // The request's own error text wins over the status code; "unknown" remains when there is
    // neither an error text nor a response.
    std::string reason = "unknown";
    if (auto error = request->Error(); error && !error->empty())
        reason = *error;
    else if (response)
        reason = std::to_string(response->StatusCode());
    Engine::Debug::LogErrorFormat("Could not get IronSource app id: {0}", reason);
}

} // namespace Game::Loading::Tasks
