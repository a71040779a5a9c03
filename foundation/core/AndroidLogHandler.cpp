/*
 * Passes a log line to a static Java method picked by log type, once the platform check and the
 * thread attachment have both succeeded.
 */
#include "foundation/core/AndroidLogHandler.h"

#include "engine/core/Application.h"
#include "foundation/core/JavaBridge.h"

namespace Game::Logging::Handlers {

const std::unordered_map<Engine::LogType, std::string>& AndroidLogHandler::Levels()
{
    static const std::unordered_map<Engine::LogType, std::string> levels = {
        {Engine::LogType::Log, "i"},   {Engine::LogType::Warning, "w"},   {Engine::LogType::Assert, "e"},
        {Engine::LogType::Error, "e"}, {Engine::LogType::Exception, "e"}, {Engine::LogType::Debug, "d"},
    };
    return levels;
}

void AndroidLogHandler::Write(Engine::LogType logType, const std::string& message)
{
    if (Engine::Application::platform() != Engine::RuntimePlatform::Android)
        return;
    auto bridge = Corvane::Utils::JavaBridge::Instance();
    if (!bridge->AttachCurrentThread())
        return;
    // A log type without an entry makes at() throw std::out_of_range, so a new type needs its row
    // in Levels() first.
    bridge->CallStatic(LogClass, Levels().at(logType), {Tag.value_or(DefaultTag), message});
}

} // namespace Game::Logging::Handlers
