#pragma once
// The loader over state changes and level loads; ready once it has been shown for a second.
#include "engine/core/Object.h"
#include "game/contracts/ScreenContracts.h"
#include "presentation/ui/UIScreen.h"

namespace Engine::UI {
class RichText;
}

namespace Game::UI {

class LoaderScreen : public Corvane::UI::UIScreen, public Logic::IMinTimeScreen
{
public:
    static constexpr const char* SCREEN_NAME = "LoaderScreen";
    static constexpr float MIN_TIME = 1.0f;

    std::string TypeName() const override { return "LoaderScreen"; }

    Engine::Ref<Engine::UI::RichText> text;

    void OnAwake() override;
    bool MinTimeReady() const override;

private:
    float timeStartShowingScreen = 0;
};

} // namespace Game::UI
