/*
 * Routes log messages from the static Debug calls through one shared Logger to a replaceable
 * handler. The Logger decides by type whether a message passes, so handlers do no filtering of
 * their own. One handler writes to standard error; the other stores lines under a mutex and
 * answers searches over them.
 */
#include "engine/log/Debug.h"

#include <iostream>

#include "engine/core/Guard.h"

namespace Engine {

const char* LogTypeName(LogType type)
{
    switch (type) {
    case LogType::Error:
        return "Error";
    case LogType::Assert:
        return "Assert";
    case LogType::Warning:
        return "Warning";
    case LogType::Log:
        return "Log";
    case LogType::Exception:
        return "Exception";
    case LogType::Debug:
        return "Debug";
    }
    // Reached only by a value outside the listed types, for instance one cast from an integer.
    return "Log";
}

void ConsoleLogHandler::LogFormat(LogType type, const std::string& message)
{
    std::cerr << "[" << LogTypeName(type) << "] " << message << '\n';
}

void ConsoleLogHandler::LogWithContext(LogType type, const std::string& message, const std::string& context)
{
    std::cerr << "[" << LogTypeName(type) << "] " << message;
    // An empty context prints the same line as LogFormat.
    if (!context.empty())
        std::cerr << "  [context: " << context << "]";
    std::cerr << '\n';
}

void ConsoleLogHandler::LogException(const std::string& what)
{
    std::cerr << "[Exception] " << what << '\n';
}

void Logger::SetLogHandler(std::shared_ptr<ILogHandler> handler)
{
    // Null restores the console handler, so the log calls can use handler_ without a test.
    handler_ = handler ? std::move(handler) : std::make_shared<ConsoleLogHandler>();
}

// The order of the tests matters: exceptions pass whatever the filter, and a filter of Exception
// then stops all else. The remaining types are compared by enum value, so reordering LogType
// changes what gets through.
bool Logger::IsLogTypeAllowed(LogType type) const
{
    if (!logEnabled)
        return false;
    if (type == LogType::Exception)
        return true;
    if (filterLogType == LogType::Exception)
        return false;
    return static_cast<int>(type) <= static_cast<int>(filterLogType);
}

void Logger::Log(LogType type, const std::string& message)
{
    if (IsLogTypeAllowed(type))
        handler_->LogFormat(type, message);
}

void Logger::Log(LogType type, const std::string& message, const std::string& context)
{
    if (IsLogTypeAllowed(type))
        handler_->LogWithContext(type, message, context);
}

void Logger::LogException(const std::string& what)
{
    // The filter is not asked, since exceptions pass it anyway; only the main switch can silence
    // them.
    if (logEnabled)
        handler_->LogException(what);
}

// Created on first use, so code running during static initialisation can already log.
Logger& Debug::logger()
{
    static Logger logger;
    return logger;
}

void Debug::Log(const std::string& message)
{
    logger().Log(LogType::Log, message);
}
void Debug::LogDebug(const std::string& message)
{
    logger().Log(LogType::Debug, message);
}
void Debug::LogWarning(const std::string& message)
{
    logger().Log(LogType::Warning, message);
}
void Debug::LogError(const std::string& message)
{
    logger().Log(LogType::Error, message);
}
void Debug::Log(const std::string& message, const std::string& context)
{
    logger().Log(LogType::Log, message, context);
}
void Debug::LogWarning(const std::string& message, const std::string& context)
{
    logger().Log(LogType::Warning, message, context);
}
void Debug::LogError(const std::string& message, const std::string& context)
{
    logger().Log(LogType::Error, message, context);
}
void Debug::LogException(const std::exception& e)
{
    // The type name comes first, because what() alone often does not tell which exception it was.
    logger().LogException(ExceptionTypeName(e) + ": " + e.what());
}
void Debug::LogException(const std::string& what)
{
    logger().LogException(what);
}

void CapturingLogHandler::LogFormat(LogType type, const std::string& message)
{
    std::lock_guard lock(mutex_);
    lines_.push_back({type, message, {}});
}

void CapturingLogHandler::LogWithContext(LogType type, const std::string& message, const std::string& context)
{
    std::lock_guard lock(mutex_);
    lines_.push_back({type, message, context});
}

void CapturingLogHandler::LogException(const std::string& what)
{
    std::lock_guard lock(mutex_);
    lines_.push_back({LogType::Exception, what, {}});
}

// Returns a copy made under the lock, so the caller can walk it while other threads go on logging.
std::vector<CapturingLogHandler::Line> CapturingLogHandler::Lines() const
{
    std::lock_guard lock(mutex_);
    return lines_;
}

void CapturingLogHandler::Clear()
{
    std::lock_guard lock(mutex_);
    lines_.clear();
}

bool CapturingLogHandler::Contains(const std::string& text) const
{
    // Takes no lock here, because CountContaining takes it.
    return CountContaining(text) > 0;
}

bool CapturingLogHandler::Contains(LogType type, const std::string& text) const
{
    std::lock_guard lock(mutex_);
    // Matches part of the message and ignores the context; an empty text matches any line of that
    // type.
    for (auto& l : lines_)
        if (l.type == type && l.message.find(text) != std::string::npos)
            return true;
    return false;
}

int CapturingLogHandler::Count(LogType type) const
{
    std::lock_guard lock(mutex_);
    int n = 0;
    for (auto& l : lines_)
        n += l.type == type;
    return n;
}

int CapturingLogHandler::CountContaining(const std::string& text) const
{
    std::lock_guard lock(mutex_);
    int n = 0;
    // Counts lines, not occurrences: "a a" searched for "a" adds 1.
    for (auto& l : lines_)
        n += l.message.find(text) != std::string::npos;
    return n;
}

// Gives a copy of the oldest line whose whole message matches, so it stays valid after Clear.
std::optional<CapturingLogHandler::Line> CapturingLogHandler::FindExact(LogType type, const std::string& message) const
{
    std::lock_guard lock(mutex_);
    for (const Line& line : lines_)
        if (line.type == type && line.message == message)
            return line;
    return std::nullopt;
}

} // namespace Engine
