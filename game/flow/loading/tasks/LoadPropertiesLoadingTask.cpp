/*
 * Reads a text resource, parses it and installs the result as the local properties, at most once
 * per process. When the resource is not found the flag stays unset, so a later run looks again.
 */
#include "game/flow/loading/tasks/LoadPropertiesLoadingTask.h"

#include "engine/assets/Resources.h"
#include "engine/log/Debug.h"
#include "foundation/collections/Properties.h"
#include "player/settings/LocalProperties.h"

namespace Game::Loading::Tasks {

Engine::Routine LoadPropertiesLoadingTask::Update()
{
    if (done)
        co_return;
    std::optional<std::string> text = Engine::Resources::LoadText(PATH);
    if (!text) {
        Engine::Debug::LogFormat("File {0} not found", PATH);
        co_return;
    }
    co_yield nullptr;
    Utils::Collections::Properties properties;
    properties.Load(*text);
    Settings::LocalProperties::SetProperties(properties);
    done = true;
}

} // namespace Game::Loading::Tasks
