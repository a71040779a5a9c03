#pragma once
#include <optional>
#include <string>

#include "tasks/engine/runtime/TaskValue.h"

namespace Corvane::Tasks::Settings::Parsers::Mappers {

// Marker of every mapper; shared instances are kept by class.
class IMapper
{
public:
    virtual ~IMapper() = default;
};

// Converts a text (or none) to the kind named by typeSource.
class ITextMapper : public IMapper
{
public:
    virtual Tasks::Value Map(const std::string& typeSource, const std::optional<std::string>& value) = 0;
};

} // namespace Corvane::Tasks::Settings::Parsers::Mappers

namespace Corvane::Tasks::Settings::Mappers::Resolver {

// The text a converter reads for a value of a task file: a string as it is, an integer in decimal, a float
// as "%.7G" writes it, a boolean as "True" or "False", and none for no value.
std::optional<std::string> MapperText(const Tasks::Value& value);

// A converter for one kind, registered under a short and a full name.
class ITypeResolverMapper : public Parsers::Mappers::ITextMapper
{
public:
    virtual std::string TypeName() const = 0;
    // The full name of the kind it produces.
    virtual std::string Type() const = 0;
    // Converts a value as Map converts its MapperText; a converter may take the value itself when that
    // gives the same result.
    virtual Tasks::Value MapValue(const std::string& typeSource, const Tasks::Value& value)
    {
        return Map(typeSource, MapperText(value));
    }
};

} // namespace Corvane::Tasks::Settings::Mappers::Resolver
