#pragma once
// The screen over the change to a random or custom challenge: a looped sound and the camera's glitch
// for at least two seconds.
#include "engine/core/Object.h"
#include "game/contracts/GlitchScreenParameters.h"
#include "game/contracts/ScreenContracts.h"
#include "presentation/ui/UIScreen.h"

namespace Corvane::Sound {
class SoundChannel;
}

namespace Game::UI {

class GlitchScreen2 : public Corvane::UI::UIScreen, public Logic::IMinTimeScreen
{
public:
    static constexpr const char* SCREEN_NAME = "GlitchScreen2";
    static constexpr float MIN_TIME = 2.0f;

    std::string TypeName() const override { return "GlitchScreen2"; }

    void OnAwake() override;
    void OnInit(const Corvane::UI::UIBaseParametersPtr& parameters) override;
    void OnClosing() override;
    void Update() override;
    bool MinTimeReady() const override { return timeShowingScreen > MIN_TIME; }
    float TimeShowingScreen() const { return timeShowingScreen; }

private:
    float timeShowingScreen = 0;
    Engine::Ref<Corvane::Sound::SoundChannel> glitchSound;
};

} // namespace Game::UI
