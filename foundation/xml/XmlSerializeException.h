#pragma once
// A failure of the XML deserializer: "Serialize error, reason.".
#include <exception>
#include <stdexcept>
#include <string>

namespace Corvane::Xml {

class XmlSerializeException : public std::runtime_error
{
public:
    XmlSerializeException();
    explicit XmlSerializeException(const std::string& reason);
    XmlSerializeException(const std::string& message, std::exception_ptr inner);

    std::exception_ptr InnerException() const { return inner; }

private:
    std::exception_ptr inner;
};

} // namespace Corvane::Xml
