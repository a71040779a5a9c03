#pragma once
// The version label of development builds: "v <version>" in green at the top right.
#include <functional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace Game::Utils {

class HUDVersion : public Engine::Behaviour
{
public:
    // Draws an outlined label at the top right corner; installed by the debug overlay.
    using LabelDrawer = std::function<void(const std::string& text, const Engine::Color& color)>;
    static void SetLabelDrawer(LabelDrawer drawer);

    void Awake() override;
    // The immediate-mode GUI pass.
    void OnGUI();

    std::string vName;
};

} // namespace Game::Utils
