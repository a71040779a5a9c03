#pragma once
// The win popup of a story stage or the tutorial: the model's name and a button to go on.
#include "engine/core/Object.h"
#include "presentation/ui/UIPopup.h"

namespace Engine::UI {
class Button;
}

namespace Game::UI {

class WinStagePopup : public Corvane::UI::UIPopup
{
public:
    static constexpr const char* POPUP_NAME = "WinStagePopup";
    std::string TypeName() const override { return "WinStagePopup"; }

    void OnAndroidBackKey() override { onContinue(); }
    void OnPopupAwake() override;
    void OnPopupInit(const Corvane::UI::UIPopupParametersPtr& parameters) override;
    void onContinue() { Close(); }

    Engine::Ref<Engine::UI::Button> BtnBackToMain;
    Engine::Ref<Engine::SceneObject> LoaderBlockGO;
};

} // namespace Game::UI
