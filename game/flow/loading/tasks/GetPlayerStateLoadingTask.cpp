#include "game/flow/loading/tasks/GetPlayerStateLoadingTask.h"

#include <memory>

#include "engine/log/Debug.h"
#include "server/commands/CommandsManager.h"

namespace Game::Loading::Tasks {

Engine::Routine GetPlayerStateLoadingTask::Update()
{
    auto* commands = Api::Commands::CommandsManager::Instance();
    if (!commands)
        co_return;
    auto done = std::make_shared<bool>(false);
    commands->GetPlayerState([done](const Api::Commands::PlayerStatePtr&) { *done = true; });
    // A wait condition rather than plain steps: the batch runner hands it to the engine once per frame.
    if (!*done) {
        Engine::YieldValue wait = Engine::WaitUntil{[done] { return *done; }};
        co_yield wait;
    }
}

} // namespace Game::Loading::Tasks
