#pragma once
// A failure of the XML reader: "Parse error at (line,column): reason.".
#include <exception>
#include <stdexcept>
#include <string>

namespace Corvane::Xml {

class XmlParseException : public std::runtime_error
{
public:
    XmlParseException();
    XmlParseException(int line, int column, const std::string& reason);
    XmlParseException(const std::string& message, std::exception_ptr inner);

    std::exception_ptr InnerException() const { return inner; }

private:
    std::exception_ptr inner;
};

} // namespace Corvane::Xml
