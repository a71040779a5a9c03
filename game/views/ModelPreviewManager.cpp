/*
 * Switches a scene's model preview on and off as one unit. Initialize makes the cube builder; Hide
 * goes through SetVisible, then detaches the camera's texture and returns the cubes to the pool.
 */
#include "game/views/ModelPreviewManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/render/Camera.h"
#include "game/views/ModelPreviewCameraController.h"

namespace Game::Logic::Gameplay::Constructor {

void ModelPreviewManager::Initialize()
{
    // With an initial quantity of 0, cubes are made only when a model first needs them.
    modelPreview = std::make_unique<ModelPreview>(hiddenContainer.get(), 0);
}

void ModelPreviewManager::SetVisible(bool visible)
{
    if (auto* controller = gameObject().GetComponentInChildren<ModelPreviewCameraController>(true)) {
        controller->SetEnabled(visible);
    } else {
        // Static, so the missing controller is logged once per run.
        static bool told = false;
        if (!told)
            Engine::Debug::LogError("Model preview manager: no preview camera controller among its children");
        told = true;
    }
    if (auto* c = camera.get())
        c->gameObject().SetActive(visible);
    if (auto* container = previewContainer.get())
        container->gameObject().SetActive(visible);
}

void ModelPreviewManager::Hide()
{
    SetVisible(false);
    if (auto* c = camera.get())
        c->SetTargetTexture(nullptr);
    // Null until Initialize has run.
    if (modelPreview)
        modelPreview->Clear();
}

} // namespace Game::Logic::Gameplay::Constructor
