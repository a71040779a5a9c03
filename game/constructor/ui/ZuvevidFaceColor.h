#pragma once
// The guide's face in the info panel: its parts are tinted together.
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine::UI {
class Image;
}

namespace Game::UI {

class ZuvevidFaceColor : public Engine::Behaviour
{
public:
    std::string TypeName() const override { return "ZuvevidFaceColor"; }
    // The paused colour while paused, white otherwise.
    void SetColor(bool isPaused, const Engine::Color& pausedColor);
    // Without parts given, every image of the face is a part.
    void Awake() override;

    std::vector<Engine::Ref<Engine::UI::Image>> faceParts;
};

} // namespace Game::UI
