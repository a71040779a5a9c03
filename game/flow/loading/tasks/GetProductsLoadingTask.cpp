/*
 * Requests the products through the flow services, waits for the result unless it is already done,
 * and logs the outcome.
 */
#include "game/flow/loading/tasks/GetProductsLoadingTask.h"

#include "engine/log/Debug.h"
#include "game/contracts/FlowServices.h"

namespace Game::Loading::Tasks {

Engine::Routine GetProductsLoadingTask::Update()
{
    auto result = Logic::FlowServices::Get().GetProducts();
    if (!result->IsDone())
        co_yield result;
    if (result->Success()) {
        std::string ids;
        // The separator is added only once there is text, so "a" and "b" give "a, b".
        for (const std::string& id : result->Data())
            ids += (ids.empty() ? "" : ", ") + id;
        Engine::Debug::Log("Products: " + ids);
    } else {
        Engine::Debug::LogError(result->ErrorCode() + ": " + result->ErrorMessage());
    }
}

} // namespace Game::Loading::Tasks
