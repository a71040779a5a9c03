/*
 * Picks the manager behind CommandsManager at run time from the engine's debug flag; calling
 * Initialize again replaces the previous manager.
 */
#include "server/commands/CommandsManager.h"

#include "engine/core/Application.h"
#include "server/commands/DebugCommandsManager.h"

namespace Game::Api::Commands {

void CommandsManager::Initialize()
{
    if (Engine::Application::isDebugBuild())
        manager = std::make_unique<DebugCommandsManager>();
    else
        manager = std::make_unique<ReleaseCommandsManager>();
}

} // namespace Game::Api::Commands
