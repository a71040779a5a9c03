#pragma once
#include <exception>
#include <stdexcept>
#include <string>

namespace Corvane::Tasks::Settings::Parsers {

// A syntax error in a task-definition text; the message names the place.
class TaskParseException : public std::runtime_error
{
public:
    TaskParseException();
    // "Parse error at ({0},{1}): {2}."
    TaskParseException(int line, int column, const std::string& message);
    // "Parse error at '{0}' ({1},{2}): {3}."
    TaskParseException(int line, int column, const std::string& fileName, const std::string& message);
    TaskParseException(const std::string& message, std::exception_ptr inner);

    int Line() const { return line_; }
    int Column() const { return column_; }
    const std::string& FileName() const { return fileName_; }
    const std::string& Reason() const { return reason_; }
    std::exception_ptr InnerException() const { return inner_; }

private:
    int line_ = 0;
    int column_ = 0;
    std::string fileName_;
    std::string reason_;
    std::exception_ptr inner_;
};

} // namespace Corvane::Tasks::Settings::Parsers
