#pragma once
// The blueprint manager's thumbnails, made by a model portrait that is never shown: the same framing,
// lighting and colours as the popups' portraits, so a cached picture looks the same whoever wrote it.
#include "player/blueprints/IBlueprintsSource.h"

namespace Game::Views {

class PortraitThumbnails : public Blueprints::IPortraitRenderer
{
public:
    // The win popups' portrait stands at index 0 and the preview popups' at 1.
    static constexpr int PREVIEW_PORTRAIT_INDEX = 1;

    // Thumbnail portraits stand above the preview popup's index, so they never share its place.
    static int PortraitIndex(int index)
    {
        return index < 0 ? PREVIEW_PORTRAIT_INDEX + 1 : index + PREVIEW_PORTRAIT_INDEX + 1;
    }

    // A portrait of the blueprint saves its thumbnail at the frame's end and goes away.
    void Render(const Blueprints::BlueprintPtr& blueprint, int index,
                std::function<void(const Blueprints::TexturePtr&)> onReady, Blueprints::FailCallback onFail) override;
};

} // namespace Game::Views
