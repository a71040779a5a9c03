#pragma once
// The engine's log: levels, a lowest level, a replaceable handler.
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Format.h"

namespace Engine {

// Ordered from most to least severe, as the engine's log types.
enum class LogType
{
    Error = 0,
    Assert = 1,
    Warning = 2,
    Log = 3,
    Exception = 4,
    // The least severe: written only when the filter is Debug (whole answers and other bulky detail).
    Debug = 5,
};

const char* LogTypeName(LogType type);

// Receives every line that passes the filter.
class ILogHandler
{
public:
    virtual ~ILogHandler() = default;
    virtual void LogFormat(LogType type, const std::string& message) = 0;
    // A line with the object it is about, kept apart from the message; handlers that do not keep it
    // write the message alone.
    virtual void LogWithContext(LogType type, const std::string& message, const std::string& /*context*/)
    {
        LogFormat(type, message);
    }
    virtual void LogException(const std::string& what) = 0;
};

// Writes lines to standard error.
class ConsoleLogHandler : public ILogHandler
{
public:
    void LogFormat(LogType type, const std::string& message) override;
    void LogWithContext(LogType type, const std::string& message, const std::string& context) override;
    void LogException(const std::string& what) override;
};

class Logger
{
public:
    // Lines of a type less severe than the filter are dropped. Log lets everything but Debug through.
    LogType filterLogType = LogType::Log;
    bool logEnabled = true;

    std::shared_ptr<ILogHandler> logHandler() const { return handler_; }
    void SetLogHandler(std::shared_ptr<ILogHandler> handler);
    bool IsLogTypeAllowed(LogType type) const;
    void Log(LogType type, const std::string& message);
    void Log(LogType type, const std::string& message, const std::string& context);
    void LogException(const std::string& what);

private:
    std::shared_ptr<ILogHandler> handler_ = std::make_shared<ConsoleLogHandler>();
};

class Debug
{
public:
    static Logger& logger();
    static void Log(const std::string& message);
    static void LogWarning(const std::string& message);
    static void LogError(const std::string& message);
    // Detail that only a Debug filter lets through.
    static void LogDebug(const std::string& message);
    static bool IsDebugEnabled() { return logger().IsLogTypeAllowed(LogType::Debug); }
    // The same with the object the line is about (its name), kept apart from the message.
    static void Log(const std::string& message, const std::string& context);
    static void LogWarning(const std::string& message, const std::string& context);
    static void LogError(const std::string& message, const std::string& context);
    static void LogException(const std::exception& e);
    static void LogException(const std::string& what);

    template <typename... A> static void LogFormat(std::string_view fmt, const A&... args)
    {
        Log(Format(fmt, args...));
    }
    template <typename... A> static void LogWarningFormat(std::string_view fmt, const A&... args)
    {
        LogWarning(Format(fmt, args...));
    }
    template <typename... A> static void LogErrorFormat(std::string_view fmt, const A&... args)
    {
        LogError(Format(fmt, args...));
    }
};

// Keeps every line it is handed; for tests.
class CapturingLogHandler : public ILogHandler
{
public:
    struct Line
    {
        LogType type;
        std::string message;
        std::string context;
    };
    void LogFormat(LogType type, const std::string& message) override;
    void LogWithContext(LogType type, const std::string& message, const std::string& context) override;
    void LogException(const std::string& what) override;

    std::vector<Line> Lines() const;
    void Clear();
    // True when some line of that type contains the text.
    bool Contains(const std::string& text) const;
    bool Contains(LogType type, const std::string& text) const;
    int Count(LogType type) const;
    int CountContaining(const std::string& text) const;
    // The first line of that type whose message is exactly the text.
    std::optional<Line> FindExact(LogType type, const std::string& message) const;

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

} // namespace Engine
