#pragma once
// Renders the 512 x 512 thumbnails of blueprints for the blueprint manager's cache: the model's voxels
// seen by an orthographic camera, in a scene of its own far from every other portrait.
#include "glm/vec3.hpp"
#include "player/blueprints/IBlueprintsSource.h"

namespace Game::Views {

class ModelThumbnailRenderer : public Blueprints::IPortraitRenderer
{
public:
    static constexpr int THUMBNAIL_SIZE = 512;
    // The win popups' portrait stands at index 0 and the preview popups' at 1.
    static constexpr int PREVIEW_PORTRAIT_INDEX = 1;

    // Thumbnail portraits stand above the preview popup's index, so they never share its position.
    static int PortraitIndex(int index)
    {
        return index < 0 ? PREVIEW_PORTRAIT_INDEX + 1 : index + PREVIEW_PORTRAIT_INDEX + 1;
    }
    static glm::vec3 PortraitPosition(int portraitIndex) { return {1000.0f * float(portraitIndex), 0.0f, 0.0f}; }

    void Render(const Blueprints::BlueprintPtr& blueprint, int index,
                std::function<void(const Blueprints::TexturePtr&)> onReady, Blueprints::FailCallback onFail) override;

    // Where the last thumbnail was made (tests).
    glm::vec3 lastPosition{0.0f};
};

} // namespace Game::Views
