#pragma once
// Sends every log line to the Android system log; drops lines off Android.
#include <optional>
#include <string>
#include <unordered_map>

#include "foundation/core/LogHandler.h"

namespace Game::Logging::Handlers {

class AndroidLogHandler : public LogHandler
{
public:
    static constexpr const char* DefaultTag = "Engine";
    static constexpr const char* LogClass = "android.util.Log";
    // The system log's method for each log type.
    static const std::unordered_map<Engine::LogType, std::string>& Levels();

    std::optional<std::string> Tag;

protected:
    // One call of the system log per line; an exception of that call reaches the code that logged.
    void Write(Engine::LogType logType, const std::string& message) override;
};

} // namespace Game::Logging::Handlers
