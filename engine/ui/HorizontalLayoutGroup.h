/*
 * Answers the size queries through the base class's totals, with axis 0 for widths and axis 1 for
 * heights, passing the same false flag each time.
 */
#pragma once
#include "engine/ui/LayoutGroup.h"

namespace Engine::UI {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup
{
public:
    std::string TypeName() const override { return "HorizontalLayoutGroup"; }
    void SetLayout() override;
    float minWidth() const override { return TotalMin(0, false); }
    float preferredWidth() const override { return TotalPreferred(0, false); }
    float minHeight() const override { return TotalMin(1, false); }
    float preferredHeight() const override { return TotalPreferred(1, false); }
};

} // namespace Engine::UI
