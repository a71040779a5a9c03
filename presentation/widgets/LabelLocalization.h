#pragma once
// A localization component beside a text component: shows the text of its id in the current
// language, again at every language change, and with the values its owner refreshes it with.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "presentation/localization/LocalizationManager.h"

namespace Corvane::Localization {

using LabelValues = LocalizationManager::ReplaceValues;

class ILabelLocalization
{
public:
    virtual ~ILabelLocalization() = default;
    virtual void Refresh() = 0;
    virtual void Refresh(const std::string& value) = 0;
    virtual void Refresh(const LabelValues& values) = 0;
    virtual void Refresh(const std::vector<std::string>& values) = 0;
    virtual void RefreshTemplate(const LabelValues& values) = 0;
    virtual bool MissingTID() const = 0;
    virtual std::string Tid() const = 0;
};

class LabelLocalization : public Engine::Behaviour, public ILabelLocalization
{
public:
    static constexpr const char* DEFAULT_ID = "TID_MISSING_ID";

    std::string localizationId = DEFAULT_ID;
    // Value names mapped in order to "@%1", "@%2" ... by the dictionary refresh.
    std::vector<std::string> ReplaceKeys;
    // Only the font follows the language; the text stays as authored or as the owner sets it.
    bool IgnoreLocalization = false;

    bool MissingTID() const override
    {
        return !IgnoreLocalization && (localizationId == DEFAULT_ID || localizationId.empty());
    }
    std::string Tid() const override { return localizationId; }
};

} // namespace Corvane::Localization
