#pragma once
// The task-trigger check after changes of the player model.
#include <memory>

#include "player/facades/BaseFacade.h"

namespace Game::Facades {

// Implemented by the task-trigger service: re-evaluate the triggers unless paused.
class ITriggersService
{
public:
    virtual ~ITriggersService() = default;
    virtual void CheckTriggers() = 0;
};

class TriggersFacade : public BaseFacade<TriggersFacade>
{
public:
    // Asks the task-trigger service to look at its triggers again; nothing when none is installed.
    void CheckTriggers();

    static void SetService(std::shared_ptr<ITriggersService> service);
    static const std::shared_ptr<ITriggersService>& Service();
};

} // namespace Game::Facades
