#pragma once
// Base of the handlers that hand the engine's log lines to one writer.
#include <string>

#include "engine/log/Debug.h"

namespace Game::Logging::Handlers {

class LogHandler : public Engine::ILogHandler
{
public:
    // The engine formats the line; the context object is not used.
    void LogFormat(Engine::LogType logType, const std::string& message) override { Write(logType, message); }
    void LogException(const std::string& what) override { Write(Engine::LogType::Exception, what); }

protected:
    virtual void Write(Engine::LogType logType, const std::string& message) = 0;
};

} // namespace Game::Logging::Handlers
