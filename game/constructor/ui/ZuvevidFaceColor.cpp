#include "game/constructor/ui/ZuvevidFaceColor.h"

#include "engine/ui/Image.h"

namespace Game::UI {

void ZuvevidFaceColor::SetColor(bool isPaused, const Engine::Color& pausedColor)
{
    for (const auto& ref : faceParts)
        if (auto* part = ref.get())
            part->SetColor(isPaused ? pausedColor : Engine::Color::white());
}

} // namespace Game::UI
