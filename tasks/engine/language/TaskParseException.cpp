/*
 * Builds the message of a parse error and keeps its parts beside it, so a caller can use the line,
 * column, file and reason without taking the text apart.
 */
#include "tasks/engine/language/TaskParseException.h"

namespace Corvane::Tasks::Settings::Parsers {

TaskParseException::TaskParseException() : std::runtime_error("Parse error.") {}

TaskParseException::TaskParseException(int line, int column, const std::string& message)
    : std::runtime_error("Parse error at (" + std::to_string(line) + "," + std::to_string(column) + "): " + message +
                         "."),
      line_(line), column_(column), reason_(message), placeInMessage_(true)
{}

TaskParseException::TaskParseException(int line, int column, const std::string& fileName, const std::string& message)
    : std::runtime_error("Parse error at '" + fileName + "' (" + std::to_string(line) + "," + std::to_string(column) +
                         "): " + message + "."),
      line_(line), column_(column), fileName_(fileName), reason_(message), placeInMessage_(true)
{}

TaskParseException::TaskParseException(const std::string& message, std::exception_ptr inner)
    : std::runtime_error(message), reason_(message), inner_(std::move(inner))
{}

// placeInMessage_ stays false, which tells the caller that the place must be added when the error
// is shown.
TaskParseException::TaskParseException(const std::string& message, std::exception_ptr inner, int line, int column,
                                       const std::string& fileName)
    : std::runtime_error(message), line_(line), column_(column), fileName_(fileName), reason_(message),
      inner_(std::move(inner))
{}

} // namespace Corvane::Tasks::Settings::Parsers
