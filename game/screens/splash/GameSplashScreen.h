#pragma once
// The game's splash while the start-up tasks run: its jingle, the version and an 11-unit progress bar
// that lights one earned unit every 0.1 s.
#include <vector>

#include "engine/core/Object.h"
#include "presentation/ui/UIScreen.h"

namespace Engine {
class Transform;
namespace UI {
class Image;
class RichText;
} // namespace UI
} // namespace Engine

namespace Game::UI {

class GameSplashScreen : public Corvane::UI::UIScreen
{
public:
    static constexpr const char* SCREEN_NAME = "GameSplashScreen";
    static constexpr int COUNT_BARS = 11;
    static constexpr const char* UNIT_TEMPLATE = "Templates/Screens/Loading/UnitBar";
    static constexpr const char* SPLASH_SOUND = "AudioClips/Fx/Tessary_splash";
    static constexpr float UNIT_DELAY = 0.1f;

    std::string TypeName() const override { return "GameSplashScreen"; }

    Engine::Ref<Engine::Transform> ProgressBar;
    Engine::Ref<Engine::UI::RichText> versionText;

    // Units earned for a progress: min(11, ceil(11 x progress)), none at 0 or below.
    static int EarnedUnits(float progress);

    void Start() override;
    void Update() override;
    void OnInit(const Corvane::UI::UIBaseParametersPtr& parameters) override;
    void InitializeBarUnits();
    float LoadingProgressValue() const;
    // Turns the progress into earned units (lit one by one).
    void ApplyProgress(float progress);

    int CountBarsOn() const { return countBarsOn; }
    int RemainingSteps() const { return remainingSteps; }
    const std::vector<Engine::Ref<Engine::UI::Image>>& Units() const { return progressBarUnits; }

private:
    void SumStep();
    Engine::Routine EnableBarUnits();

    std::vector<Engine::Ref<Engine::UI::Image>> progressBarUnits;
    float difBetweenBars = 0.09090909f;
    int remainingSteps = 0;
    float currentDif = 0;
    int countBarsOn = 0;
    bool started_ = false;
};

} // namespace Game::UI
