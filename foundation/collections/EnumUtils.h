#pragma once
// Enumeration values by member name, for enumerations registered with the type registry.
#include <cctype>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/reflect/Registry.h"

namespace Game::Utils::Collections {

class EnumUtils
{
public:
    // The member of E named name, ignoring case unless ignoreCase is false. A name that matches
    // no member, or an unregistered E, is std::invalid_argument.
    template <typename E> static E Parse(std::string_view name, bool ignoreCase = true)
    {
        static_assert(std::is_enum_v<E>);
        const Engine::Reflect::TypeInfo* type = Engine::Reflect::Registry::Instance().TypeOf<E>();
        if (!type || !type->IsEnum())
            throw std::invalid_argument("The enumeration type is not registered");
        for (const Engine::Reflect::EnumEntry& entry : type->EnumEntries())
            if (ignoreCase ? EqualsIgnoreCase(entry.name, name) : entry.name == name)
                return static_cast<E>(entry.value);
        throw std::invalid_argument("Requested value '" + std::string(name) + "' was not found in " + type->FullName() +
                                    ".");
    }

private:
    static bool EqualsIgnoreCase(std::string_view a, std::string_view b)
    {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    }
};

} // namespace Game::Utils::Collections
