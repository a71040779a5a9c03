/*
 * Composes the message on construction and leaves the inner exception null unless one is passed
 * in.
 */
#include "foundation/xml/XmlParseException.h"

#include "engine/core/Format.h"

namespace Corvane::Xml {

XmlParseException::XmlParseException() : std::runtime_error("Parse error.") {}

// For example, 3, 7 and "'>' was expected" give "Parse error at (3,7): '>' was expected.".
XmlParseException::XmlParseException(int line, int column, const std::string& reason)
    : std::runtime_error(Engine::Format("Parse error at ({0},{1}): {2}.", line, column, reason))
{}

XmlParseException::XmlParseException(const std::string& message, std::exception_ptr inner)
    : std::runtime_error(message), inner(std::move(inner))
{}

} // namespace Corvane::Xml
