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

// A converter for one kind, registered under a short and a full name.
class ITypeResolverMapper : public Parsers::Mappers::ITextMapper
{
public:
    virtual std::string TypeName() const = 0;
    // The full name of the kind it produces.
    virtual std::string Type() const = 0;
};

} // namespace Corvane::Tasks::Settings::Mappers::Resolver
