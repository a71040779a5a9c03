/*
 * Converts a value to a given engine type by trying steps in a fixed order: the shared leading
 * step, enumeration names, the standard conversions, then types, lists and dictionaries. The first
 * step that yields a value ends the search, and a value that none of them takes becomes the type's
 * default. ConvertToType hands itself to the shared steps as their converter, so that conversions
 * made inside them can follow the same rules.
 */
#include "foundation/xml/ReflectionUtils.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/log/Debug.h"
#include "foundation/xml/ConversionSteps.h"
#include "foundation/xml/ReflectionHelper.h"
#include "foundation/xml/StandardConversion.h"

namespace Game::Utils {

using Corvane::Xml::Utils::ConversionSteps;
using Corvane::Xml::Utils::ReflectionHelper;
using Corvane::Xml::Utils::StandardConversion;
using Engine::Reflect::Registry;
using Engine::Reflect::TypeInfo;
using Engine::Reflect::TypeKind;
using Engine::Reflect::Value;

const TypeInfo* ReflectionUtils::GetCustomType(std::string_view typeName)
{
    const auto& shorts = ReflectionHelper::ShortNames();
    // Checked before the registry is asked, so that "int" gives null whatever the registry holds.
    if (std::find(shorts.begin(), shorts.end(), typeName) != shorts.end())
        return nullptr;
    return Registry::Instance().Find(typeName);
}

Value ReflectionUtils::GetDefaultValue(const TypeInfo* type)
{
    return type ? type->DefaultValue() : Value();
}

Value ReflectionUtils::ConvertToType(const TypeInfo* type, const Value& value)
{
    if (auto done = ConversionSteps::Leading(type, value))
        return *done;
    if (type->IsEnum() && value.IsString()) {
        const std::string& text = *value.GetIf<std::string>();
        auto v = StandardConversion::ParseEnum(*type, text);
        // Thrown outside the try below, so an unknown name reaches the caller instead of being
        // logged and replaced by the default.
        if (!v)
            throw std::invalid_argument("Requested value '" + text + "' was not found in " + type->FullName() + ".");
        return Value(Engine::Reflect::EnumValue{type, *v});
    }
    if (auto standard = ConversionSteps::Standard(*type, value, &ReflectionUtils::ConvertToType))
        return *standard;
    // Only types, lists and dictionaries get past here, which is why the last branch below can
    // take a non-list for a dictionary.
    if (type->Kind() != TypeKind::Type && !type->IsList() && !type->IsDictionary())
        return GetDefaultValue(type);
    try {
        if (type->Kind() == TypeKind::Type) {
            if (const TypeInfo* t = GetCustomType(ConversionSteps::TextOf(value)))
                return Value(t);
            return GetDefaultValue(type);
        }
        auto converted = type->IsList() ? ConversionSteps::ToList(*type, value, &ReflectionUtils::ConvertToType)
                                        : ConversionSteps::ToDictionary(*type, value, &ReflectionUtils::ConvertToType);
        return converted ? *converted : GetDefaultValue(type);
    } catch (const std::exception& e) {
        Engine::Debug::LogErrorFormat("Error converting value {0} to {1}: {2}", value.ToString(), type->FullName(),
                                      e.what());
    }
    return GetDefaultValue(type);
}

} // namespace Game::Utils
