#pragma once
// The platform toggles of a large model: choosing one centres the layout on that platform.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine::UI {
class Toggle;
}
namespace Game::Logic::Gameplay::Constructor {
class IModelsUsher;
}

namespace Game::UI {

class MiniMap : public Engine::Behaviour
{
public:
    std::string TypeName() const override { return "MiniMap"; }

    void Awake() override;
    void OnPlatformSelected();
    // The layout of the running constructor.
    Logic::Gameplay::Constructor::IModelsUsher* Usher() const;

    Engine::Ref<Engine::UI::Toggle> plat00Tgl, plat01Tgl, plat10Tgl, plat11Tgl;
};

} // namespace Game::UI
