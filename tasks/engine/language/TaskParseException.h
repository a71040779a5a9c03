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
    // An error that is not the reader's own (a value conversion, completing a derived task): the message
    // stays as raised and the place it happened at rides beside it.
    TaskParseException(const std::string& message, std::exception_ptr inner, int line, int column,
                       const std::string& fileName);

    int Line() const { return line_; }
    int Column() const { return column_; }
    const std::string& FileName() const { return fileName_; }
    const std::string& Reason() const { return reason_; }
    std::exception_ptr InnerException() const { return inner_; }
    // Whether the message itself names the file, line and column.
    bool PlaceInMessage() const { return placeInMessage_; }

private:
    int line_ = 0;
    int column_ = 0;
    std::string fileName_;
    std::string reason_;
    std::exception_ptr inner_;
    bool placeInMessage_ = false;
};

} // namespace Corvane::Tasks::Settings::Parsers
