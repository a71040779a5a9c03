/*
 * Renders a blueprint's thumbnail within a single call. Render builds a temporary scene of a voxel
 * model and a camera, draws it into a render texture, copies the pixels into a texture and
 * destroys the scene. The texture is then cached and handed to onReady before Render returns. Bad
 * input ends in onFail before any object is created.
 */
#include "game/views/ModelThumbnailRenderer.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/log/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/VoxelModel.h"
#include "foundation/scene/ColorUtils.h"
#include "player/blueprints/BlueprintDefinition.h"
#include "player/blueprints/BlueprintsManager.h"
#include "player/blueprints/VoxelDefinition.h"

namespace Game::Views {

void ModelThumbnailRenderer::Render(const Blueprints::BlueprintPtr& blueprint, int index,
                                    std::function<void(const Blueprints::TexturePtr&)> onReady,
                                    Blueprints::FailCallback onFail)
{
    // Capturing by reference is enough here because the lambda is used only during this call.
    auto fail = [&](const std::string& code, const std::string& message) {
        Engine::Debug::LogError("Cannot make the thumbnail: " + message);
        if (onFail)
            onFail(code, message);
    };
    if (!blueprint) {
        fail("invalid.blueprint", "no blueprint");
        return;
    }
    if (Engine::Screen::width() <= 0 || Engine::Screen::height() <= 0) {
        fail("invalid.screen", "the screen has no size");
        return;
    }
    // Sizes of zero are raised to 1, which keeps the camera's size, distance and far plane above
    // zero.
    const int w = std::max(1, blueprint->Width()), h = std::max(1, blueprint->Height()),
              d = std::max(1, blueprint->Depth());
    // Index 0 becomes portrait index 2 and stands at x = 2000; index 3 becomes 5, at x = 5000.
    lastPosition = PortraitPosition(PortraitIndex(index));

    Engine::SceneObject* root = Engine::SceneObject::Create("ModelThumbnail");
    root->transform().SetPosition(lastPosition);
    Engine::SceneObject* modelObject = Engine::SceneObject::Create("Model", root);
    auto* model = modelObject->AddComponent<Engine::VoxelModel>();
    model->SetSize(w, h, d);
    for (const auto& voxel : blueprint->VoxelsDef()) {
        // White remains when the colour cannot be parsed, so one bad voxel costs a warning and not
        // the thumbnail.
        Engine::Color c = Engine::Color::white();
        try {
            c = ColorUtils::HexToColor(voxel.Color());
        } catch (const std::exception& e) {
            Engine::Debug::LogWarning(e.what());
        }
        glm::vec3 p = voxel.Position();
        model->SetVoxel(
            int(p.x), int(p.y), int(p.z),
            Engine::Color32{std::uint8_t(c.r * 255.0f), std::uint8_t(c.g * 255.0f), std::uint8_t(c.b * 255.0f), 255});
    }
    // Centre the model on the portrait's origin.
    modelObject->transform().SetLocalPosition({-0.5f * float(w - 1), -0.5f * float(h - 1), -0.5f * float(d - 1)});

    // The longest side scales the whole framing. A 4 x 2 x 3 model gives 4: orthographic size 3.6,
    // far plane 24 and a camera at (7.2, 5.76, -7.2), about 11.7 units from the centre, so the
    // model fits between the clip planes.
    float extent = float(std::max({w, h, d}));
    Engine::SceneObject* camObject = Engine::SceneObject::Create("ScreenshotCamera", root);
    auto* cam = camObject->AddComponent<Engine::Camera>();
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(extent * 0.9f);
    cam->SetClearFlags(Engine::CameraClearFlags::SolidColor);
    // Zero alpha leaves the background transparent, while the voxels are written with alpha 255.
    cam->SetBackgroundColor(Engine::Color(0, 0, 0, 0));
    cam->SetNearClipPlane(0.1f);
    cam->SetFarClipPlane(extent * 6.0f);
    camObject->transform().SetLocalPosition(glm::vec3(1.0f, 0.8f, -1.0f) * (extent * 1.8f));
    // LookAt follows the positioning because the direction depends on where the camera stands;
    // lastPosition is the root's place, where the model is centred.
    camObject->transform().LookAt(lastPosition);

    // The target is exactly the thumbnail's size, so the copy reads whole rows from row 0.
    auto target = std::make_shared<Engine::RenderTexture>(THUMBNAIL_SIZE, THUMBNAIL_SIZE);
    cam->SetTargetTexture(target);
    cam->Render();
    // ReadPixels names no source and reads the active render texture, so the target is made active
    // for the copy and the previous one put back afterwards.
    auto previous = Engine::RenderTexture::active();
    Engine::RenderTexture::SetActive(target);
    auto texture =
        std::make_shared<Engine::Texture2D>(THUMBNAIL_SIZE, THUMBNAIL_SIZE, Engine::TextureFormat::RGBA32, false);
    texture->ReadPixels(Engine::Rect(0, 0, float(THUMBNAIL_SIZE), float(THUMBNAIL_SIZE)), 0, 0);
    texture->Apply();
    Engine::RenderTexture::SetActive(previous);
    cam->SetTargetTexture(nullptr);
    // The pixels are already copied, so the scene goes at once, before the cache or the callback
    // runs.
    Engine::Object::DestroyImmediate(root);

    // Without a manager the texture is not cached, but onReady still receives it.
    if (auto* manager = Blueprints::BlueprintsManager::Instance())
        manager->CacheBlueprintTexture(blueprint->Name(), blueprint->Version(), texture);
    if (onReady)
        onReady(texture);
}

} // namespace Game::Views
