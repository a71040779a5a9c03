#pragma once
// Refreshing all labels under a scene object in one call; the returned labels can be refreshed
// again later without searching.
#include <vector>

#include "engine/core/Object.h"
#include "presentation/widgets/LabelLocalization.h"

namespace Engine {
class SceneObject;
}

namespace Corvane::Localization {

using LabelList = std::vector<Engine::Ref<LabelLocalization>>;

class LocalizationHelper
{
public:
    // Labels on target and below (inactive ones included) that have replace keys, refreshed with
    // the dictionary.
    static LabelList RefreshDynamicLabels(Engine::SceneObject* target, const LabelValues& values);
    static void RefreshDynamicLabels(const LabelList& labels, const LabelValues& values);
    // Every label on target and below refreshed as a template with the dictionary.
    static LabelList RefreshTemplateLabels(Engine::SceneObject* target, const LabelValues& values);
    static void RefreshTemplateLabels(const LabelList& labels, const LabelValues& values);
};

} // namespace Corvane::Localization
