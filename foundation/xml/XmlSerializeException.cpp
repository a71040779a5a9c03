/*
 * Builds the exception's text from a fixed sentence, a reason or a whole message kept with its
 * cause.
 */
#include "foundation/xml/XmlSerializeException.h"

#include "engine/core/Format.h"

namespace Corvane::Xml {

XmlSerializeException::XmlSerializeException() : std::runtime_error("Serialize error.") {}

// The reason "bad tag" gives the text "Serialize error, bad tag."
XmlSerializeException::XmlSerializeException(const std::string& reason)
    : std::runtime_error(Engine::Format("Serialize error, {0}.", reason))
{}

XmlSerializeException::XmlSerializeException(const std::string& message, std::exception_ptr inner)
    : std::runtime_error(message), inner(std::move(inner))
{}

} // namespace Corvane::Xml
