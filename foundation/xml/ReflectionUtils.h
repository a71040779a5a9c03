#pragma once
// The game's own conversions of setting texts, over the engine's type registry.
#include <string_view>

#include "engine/reflect/Registry.h"

namespace Game::Utils {

class ReflectionUtils
{
public:
    // By full name only: the short aliases ("int", "string") are not known here.
    static const Engine::Reflect::TypeInfo* GetCustomType(std::string_view typeName);
    // As ReflectionHelper::ConvertToType, except: an enumeration reads a name (an unknown one throws
    // std::invalid_argument), vectors are not read from text, and a failure in the type, list or
    // dictionary case is logged ("Error converting value {0} to {1}: {2}") before the default.
    static Engine::Reflect::Value ConvertToType(const Engine::Reflect::TypeInfo* type,
                                                const Engine::Reflect::Value& value);
    static Engine::Reflect::Value GetDefaultValue(const Engine::Reflect::TypeInfo* type);
};

} // namespace Game::Utils
