/*
 * Reads numbers and booleans from text and reports failures as standard exceptions. The readers
 * pass their call to Read, which runs it and translates the registry's errors; ParseInt32 gets
 * there through ParseInteger, which reads 64 bits first and then checks the width.
 */
#include "foundation/xml/InvariantNumber.h"

#include <stdexcept>

#include "engine/reflect/Convert.h"
#include "engine/reflect/ReflectError.h"

namespace Corvane::Xml::Utils {

namespace {

using Engine::Reflect::Convert;

// Runs one of the registry's readers, giving its errors the standard library's kinds.
template <typename F> auto Read(F&& read, const char* formatMessage = InvariantNumber::FormatMessage)
{
    // Only the two registry errors below are translated; any other exception passes through
    // unchanged.
    try {
        return read();
    } catch (const Engine::Reflect::OverflowError&) {
        throw std::out_of_range(InvariantNumber::OverflowMessage);
    } catch (const Engine::Reflect::FormatError&) {
        throw std::invalid_argument(formatMessage);
    }
}

} // namespace

std::uint64_t InvariantNumber::ParseUInt64(std::string_view text)
{
    return Read([&] { return Convert::ParseUInt64(text); });
}

std::int64_t InvariantNumber::ParseInt64(std::string_view text)
{
    return Read([&] { return Convert::ParseInt64(text); });
}

int InvariantNumber::ParseInt32(std::string_view text)
{
    // "3000000000" fits in 64 bits but not in a 32-bit int, so it ends as std::out_of_range and
    // not as a wrapped value.
    return ParseInteger<int>(text);
}

double InvariantNumber::ParseDouble(std::string_view text)
{
    return Read([&] { return Convert::ParseDouble(text); });
}

float InvariantNumber::ParseFloat(std::string_view text)
{
    return Read([&] { return Convert::ParseFloat(text); });
}

bool InvariantNumber::ParseBool(std::string_view text)
{
    return Read([&] { return Convert::ParseBool(text); }, "String was not recognized as a valid Boolean.");
}

} // namespace Corvane::Xml::Utils
