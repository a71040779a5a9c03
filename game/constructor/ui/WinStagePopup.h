#pragma once
// The win popup of a story stage or the tutorial: the model's portrait and name, and a button to go on.
#include "engine/core/Object.h"
#include "game/constructor/ui/WinPortrait.h"
#include "presentation/ui/UIPopup.h"

namespace Engine::UI {
class Button;
class RawImage;
class RichText;
} // namespace Engine::UI
namespace Game::GameData {
struct WinPopupParameters;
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
    void OnClosing() override;
    void onContinue() { Close(); }
    void Update() override;
    // The rewards' line, once the server's answer is in: coins, experience and a capsule.
    static std::string RewardText(const Game::GameData::WinPopupParameters& win);

    Engine::Ref<Engine::UI::Button> BtnBackToMain;
    Engine::Ref<Engine::SceneObject> LoaderBlockGO;
    Engine::Ref<Engine::UI::RawImage> portrait;
    Engine::Ref<Engine::UI::RichText> rewardText;
    // The won model's portrait in the raw image above.
    WinPortrait won;

private:
    std::shared_ptr<Game::GameData::WinPopupParameters> win_;
    bool rewardShown_ = false;
};

} // namespace Game::UI
