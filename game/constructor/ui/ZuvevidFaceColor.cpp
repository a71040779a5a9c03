/*
 * Tints a set of images together; when no parts were given, waking collects the images under its
 * own object.
 */
#include "game/constructor/ui/ZuvevidFaceColor.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"

namespace Game::UI {

void ZuvevidFaceColor::Awake()
{
    if (faceParts.empty())
        for (auto* image : gameObject().GetComponentsInChildren<Engine::UI::Image>(true))
            faceParts.emplace_back(image);
}

void ZuvevidFaceColor::SetColor(bool isPaused, const Engine::Color& pausedColor)
{
    // A part that no longer exists is passed over.
    for (const auto& ref : faceParts)
        if (auto* part = ref.get())
            part->SetColor(isPaused ? pausedColor : Engine::Color::white());
}

} // namespace Game::UI
