/*
 * Collects the labels under a scene object and refreshes them with one dictionary. The overloads
 * taking a target search first, hand the list to the overloads taking labels, and return it for
 * reuse.
 */
#include "presentation/widgets/LocalizationHelper.h"

#include "engine/core/SceneObject.h"

namespace Corvane::Localization {

namespace {
LabelList Find(Engine::SceneObject* target)
{
    LabelList out;
    // With a null target the list is empty, so nothing is refreshed and the caller gets an empty
    // list.
    if (!target)
        return out;
    for (LabelLocalization* label : target->GetComponentsInChildren<LabelLocalization>(true))
        out.emplace_back(label);
    return out;
}
} // namespace

LabelList LocalizationHelper::RefreshDynamicLabels(Engine::SceneObject* target, const LabelValues& values)
{
    LabelList out;
    for (auto& label : Find(target))
        if (label && !label->ReplaceKeys.empty())
            out.push_back(label);
    RefreshDynamicLabels(out, values);
    return out;
}

void LocalizationHelper::RefreshDynamicLabels(const LabelList& labels, const LabelValues& values)
{
    // Tested again because a caller may pass a kept list, in which a label may be gone or have
    // lost its keys.
    for (auto& label : labels)
        if (label && !label->ReplaceKeys.empty())
            label->Refresh(values);
}

LabelList LocalizationHelper::RefreshTemplateLabels(Engine::SceneObject* target, const LabelValues& values)
{
    LabelList out = Find(target);
    RefreshTemplateLabels(out, values);
    return out;
}

void LocalizationHelper::RefreshTemplateLabels(const LabelList& labels, const LabelValues& values)
{
    for (auto& label : labels)
        if (label)
            label->RefreshTemplate(values);
}

} // namespace Corvane::Localization
