/*
 * Supplies the retry-or-abort answers that SendRequestRoutine waits for after a failed attempt.
 * The popup variants return a pending result, which the routine yields on until the popup closes.
 */
#include "server/commands/RequestHandlerHelper.h"

#include "server/commands/ClientServices.h"
#include "server/http/HttpUtils.h"

namespace Game::Api::Commands {

using Utils::FlowDirective;

namespace {
const char* ConnectionMessage()
{
    return Utils::Http::HttpUtils::HasInternet() ? "CONNECTION_PROBLEM" : "NO_INTERNET";
}
} // namespace

RequestHandlerHelper::Decision RequestHandlerHelper::ForceConnectionRetry()
{
    // The popup's callback shares ownership of the decision, so it can still be filled after this
    // method has returned.
    auto decision = std::make_shared<Utils::AsyncResult<FlowDirective>>();
    ClientServices::ShowMessage("ERROR", ConnectionMessage(),
                                [decision](PopupResult) { decision->FillData(FlowDirective::Retry); });
    return decision;
}

RequestHandlerHelper::Decision RequestHandlerHelper::AskConnectionRetry()
{
    auto decision = std::make_shared<Utils::AsyncResult<FlowDirective>>();
    ClientServices::ShowConfirmation("ERROR", ConnectionMessage(), {}, [decision](PopupResult result) {
        // No, Cancel and None all become Abort, which ends the request with an error.
        decision->FillData(result == PopupResult::Ok ? FlowDirective::Retry : FlowDirective::Abort);
    });
    return decision;
}

RequestHandlerHelper::Decision RequestHandlerHelper::Abort()
{
    // Already filled, so no popup is involved.
    return Utils::AsyncResult<FlowDirective>::WithData(FlowDirective::Abort);
}

} // namespace Game::Api::Commands
