#pragma once
// Comma-separated strings and enumeration parsing.
#include <string>
#include <vector>

#include "engine/reflect/Registry.h"
#include "foundation/xml/StandardConversion.h"

namespace Game::Utils {

class StringUtils
{
public:
    // Splits at every ',' dropping empty pieces, then trims each piece (a piece of blanks
    // becomes an empty string).
    static std::vector<std::string> SplitCSV(const std::string& csv);
    static std::string JoinCSV(const std::vector<std::string>& values);

    // The value of E named by the text (exact case; a number or names joined with ',' are
    // accepted too); defaultResult on any failure, an unregistered E included.
    template <typename E> static E TryParseEnum(const std::string& value, E defaultResult)
    {
        static_assert(std::is_enum_v<E>);
        const Engine::Reflect::TypeInfo* type = Engine::Reflect::Registry::Instance().TypeOf<E>();
        if (!type || !type->IsEnum())
            return defaultResult;
        auto v = Corvane::Xml::Utils::StandardConversion::ParseEnum(*type, value);
        return v ? static_cast<E>(*v) : defaultResult;
    }
};

} // namespace Game::Utils
