#pragma once
#include <cstdint>

#include "engine/routines/Routine.h"

namespace Corvane::Tasks::Settings {

// A loading step that reads one packaged configuration text.
class ISettingsParser
{
public:
    virtual ~ISettingsParser() = default;
    virtual std::int32_t NumObjects() const = 0;
    virtual std::int32_t TotalObjects() const = 0;
    // Stepped to its end by the caller.
    virtual Engine::Routine Parse() = 0;
};

} // namespace Corvane::Tasks::Settings
