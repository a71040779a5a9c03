#include "game/flow/loading/tasks/ConfigLoggingLoadingTask.h"

#include <memory>

#include "engine/core/Application.h"
#include "engine/log/Debug.h"
#include "foundation/core/AndroidLogHandler.h"
#include "player/settings/GameSettings.h"

namespace Game::Loading::Tasks {

Engine::Routine ConfigLoggingLoadingTask::Update()
{
    if (done)
        co_return;
    Engine::Logger& logger = Engine::Debug::logger();
    logger.filterLogType = Settings::GameSettings::FilterLogType();
    // The system log handler writes nothing off the phone, so elsewhere the lines stay on the console.
    if (Engine::Application::platform() == Engine::RuntimePlatform::Android)
        logger.SetLogHandler(std::make_shared<Logging::Handlers::AndroidLogHandler>());
    done = true;
}

} // namespace Game::Loading::Tasks
