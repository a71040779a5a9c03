#pragma once
// Steps that the library's and the game's conversion helpers share; each helper passes its own
// conversion for the items of lists and dictionaries.
#include <optional>
#include <string>

#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/Value.h"
#include "foundation/xml/CsvHelper.h"
#include "foundation/xml/StandardConversion.h"

namespace Corvane::Xml::Utils {

class ConversionSteps
{
public:
    using TypeInfo = Engine::Reflect::TypeInfo;
    using Value = Engine::Reflect::Value;

    // The first steps: no type keeps the value, an absent value gives the type's default, a value
    // already of the type (or derived from it) is itself. Nothing when the value needs converting.
    static std::optional<Value> Leading(const TypeInfo* type, const Value& value)
    {
        if (!type)
            return value;
        if (value.IsAbsent())
            return type->DefaultValue();
        if (const TypeInfo* own = value.Type(); own && own->IsA(*type))
            return value;
        return std::nullopt;
    }

    // The text a value reads as: a text itself, anything else its text form.
    static std::string TextOf(const Value& value)
    {
        if (const std::string* s = value.GetIf<std::string>())
            return *s;
        return value.ToString();
    }

    // The standard steps: a text target takes the value's text form; then the standard conversion
    // (a text of the wrong form throws); a primitive target gives its default for any other text and
    // tries any other value again, as its text, through `again`. Nothing when none applies.
    template <typename Again>
    static std::optional<Value> Standard(const TypeInfo& type, const Value& value, Again&& again)
    {
        if (type.IsString())
            return Value(TextOf(value));
        if (auto converted = StandardConversion::Convert(value, type))
            return converted;
        if (type.IsPrimitive()) {
            if (value.IsString())
                return type.DefaultValue();
            return again(&type, Value(value.ToString()));
        }
        return std::nullopt;
    }

    // A new list of the type from a list, each item converted, or from a text, each comma-separated
    // piece converted ("12" is one item, "1,2" two). Nothing for any other value.
    template <typename Item>
    static std::optional<Value> ToList(const TypeInfo& listType, const Value& value, Item&& convert)
    {
        const TypeInfo* item = listType.ItemType();
        Value out = Value::NewList(&listType);
        Engine::Reflect::ListValue* list = out.AsList();
        if (const Engine::Reflect::ListValue* in = value.AsList()) {
            for (const Value& v : in->items)
                list->Add(convert(item, v));
        } else if (const std::string* text = value.GetIf<std::string>()) {
            for (const std::string& piece : CsvHelper::GetStrings(*text))
                list->Add(convert(item, Value(piece)));
        } else {
            return std::nullopt;
        }
        return out;
    }

    // A new dictionary of the type from a dictionary, every key and value converted. Nothing for
    // any other value.
    template <typename Item>
    static std::optional<Value> ToDictionary(const TypeInfo& dictType, const Value& value, Item&& convert)
    {
        const Engine::Reflect::DictValue* in = value.AsDictionary();
        if (!in)
            return std::nullopt;
        Value out = Value::NewDictionary(&dictType);
        for (const auto& [k, v] : in->entries)
            out.AsDictionary()->Set(convert(dictType.KeyType(), k), convert(dictType.ValueType(), v));
        return out;
    }
};

} // namespace Corvane::Xml::Utils
