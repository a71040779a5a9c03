#pragma once
// The maker's splash: the interface manager's starting screen. It runs the maker's animated logo over
// the canvas and tells the loading state when it has ended.
#include <memory>

#include "engine/core/Object.h"
#include "presentation/ui/UIScreen.h"

namespace Engine {
class AudioClip;
class Camera;
namespace UI {
class Canvas;
}
} // namespace Engine

namespace Corvane::Splash {
class CorvaneSplash;
}

class CorvaneSplashScreen : public Corvane::UI::UIScreen
{
public:
    static constexpr const char* SCREEN_NAME = "CorvaneSplashScreen";
    static constexpr float SFX_DELAY = 0.3f;
    static constexpr const char* SPLASH_ENDED_EVENT = "SplashEnded";

    std::string TypeName() const override { return "CorvaneSplashScreen"; }

    Engine::Ref<Corvane::Splash::CorvaneSplash> CorvSplash;

    void OnInit(const Corvane::UI::UIBaseParametersPtr& parameters) override;
    void ShowCorvaneSplash() { ShowCorvaneSplash(true); }
    void ShowCorvaneSplash(bool show);
    void OnPlaySplashSfx(std::shared_ptr<Engine::AudioClip> clip);
    void OnSplashEnded() { ShowApplicationSplash(); }
    void ShowApplicationSplash();

private:
    static Engine::Routine PlaySfx(std::shared_ptr<Engine::AudioClip> clip);
    Engine::Ref<Engine::Camera> _uiCamera;
    Engine::Ref<Engine::UI::Canvas> _uiCanvas;
};
