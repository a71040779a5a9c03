#pragma once
// The popup after the time ran out: more time for gems or for a rewarded video, or give up.
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "game/constructor/ui/LosePopupParameters.h"
#include "presentation/ui/UIPopup.h"

namespace Engine::UI {
class Button;
}

namespace Game::UI {

class LosePopup : public Corvane::UI::UIPopup
{
public:
    static constexpr const char* POPUP_NAME = "LosePopup";

    // The rewarded video of the "NoMoreTime" placement, installed by the ad service.
    struct VideoAds
    {
        std::function<bool()> available;
        std::function<void(std::function<void()> onFail, std::function<void()> onFinish)> play;
    };
    static VideoAds& Ads();

    std::string TypeName() const override { return "LosePopup"; }

    void OnAndroidBackKey() override;
    void OnPopupAwake() override;
    void OnPopupInit(const Corvane::UI::UIPopupParametersPtr& parameters) override;

    void OnAddTimeWithGems();
    void ForceAddTimeWithGems() { OnAddTimeWithGems(); }
    void OnAddTimeWithVideo();
    void OnBackToMainMenu();
    int Cost() const { return cost; }

    Engine::Ref<Engine::UI::Button> BtnBackToMain;
    Engine::Ref<Engine::UI::Button> BtnAddTimeGems;
    Engine::Ref<Engine::UI::Button> BtnAddTimeVideo;
    Engine::Ref<Engine::SceneObject> LoaderBlockGO;

private:
    void OnExtendTimeValidation(bool valid, bool notEnoughGems);
    bool VideoOffered() const;

    std::shared_ptr<GameData::ChallengeDefinition> challenge;
    std::shared_ptr<Logic::Gameplay::GameRules::IGameRule> loseRule;
    int cost = 0;
};

} // namespace Game::UI
