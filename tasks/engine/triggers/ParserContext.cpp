/*
 * Keeps values of mixed types under text keys. The constructor stores the settings model first, so
 * its key is taken from then on.
 */
#include "tasks/engine/triggers/ParserContext.h"

#include "tasks/engine/runtime/TaskErrors.h"

namespace Corvane::TaskTriggers {

ParserContext::ParserContext(std::shared_ptr<ISettingsModel> settingsModel)
{
    Add(SettingsModelKey, std::move(settingsModel));
}

std::shared_ptr<ISettingsModel> ParserContext::SettingsModel() const
{
    std::any value = (*this)[SettingsModelKey];
    // The pointer form of any_cast gives null on another type instead of throwing.
    if (auto* model = std::any_cast<std::shared_ptr<ISettingsModel>>(&value))
        return *model;
    return nullptr;
}

std::any ParserContext::operator[](const std::string& key) const
{
    auto it = values_.find(key);
    return it == values_.end() ? std::any() : it->second;
}

void ParserContext::Add(const std::string& key, std::any value)
{
    // When the key exists, emplace leaves the old value in place.
    if (!values_.emplace(key, std::move(value)).second)
        throw Tasks::ArgumentException("An item with the same key has already been added. Key: " + key);
}

} // namespace Corvane::TaskTriggers
