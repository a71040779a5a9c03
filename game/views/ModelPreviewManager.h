#pragma once
// The scene's own model preview: a cube builder, a camera and the preview's orbit rig, switched on and
// off together.
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "foundation/core/SceneBehaviourSingleton.h"
#include "game/views/ModelPreview.h"

namespace Engine {
class Camera;
class Transform;
} // namespace Engine

namespace Game::Logic::Gameplay::Constructor {

class ModelPreviewManager : public Corvane::Utils::SceneBehaviourSingleton<ModelPreviewManager>
{
public:
    std::string TypeName() const override { return "ModelPreviewManager"; }

    Engine::Ref<Engine::Transform> hiddenContainer;
    Engine::Ref<Engine::Transform> previewContainer;
    Engine::Ref<Engine::Camera> camera;
    std::unique_ptr<ModelPreview> modelPreview;

    void Initialize() override;
    void SetVisible(bool visible);
    void Hide();
};

} // namespace Game::Logic::Gameplay::Constructor
