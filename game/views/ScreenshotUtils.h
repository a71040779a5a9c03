#pragma once
// Renders a camera once into a texture: the top of a render made at the texture's width.
#include <memory>
#include <string>

namespace Engine {
class Camera;
class Texture2D;
} // namespace Engine

namespace Game::Views {

class ScreenshotUtils
{
public:
    // The render is textWidth wide and as high as the screen's shape makes it, but never lower than the
    // texture; none (logged) for a screen without width or a texture without size.
    static std::shared_ptr<Engine::Texture2D> RTImage(Engine::Camera* camera, int textWidth, int textHeight);
    // The last camera of the scene with that name; none (logged) when there is none.
    static std::shared_ptr<Engine::Texture2D> RTImage(const std::string& cameraName, int width, int height);
    // Rows of the render, of the height screenHeight x textWidth / screenWidth (0 for no screen width).
    static int RenderHeight(int screenWidth, int screenHeight, int textWidth, int textHeight);
};

} // namespace Game::Views
