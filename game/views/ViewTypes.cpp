/*
 * Makes the model views' component classes known to the reflection registry and supplies the
 * factory behind the portrait contract. One call does both: it first installs the factory that
 * turns a blueprint, a render target and an index into a portrait, then describes each class by a
 * registered name, its base and its fields. The registered names are plain strings apart from the
 * C++ names, so renaming a class or member here does not change the name it is registered under.
 */
#include "game/views/ViewTypes.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "game/views/GameCameraController.h"
#include "game/views/ModelPortraitManager.h"
#include "game/views/ModelPreviewCameraController.h"
#include "game/views/ModelPreviewManager.h"
#include "game/views/RotationFollow.h"

namespace Game::Views {

using Engine::Reflect::ClassBuilder;
using Logic::Gameplay::CameraController;
using Logic::Gameplay::GameCameraController;
using Logic::Gameplay::Constructor::ModelPreviewCameraController;
using Logic::Gameplay::Constructor::ModelPreviewManager;

void RegisterTypes(Engine::Reflect::Registry& r)
{
    // The win popups and the model previews make their portraits through the contract.
    ModelPortraits::Install([](std::shared_ptr<GameData::BlueprintDefinition> bpDef,
                               std::shared_ptr<Engine::RenderTexture> target, int idx) -> IModelPortrait* {
        // Both shared pointers arrive by value, so they are moved on to the manager without
        // another change of their reference counts.
        return ModelPortraitManager::Create(std::move(bpDef), std::move(target), idx);
    });
    // CameraController stands for the whole group: it is registered first, so finding it means an
    // earlier call has run and the rest is skipped. The factory above is installed again on a
    // repeated call. A class added below needs no check of its own.
    if (r.Find(typeid(CameraController)))
        return;
    // Registered ahead of the two controllers that name it as their base.
    r.Register<CameraController>("Game.Logic.Gameplay.CameraController", [](ClassBuilder<CameraController>& b) {
        b.Base<Engine::Behaviour>();
        b.Field("cam", &CameraController::cam);
        b.Field("subSphere", &CameraController::subSphere);
        b.Field("zoomFactor", &CameraController::zoomFactor);
        b.Field("maxFov", &CameraController::maxFov);
        b.Field("minFov", &CameraController::minFov);
    });
    r.Register<GameCameraController>("Game.Logic.Gameplay.GameCameraController",
                                     [](ClassBuilder<GameCameraController>& b) {
                                         // Only the field this class adds is listed; the camera
                                         // and zoom fields are described once, with
                                         // CameraController.
                                         b.Base<CameraController>();
                                         b.Field("alertBackground", &GameCameraController::alertBackground);
                                     });
    // Adds no fields of its own to those of the base.
    r.Register<ModelPreviewCameraController>(
        "Game.Logic.Gameplay.Constructor.ModelPreviewCameraController",
        [](ClassBuilder<ModelPreviewCameraController>& b) { b.Base<CameraController>(); });
    r.Register<ModelPreviewManager>("Game.Logic.Gameplay.Constructor.ModelPreviewManager",
                                    [](ClassBuilder<ModelPreviewManager>& b) {
                                        b.Base<Engine::Behaviour>();
                                        b.Field("hiddenContainer", &ModelPreviewManager::hiddenContainer);
                                        b.Field("previewContainer", &ModelPreviewManager::previewContainer);
                                        b.Field("camera", &ModelPreviewManager::camera);
                                    });
    r.Register<ModelPortraitManager>("Game.Views.ModelPortraitManager", [](ClassBuilder<ModelPortraitManager>& b) {
        b.Base<Engine::Behaviour>();
        b.Field("hiddenContainer", &ModelPortraitManager::hiddenContainer);
        b.Field("previewContainer", &ModelPortraitManager::previewContainer);
        b.Field("camera", &ModelPortraitManager::camera);
        b.Field("screenshotCamera", &ModelPortraitManager::screenshotCamera);
        b.Field("camHolder", &ModelPortraitManager::camHolder);
        b.Field("subCamHolder", &ModelPortraitManager::subCamHolder);
    });
    r.Register<RotationFollow>("RotationFollow", [](ClassBuilder<RotationFollow>& b) {
        b.Base<Engine::Behaviour>();
        b.Field("RotationTarget", &RotationFollow::RotationTarget);
    });
}

} // namespace Game::Views
