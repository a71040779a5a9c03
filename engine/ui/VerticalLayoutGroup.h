/*
 * Answers size queries for a vertical group through the shared horizontal-or-vertical base: width
 * queries pass 0, height queries pass 1, and each passes true as second argument.
 */
#pragma once
#include "engine/ui/LayoutGroup.h"

namespace Engine::UI {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup
{
public:
    std::string TypeName() const override { return "VerticalLayoutGroup"; }
    void SetLayout() override;
    float minWidth() const override { return TotalMin(0, true); }
    float preferredWidth() const override { return TotalPreferred(0, true); }
    float minHeight() const override { return TotalMin(1, true); }
    float preferredHeight() const override { return TotalPreferred(1, true); }
};

} // namespace Engine::UI
