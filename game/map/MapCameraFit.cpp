/*
 * Sets an orthographic camera's size from the window's shape and widens the background to match.
 * Awake records the laid-out size and scale, and Fit, run from there and after each frame's
 * updates, always starts from those records.
 */
#include "game/map/MapCameraFit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace Game::Map {

float MapCameraFit::OrthographicSizeFor(float portraitSize, float aspect)
{
    // Written as a negated test so that NaN also returns the portrait size; infinity is caught by
    // the second part.
    if (!(aspect > PORTRAIT_ASPECT) || !std::isfinite(aspect))
        return portraitSize;
    // Pixels per unit follow sqrt(width x height), as the interface's scale does.
    return portraitSize * std::sqrt(PORTRAIT_ASPECT / aspect);
}

void MapCameraFit::Awake()
{
    camera_ = GetComponent<Engine::Camera>();
    if (auto* camera = camera_.get())
        portraitSize_ = camera->orthographicSize();
    if (auto* b = background.get())
        backgroundScale_ = b->localScale();
    Fit();
}

void MapCameraFit::LateUpdate()
{
    Fit();
}

void MapCameraFit::Fit()
{
    auto* camera = camera_.get();
    if (!camera || !camera->orthographic() || portraitSize_ <= 0)
        return;
    const float aspect = float(Engine::Screen::width()) / float(std::max(1, Engine::Screen::height()));
    // Works only when the shape changes. The starting value of -1 matches no window, so the first
    // call goes through.
    if (aspect == fittedAspect_)
        return;
    fittedAspect_ = aspect;
    const float size = OrthographicSizeFor(portraitSize_, aspect);
    camera->SetOrthographicSize(size);
    auto* b = background.get();
    if (!b)
        return;
    // Wide enough for the view's width, with a margin; never narrower than laid out.
    glm::vec3 scale = backgroundScale_;
    if (auto* renderer = b->gameObject().GetComponent<Engine::SpriteRenderer>())
        if (auto sprite = renderer->sprite(); sprite && sprite->rect().width > 0) {
            const float spriteWidth = sprite->rect().width / sprite->pixelsPerUnit();
            // With size 4.5 at 16:9 the view is 16 units wide, so the sprite is stretched to 17.6.
            scale.x = std::max(scale.x, 1.1f * 2.0f * size * aspect / spriteWidth);
        }
    b->SetLocalScale(scale);
}

} // namespace Game::Map
