/*
 * Passes trigger checks to one replaceable service shared by all facade instances.
 */
#include "player/facades/TriggersFacade.h"

namespace Game::Facades {

namespace {
std::shared_ptr<ITriggersService>& Installed()
{
    static std::shared_ptr<ITriggersService> service;
    return service;
}
} // namespace

void TriggersFacade::CheckTriggers()
{
    // The copy keeps the service alive until its check returns, even if SetService replaces it
    // meanwhile.
    if (auto service = Installed())
        service->CheckTriggers();
}

void TriggersFacade::SetService(std::shared_ptr<ITriggersService> service)
{
    Installed() = std::move(service);
}

const std::shared_ptr<ITriggersService>& TriggersFacade::Service()
{
    return Installed();
}

} // namespace Game::Facades
