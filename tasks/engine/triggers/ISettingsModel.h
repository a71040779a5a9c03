#pragma once
// A store of settings objects by their type, for settings parsers that share what they read.
#include <memory>
#include <typeindex>
#include <typeinfo>

namespace Corvane::TaskTriggers {

class ISettingsModel
{
public:
    virtual ~ISettingsModel() = default;

    template <typename T> void AddSettings(std::shared_ptr<T> settings)
    {
        AddSettingsOfType(std::type_index(typeid(T)), std::move(settings));
    }
    // The settings of that type, or null.
    template <typename T> std::shared_ptr<T> GetSettings() const
    {
        return std::static_pointer_cast<T>(GetSettingsOfType(std::type_index(typeid(T))));
    }

protected:
    virtual void AddSettingsOfType(std::type_index type, std::shared_ptr<void> settings) = 0;
    virtual std::shared_ptr<void> GetSettingsOfType(std::type_index type) const = 0;
};

} // namespace Corvane::TaskTriggers
