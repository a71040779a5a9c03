#pragma once
// A text-keyed bag of values for settings parsers, holding the settings model under "settingsModel".
#include <any>
#include <map>
#include <memory>
#include <string>

#include "tasks/engine/triggers/ISettingsModel.h"

namespace Corvane::TaskTriggers {

class ParserContext
{
public:
    static constexpr const char* SettingsModelKey = "settingsModel";

    explicit ParserContext(std::shared_ptr<ISettingsModel> settingsModel);

    // The model given to the constructor (null when the key holds something else).
    std::shared_ptr<ISettingsModel> SettingsModel() const;
    // The value of the key; empty when absent.
    std::any operator[](const std::string& key) const;
    // Adds a value; a key that is present is an ArgumentException.
    void Add(const std::string& key, std::any value);

private:
    std::map<std::string, std::any> values_;
};

} // namespace Corvane::TaskTriggers
