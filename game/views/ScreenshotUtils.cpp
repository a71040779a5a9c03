/*
 * Takes a picture of what a camera sees as a texture of a given size. The camera renders at the
 * texture's width and the screen's proportions, and the top rows of that render are copied out.
 * Cameras can be passed directly or found by name, and both ways end in the same RTImage; failures
 * are logged and return null.
 */
#include "game/views/ScreenshotUtils.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Screen.h"
#include "engine/log/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SystemInfo.h"
#include "engine/render/Texture2D.h"

namespace Game::Views {

int ScreenshotUtils::RenderHeight(int screenWidth, int screenHeight, int textWidth, int textHeight)
{
    if (screenWidth <= 0)
        return 0;
    // Widened to long long so the product cannot overflow an int. A 1080 x 1920 screen and a 512 x
    // 512 texture give 910 rows; a 1920 x 1080 screen gives 288, raised to 512 below so that the
    // copied area always fits.
    const long long rows = static_cast<long long>(screenHeight) * textWidth / screenWidth;
    return static_cast<int>(std::max<long long>(rows, textHeight));
}

std::shared_ptr<Engine::Texture2D> ScreenshotUtils::RTImage(Engine::Camera* camera, int textWidth, int textHeight)
{
    if (!camera || textWidth <= 0 || textHeight <= 0) {
        Engine::Debug::LogError("Screenshot: no camera or no texture size");
        return nullptr;
    }
    const int renderHeight = RenderHeight(Engine::Screen::width(), Engine::Screen::height(), textWidth, textHeight);
    if (renderHeight <= 0) {
        Engine::Debug::LogError("Screenshot: the screen has no width");
        return nullptr;
    }
    // Remembered before the switch, so that the caller's active texture can be restored.
    auto previous = Engine::RenderTexture::active();
    auto render = std::make_shared<Engine::RenderTexture>(textWidth, renderHeight, 32);
    render->SetAntiAliasing(1);
    render->SetFilterMode(Engine::FilterMode::Point);
    camera->SetTargetTexture(render);
    Engine::RenderTexture::SetActive(render);
    camera->Render();

    // With 910 rendered rows and a 512-row texture, the copy below starts at row 398 and runs to
    // the top.
    auto texture = std::make_shared<Engine::Texture2D>(textWidth, textHeight, Engine::TextureFormat::RGBA32, false);
    Engine::Debug::Log(Engine::Format("Graphic: {0}!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!",
                                      Engine::SystemInfo::graphicsDeviceVersion()));
    // The engine counts rows from the bottom: the top of the render starts textHeight rows below its top.
    texture->ReadPixels(Engine::Rect(0.0f, float(renderHeight - textHeight), float(textWidth), float(textHeight)), 0,
                        0);
    texture->Apply();
    // The previous texture is made active again before the render is released, so a released one
    // isn't left active.
    Engine::RenderTexture::SetActive(previous);
    render->Release();
    return texture;
}

std::shared_ptr<Engine::Texture2D> ScreenshotUtils::RTImage(const std::string& cameraName, int width, int height)
{
    Engine::Camera* found = nullptr;
    for (Engine::Camera* camera : Engine::Camera::allCameras()) {
        Engine::Debug::Log("Camera name " + camera->gameObject().name());
        // The loop runs on after a match, so the last of several cameras with the same name is
        // used.
        if (camera->gameObject().name() == cameraName)
            found = camera;
    }
    if (!found) {
        Engine::Debug::LogError("Screenshot: no camera named " + cameraName);
        return nullptr;
    }
    return RTImage(found, width, height);
}

} // namespace Game::Views
